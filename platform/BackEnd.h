// The seam between the framework and a back end. BackEnd's functions are everything a back
// end provides (and the only thing it implements); TFramework is what the shared code offers a
// back end in return. The public classes (TApplication, TForm, TPaintBox, TCanvas, TBitmap)
// are the shared code's, written over these functions. See README.md beside this file.
#pragma once

#include <span>
#include <string>

#include "Controls.h"
#include "Forms.h"
#include "Graphics.h"
#include "Menus.h"
#include "MessageBox.h"

// Each back end's own types, opaque to the shared code; their headers are the back end's.
class TFormWindow;     // a form's top-level window
class TPaintBoxWidget; // what shows a paint box on that window, and keeps its pixels
class TCanvasSurface;  // the pixels a canvas draws on
class TMenuAction;     // the menu bar's entry for one leaf item
struct TDisplay;       // the application's connection to the window system

// A client area's size, in logical pixels.
struct TClientSize {
    int Width = 0;
    int Height = 0;
};

// Besides these functions a back end on anything but Windows defines MessageBoxA
// (MessageBox.h): a box with an OK button that returns once dismissed, other windows
// taking input meanwhile. On Windows user32 has it.
namespace BackEnd {

// ---- The application's display

// Made with the application object, before main; it opens nothing yet.
TDisplay* MakeDisplay();
// With the application object, which lives till the process ends.
void DestroyDisplay(TDisplay* Display);
// Opens the connection to the window system (again a no-op once open). False when there is
// none, or it cannot show a window, having said why in one line: the application ends with
// status 1.
bool OpenDisplay(TDisplay& Display, TApplication& Application);
// Shows the main form and handles events until the application terminates or the window
// system ends the loop; returns the exit status. Runs only with a main form and not yet
// terminated.
int RunEventLoop(TDisplay& Display, TApplication& Application);
// Ends the event loop, also from inside a nested one (an open message box); called once.
void EndEventLoop(TDisplay& Display);
// After the forms are destroyed at the end of Run.
void CloseDisplay(TDisplay& Display);
// A fault that stops the program: on standard error, and in a box when one can be shown.
void ShowFatalError(TDisplay& Display, const std::string& Message);

// ---- A form's window

// Made with the form, before its resource is loaded; events go back through TFramework.
TFormWindow* MakeFormWindow(TForm& Form);
// With the form, after its controls.
void DestroyFormWindow(TFormWindow* Window);
// The title the window system shows.
void SetCaption(TFormWindow& Window, const std::string& Caption);
// The frame's top left on the screen, and moving it there.
TPoint WindowPosition(const TFormWindow& Window);
void MoveWindow(TFormWindow& Window, int Left, int Top);
// The client area's size now, which the player may have changed on a sizeable window.
TClientSize ClientSize(const TFormWindow& Window);
// The client area takes this logical size (negative means 0); the frame follows.
void SetClientSize(TFormWindow& Window, int Width, int Height);
// The frame: none, fixed or sizeable, with the buttons the style has.
void SetBorderStyle(TFormWindow& Window, TFormBorderStyle Style);
// The client area's background, behind the controls.
void SetColor(TFormWindow& Window, TColor Color);
// Builds the window's menu bar from the menu, once its items are loaded; none for null.
// Each leaf's entry goes in TFramework::ActionSlot.
void BuildMenuBar(TFormWindow& Window, const TMainMenu* Menu);
// Shows the window where it can be seen.
void ShowWindow(TFormWindow& Window);
// Closes the form's window; once it is closed the back end calls TFramework::Closed(Form).
void CloseWindow(TFormWindow& Window, TForm& Form);
// The form's Update: what the boxes' canvases changed reaches the screen now, and a paint
// that waits runs now.
void PaintNow(TFormWindow& Window, std::span<TPaintBoxWidget* const> Boxes);

// ---- A paint box

// Made with the paint box; it paints through TFramework::Paint.
TPaintBoxWidget* MakePaintBoxWidget(TPaintBox& Box);
// With the paint box, its canvas with it.
void DestroyPaintBoxWidget(TPaintBoxWidget* Widget);
// The canvas that draws on what the window shows.
TCanvas& PaintBoxCanvas(TPaintBoxWidget& Widget);
// Puts the widget on the window's client area.
void AttachPaintBox(TPaintBoxWidget& Widget, TFormWindow& Window);
// New bounds on the client area, in logical pixels; a negative size counts as 0.
void PlacePaintBox(TPaintBoxWidget& Widget, int Left, int Top, int Width, int Height);
// An opaque box paints every pixel itself: nothing need be filled behind it.
void SetPaintBoxOpaque(TPaintBoxWidget& Widget, bool Opaque);
// The window system lost what the box showed: the next paint runs OnPaint.
void InvalidatePaintBox(TPaintBoxWidget& Widget);

// ---- Canvases and bitmaps (pen and brush are the canvas's current ones)

// An off-screen bitmap's surface, empty until sized.
TCanvasSurface* MakeBitmapSurface();
// With the bitmap.
void DestroySurface(TCanvasSurface* Surface);
// New white pixels of this logical size (never negative), at the resolution bitmaps are
// made at now.
void ResizeBitmapSurface(TCanvasSurface& Surface, int Width, int Height);
// A fill with a solid brush; the right and bottom edges are left out.
void FillRect(TCanvasSurface& Surface, const TPen* Pen, const TBrush* Brush, const TRect& Rect);
// The inscribed ellipse of the box X1 <= X2, Y1 <= Y2, the pen centred on its edge.
void Ellipse(TCanvasSurface& Surface, const TPen* Pen, const TBrush* Brush, int X1, int Y1, int X2, int Y2);
// Two points or more, with a pen that draws.
void Polyline(TCanvasSurface& Surface, const TPen* Pen, const TBrush* Brush, std::span<const TPoint> Points);
// Copies Source's pixels with its top left at X, Y.
void Draw(TCanvasSurface& Surface, int X, int Y, TCanvasSurface& Source);
// Colour at a logical pixel, read from the middle of its real pixels.
TColor Pixel(TCanvasSurface& Surface, int X, int Y);

} // namespace BackEnd

