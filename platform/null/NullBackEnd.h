// The null back end's objects, for the tests that drive it: a window that is only its state,
// a surface that is a pixel buffer with a log of the calls that drew on it, and the queue of
// events a test scripts in place of a window system. It implements BackEnd.h and nothing more,
// so it shows what a back end must do.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BackEnd.h"

// Logical pixels, one real pixel each; outside the buffer reads white.
class TCanvasSurface {
public:
    int Width() const { return LogicalWidth; }
    int Height() const { return LogicalHeight; }
    void Reallocate(int Width, int Height, TColor Fill);
    TColor At(int X, int Y) const;
    void Set(int X, int Y, TColor Color);
    // One line a call: "FillRect 0 0 10 10", "Ellipse ...", "Polyline ...", "Draw X Y W H".
    std::vector<std::string> Calls;

private:
    int LogicalWidth = 0;
    int LogicalHeight = 0;
    std::vector<TColor> Pixels;
};

class TPaintBoxWidget {
public:
    explicit TPaintBoxWidget(TPaintBox& Box) : Box(Box) {}
    // Runs OnPaint when the box's pixels are new or were lost; they start in the window's colour.
    void PaintIfNeeded();

    TPaintBox& Box;
    TCanvasSurface Screen;
    TCanvas CanvasObject{Screen};
    TFormWindow* Window = nullptr;
    // On the client area, in logical pixels.
    TRect Bounds;
    bool Opaque = false;
    bool NeedsPaint = true;
};

// A leaf item of the menu bar, with its caption as the bar shows it and its shortcut's text.
class TMenuAction {
public:
    TMenuItem& Item;
    std::string Text;
    std::string ShortCut;
};

class TFormWindow {
public:
    std::string Caption;
    TPoint Position;
    TClientSize Client;
    TFormBorderStyle Border = TFormBorderStyle::bsSizeable;
    TColor Color = clBtnFace;
    bool Shown = false;
    bool Closed = false;
    // The bar's titles and leaf entries in order; an entry's title is the top item it is under.
    std::vector<std::string> Titles;
    std::vector<std::unique_ptr<TMenuAction>> Entries;
    std::vector<TPaintBoxWidget*> Boxes;
    // How many times the form's Update put its boxes on screen.
    int Presents = 0;
};

// The scripted window system: what a test queues is handled, in order, by the event loop
// (or by HandleScriptedEvents), and the loop ends when the queue is empty.
namespace NullEvents {

void Key(WORD Key, TShiftState Shift = {});
void MenuCommand(TMenuItem& Item);
void Tap(TPaintBox& Box, double X, double Y);
// The window system lost what the window showed.
void Expose();
// The player closed the window.
void Close();
// Forgets what is queued.
void Clear();
// Handles the queued events against Form until the queue is empty or Done says so;
// waiting paints run after every event, as a window system runs them when idle.
void HandleScriptedEvents(TForm& Form, const std::function<bool()>& Done);

// A message box the game showed (on Windows the game calls user32, which shows its own).
struct TShownBox {
    std::string Caption;
    std::string Text;
};
std::vector<TShownBox>& ShownBoxes();

} // namespace NullEvents
