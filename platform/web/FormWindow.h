// The page's stand-in for a form's top-level window: the client area's size and the menu
// commands the bar's items send back.
#pragma once

#include <vector>

#include "BackEnd.h"

class TMenuItem;

class TFormWindow {
public:
    int Left = 0;
    int Top = 0;
    // The page's client element.
    TClientSize Client;
    // The items of the menu bar, by the command number their element sends.
    std::vector<TMenuItem*> Commands;
};
