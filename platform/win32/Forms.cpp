// The form over its top-level window: properties, showing, painting and closing.
#include "Forms.h"

#include <string>

#include "FormWindow.h"
#include "PaintBoxWidget.h"
#include "PlatformAccess.h"

// TFormWindow exists from here on, but its handle stays null until Create or the first Show.
TForm::TForm(TComponent* Owner) : TWinControl(Owner), Window(new TFormWindow(*this)) {}


TClientArea& TForm::ClientArea() const { return Window->ClientArea(); }

std::string TForm::Caption() const { return Window->Caption(); }
void TForm::SetCaption(const std::string& Value) { Window->SetCaption(Value); }

int TForm::Left() const { return Window->FramePosition().x; }
int TForm::Top() const { return Window->FramePosition().y; }
void TForm::SetLeft(int Value) { Window->MoveFrame(Value, Top()); }
void TForm::SetTop(int Value) { Window->MoveFrame(Left(), Value); }

void TForm::ResizeClientArea(int Width, int Height)
{
    Window->SetClientSize(Width, Height);
}

void TForm::SetBorderStyle(TFormBorderStyle Value)
{
    Border = Value;
    Window->SetBorderStyle(Value);
}

void TForm::SetColor(TColor Value)
{
    BackgroundColor = Value;
    Window->SetBackground(Value);
}

void TForm::Update()
{
    // What the canvas changed reaches the screen now, from the retained pixels.
    Window->Update();
    // GDI batches calls per thread; the flush sends out any copy still queued before Update
    // returns.
    GdiFlush();
}

void TForm::Close()
{
    // SendMessageA returns once WM_CLOSE has been handled. With no handle there is nothing to send
    // to, so WhenClosed is called directly.
    if (Window->Handle())
        SendMessageA(Window->Handle(), WM_CLOSE, 0, 0);
    else if (WhenClosed)
        WhenClosed();
}

void TForm::Show()
{
    Window->Show();
}

void TForm::InvalidateControls()
{
    // Marks the boxes as needing OnPaint, so the next paint redraws them rather than just copying
    // their retained pixels.
    for (TPaintBox* Control : Controls())
        TPlatformAccess::Widget(*Control).Invalidate();
}
