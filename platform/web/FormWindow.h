// The page's stand-in for a form's top-level window: the title, the client area's size
// and the menu commands the bar's items send back.
#pragma once

#include <string>
#include <vector>

class TMenuItem;

// Where a form's controls sit: the page's client element.
class TClientArea {
public:
    int Width = 0;
    int Height = 0;
};

class TFormWindow {
public:
    std::string Caption;
    int Left = 0;
    int Top = 0;
    TClientArea Client;
    // The items of the menu bar, by the command number their element sends.
    std::vector<TMenuItem*> Commands;
};