// What the shared code offers a back end: the back end's objects behind the public classes
// (also for the tests and benchmarks that read them), and the events a window system reports.
struct TFramework {
    static TFormWindow& Window(const TForm& Form) { return *Form.Window; }
    static TPaintBoxWidget& Widget(const TPaintBox& Box) { return *Box.Widget; }
    static TCanvasSurface& Surface(TBitmap& Bitmap) { return *Bitmap.SurfaceState; }
    static TMenuAction* Action(const TMenuItem& Item) { return Item.Action; }
    static TMenuAction*& ActionSlot(TMenuItem& Item) { return Item.Action; }

    // A key for the form's OnKeyDown.
    static void KeyDown(TForm& Form, WORD& Key, TShiftState Shift) { Form.KeyDown(Key, Shift); }
    // Runs the menu item whose shortcut the key is, for back ends that match shortcuts
    // themselves; false when no item has it.
    static bool RunShortCut(TForm& Form, WORD Key, TShiftState Shift) { return Form.RunShortCut(Key, Shift); }
    // The window closed: closing the main form ends the application.
    static void Closed(TForm& Form)
    {
        if (Form.WhenClosed)
            Form.WhenClosed();
    }
    // The window system lost what the window showed: every box paints again from the game.
    static void Exposed(TForm& Form) { Form.InvalidateControls(); }
    // The box's OnPaint, and a tap on it in logical pixels.
    static void Paint(TPaintBox& Box)
    {
        if (Box.OnPaint)
            Box.OnPaint(&Box);
    }
    static void Tap(TPaintBox& Box, double X, double Y)
    {
        if (Box.OnTap)
            Box.OnTap(&Box, X, Y);
    }
    // Builds a form from its resource without an application, as the form tests do.
    static void CreateFromResource(TForm& Form) { Form.CreateFromResource(); }
};
