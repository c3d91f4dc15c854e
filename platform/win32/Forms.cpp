// The form over its top-level window: properties, showing, painting and closing.
#include "Forms.h"

#include <string>

#include "FormWindow.h"
#include "PaintBoxWidget.h"
#include "PlatformAccess.h"

TForm::TForm(TComponent* Owner) : TWinControl(Owner), Window(new TFormWindow(*this)) {}


TClientArea& TForm::ClientArea() const { return Window->ClientArea(); }

std::string TForm::Caption() const
{
    if (!Window->Handle())
        return {};
    std::string Text(static_cast<std::size_t>(GetWindowTextLengthA(Window->Handle())) + 1, '\0');
    Text.resize(static_cast<std::size_t>(GetWindowTextA(Window->Handle(), Text.data(), static_cast<int>(Text.size()))));
    return Text;
}

void TForm::SetCaption(const std::string& Value)
{
    if (Window->Handle())
        SetWindowTextA(Window->Handle(), Value.c_str());
}

namespace {

RECT FrameOf(HWND Handle)
{
    RECT Frame{};
    if (Handle)
        GetWindowRect(Handle, &Frame);
    return Frame;
}

void MoveTo(HWND Handle, int Left, int Top)
{
    if (Handle)
        SetWindowPos(Handle, nullptr, Left, Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

int TForm::Left() const { return FrameOf(Window->Handle()).left; }
int TForm::Top() const { return FrameOf(Window->Handle()).top; }
void TForm::SetLeft(int Value) { MoveTo(Window->Handle(), Value, Top()); }
void TForm::SetTop(int Value) { MoveTo(Window->Handle(), Left(), Value); }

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
    // What the canvas changed reaches the screen now, through the retained pixels.
    if (Window->Handle())
        UpdateWindow(Window->Handle());
    GdiFlush();
}

void TForm::Close()
{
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
    for (TPaintBox* Control : Controls())
        TPlatformAccess::Widget(*Control).Invalidate();
}
