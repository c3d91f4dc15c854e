// The form's window over a Win32 top-level window: properties, showing, painting and closing.
#include <string>

#include "BackEndInternals.h"

TFormWindow* BackEnd::MakeFormWindow(TForm& Form) { return new TFormWindow(Form); }

void BackEnd::DestroyFormWindow(TFormWindow* Window) { delete Window; }

void BackEnd::SetCaption(TFormWindow& Window, const std::string& Caption) { Window.SetCaption(Caption); }

TPoint BackEnd::WindowPosition(const TFormWindow& Window)
{
    const POINT Position = Window.FramePosition();
    return TPoint{Position.x, Position.y};
}

void BackEnd::MoveWindow(TFormWindow& Window, int Left, int Top) { Window.MoveFrame(Left, Top); }

TClientSize BackEnd::ClientSize(const TFormWindow& Window)
{
    const TClientArea& Client = Window.ClientArea();
    return TClientSize{Client.Width, Client.Height};
}

void BackEnd::SetClientSize(TFormWindow& Window, int Width, int Height) { Window.SetClientSize(Width, Height); }

void BackEnd::SetBorderStyle(TFormWindow& Window, TFormBorderStyle Style) { Window.SetBorderStyle(Style); }

void BackEnd::SetColor(TFormWindow& Window, TColor Color) { Window.SetBackground(Color); }

// What the canvases changed reaches the screen now, from the boxes' retained pixels.
void BackEnd::PaintNow(TFormWindow& Window, std::span<TPaintBoxWidget* const> /*Boxes*/)
{
    Window.Update();
    GdiFlush();
}

void BackEnd::CloseWindow(TFormWindow& Window, TForm& /*Form*/) { Window.Close(); }

void BackEnd::ShowWindow(TFormWindow& Window) { Window.Show(); }
