// The top-level window behind a form: a fixed or sizeable frame with the form's menu
// bar, whose client area shows the form's paint boxes. Keys, menu commands, paints, DPI
// changes and closing reach the form through it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes.h"
#include "Forms.h"
#include "WindowsApi.h"

class TFormWindow;
class TPaintBoxWidget;
class TMenuItem;

// Where a form's controls sit: the client area in logical pixels.
class TClientArea {
public:
    explicit TClientArea(TFormWindow& Window) : Window(Window) {}
    TFormWindow& Window;
    int Width = 0;
    int Height = 0;
};

// The menu command behind a leaf item.
class TMenuAction {
public:
    TMenuAction(UINT Command, TMenuItem& Item) : Command(Command), Item(Item) {}
    const UINT Command;
    TMenuItem& Item;
};

class TFormWindow {
public:
    // Keys, menu commands and closing go to Form.
    explicit TFormWindow(TForm& Form);
    ~TFormWindow();
    TFormWindow(const TFormWindow&) = delete;
    TFormWindow& operator=(const TFormWindow&) = delete;

    // The window is made by Create, or by the first Show; null before, and once destroyed.
    HWND Handle() const { return WindowHandle; }
    // Makes the window, with what was set so far; false when Windows could not.
    bool Create();
    // Why the window could not be made, when Create failed.
    DWORD CreationError() const { return CreationErrorCode; }
    unsigned Dpi() const { return DpiValue; }
    TClientArea& ClientArea() { return Client; }
    const TClientArea& ClientArea() const { return Client; }

    // The client area's size in logical pixels; the frame follows at the window's DPI.
    void SetClientSize(int Width, int Height);
    void SetBorderStyle(TFormBorderStyle Style);
    void SetBackground(TColor Color);
    std::string Caption() const;
    void SetCaption(const std::string& Text);
    // The frame's top left on the screen, and moving it there.
    POINT FramePosition() const;
    void MoveFrame(int Left, int Top);
    // Replaces the menu bar (null for none); the window keeps its client size.
    void SetMenuBar(HMENU Menu, std::vector<std::unique_ptr<TMenuAction>> Actions);
    const std::vector<std::unique_ptr<TMenuAction>>& MenuActions() const { return Actions; }

    void AddBox(TPaintBoxWidget* Box);
    void RemoveBox(TPaintBoxWidget* Box);
    // A part of the client area, in logical pixels, that our own doing invalidated (a box
    // moved away): it is repainted from what the paint boxes hold, without asking them to
    // paint.
    void InvalidateOwn(const RECT& Logical);
    // A part of the client area, in logical pixels, that the boxes' canvases changed. While
    // the window handles a message it is copied to the window when the message is handled,
    // or sooner by Update; at any other time it waits, invalidated, for the next paint.
    void OwnChanged(const RECT& Logical);
    // The form's Update: what the canvases changed is copied to the window now, and
    // whatever else of it is waiting is painted.
    void Update();

    // Shows the window where it can be seen, and activates it.
    void Show();
    // Asks the window to close, as its close box does; before the window is made, the form
    // is told it closed at once.
    void Close();

private:
    static LRESULT CALLBACK Procedure(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam);
    LRESULT Respond(UINT Message, WPARAM WParam, LPARAM LParam);
    void Paint();
    void ShowOwnChanges();
    RECT RealRect(const RECT& Logical) const;
    // InvalidateOwn in client pixels.
    void InvalidateOwnPixels(const RECT& Real);
    void KeyDown(WPARAM Key);
    void FitFrame();
    // A taller frame when the menu bar wrapped in one of Size.
    void CoverWrappedMenu(SIZE Size);
    SIZE FrameSize(unsigned Dpi) const;
    // Where a frame at Frame goes, to be wholly on its monitor's work area.
    static POINT OnWorkArea(const RECT& Frame);

    void Closed();

    TForm& Form;
    HWND WindowHandle = nullptr;
    DWORD CreationErrorCode = 0;
    bool Created = false; // tried, at least
    std::string CaptionText;
    POINT Position{0, 0};
    bool Placed = false; // false: where Windows puts new windows
    unsigned DpiValue = 96;
    TClientArea Client;
    DWORD Style = 0;
    DWORD ExtendedStyle = 0;
    HMENU Menu = nullptr;
    std::vector<std::unique_ptr<TMenuAction>> Actions;
    std::vector<TPaintBoxWidget*> Boxes;
    HBRUSH Background = nullptr;
    // The bounds of what our own drawing invalidated since the last paint, in client pixels.
    RECT OwnInvalid{};
    // The bounds of what the canvases changed and is not yet copied, in client pixels.
    RECT OwnPending{};
    int Responding = 0; // messages being handled, nested
    bool Painting = false;
    bool Destroying = false;
    bool ClosedOnce = false;
};
