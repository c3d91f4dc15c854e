// The form on the page: its title, the client area's size and colour, showing, painting
// at once, and closing, which ends the application.
#include "Forms.h"

#include "MenuBar.h"
#include "Page.h"
#include "PlatformAccess.h"

TForm::TForm(TComponent* Owner) : TWinControl(Owner), Window(new TFormWindow) {}

TClientArea& TForm::ClientArea() const { return Window->Client; }

std::string TForm::Caption() const { return Window->Caption; }

void TForm::SetCaption(const std::string& Value)
{
    Window->Caption = Value;
    PageSetTitle(Value.c_str());
}

// A page places its form itself: the position is kept, as the form's own property.
int TForm::Left() const { return Window->Left; }
int TForm::Top() const { return Window->Top; }
void TForm::SetLeft(int Value) { Window->Left = Value; }
void TForm::SetTop(int Value) { Window->Top = Value; }

void TForm::ResizeClientArea(int Width, int Height)
{
    Window->Client.Width = Width < 0 ? 0 : Width;
    Window->Client.Height = Height < 0 ? 0 : Height;
    PageSetClientSize(Window->Client.Width, Window->Client.Height);
}

// The page has no window frame to style: the form's client area is its whole size anyway.
void TForm::SetBorderStyle(TFormBorderStyle Value) { Border = Value; }

void TForm::SetColor(TColor Value)
{
    BackgroundColor = Value;
    PageSetClientColor(Value);
}

void TForm::Update()
{
    // What was drawn is on the page's canvas already; a paint that waits runs now.
    for (TPaintBox* Control : Controls())
        TPlatformAccess::Widget(*Control).PaintIfNeeded();
}

void TForm::Close()
{
    if (WhenClosed)
        WhenClosed();
}

void TForm::Show() { PageShowForm(); }

void TForm::InvalidateControls()
{
    for (TPaintBox* Control : Controls())
        TPlatformAccess::Widget(*Control).Invalidate();
}

void TForm::BuildMenuBar() { FillMenuBar(*Window, MainMenuComponent); }
