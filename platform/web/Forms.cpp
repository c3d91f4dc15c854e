// The form's window on the page: its title, the client area's size and colour, showing,
// painting at once, and closing, which ends the application.
#include "BackEndInternals.h"
#include "MenuBar.h"
#include "Page.h"

TFormWindow* BackEnd::MakeFormWindow(TForm& /*Form*/) { return new TFormWindow; }

void BackEnd::DestroyFormWindow(TFormWindow* Window) { delete Window; }

void BackEnd::SetCaption(TFormWindow& /*Window*/, const std::string& Caption) { PageSetTitle(Caption.c_str()); }

// A page places its form itself: the position is kept, as the form's own property.
TPoint BackEnd::WindowPosition(const TFormWindow& Window) { return TPoint{Window.Left, Window.Top}; }

void BackEnd::MoveWindow(TFormWindow& Window, int Left, int Top)
{
    Window.Left = Left;
    Window.Top = Top;
}

TClientSize BackEnd::ClientSize(const TFormWindow& Window) { return Window.Client; }

void BackEnd::SetClientSize(TFormWindow& Window, int Width, int Height)
{
    Window.Client.Width = Width < 0 ? 0 : Width;
    Window.Client.Height = Height < 0 ? 0 : Height;
    PageSetClientSize(Window.Client.Width, Window.Client.Height);
}

// The page has no window frame to style: the form's client area is its whole size anyway.
void BackEnd::SetBorderStyle(TFormWindow& /*Window*/, TFormBorderStyle /*Style*/) {}

void BackEnd::SetColor(TFormWindow& /*Window*/, TColor Color) { PageSetClientColor(Color); }

void BackEnd::BuildMenuBar(TFormWindow& Window, const TMainMenu* Menu) { FillMenuBar(Window, Menu); }

void BackEnd::ShowWindow(TFormWindow& /*Window*/) { PageShowForm(); }

// A page cannot close: closing the form ends the application.
void BackEnd::CloseWindow(TFormWindow& /*Window*/, TForm& Form) { TFramework::Closed(Form); }

// What was drawn is on the page's canvas already; a paint that waits runs now.
void BackEnd::PaintNow(TFormWindow& /*Window*/, std::span<TPaintBoxWidget* const> Boxes)
{
    for (TPaintBoxWidget* Box : Boxes)
        Box->PaintIfNeeded();
}
