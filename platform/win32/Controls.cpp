// The paint box over its retained pixels, and the container's client area.
#include "Controls.h"

#include "FormWindow.h"
#include "PaintBoxWidget.h"

namespace {

// A paint box is made this size, before its resource gives it bounds, as the framework
// it stands in for makes one.
constexpr int NewPaintBoxSize = 105;

} // namespace

int TWinControl::ClientWidth() const { return ClientArea().Width; }
int TWinControl::ClientHeight() const { return ClientArea().Height; }

void TPaintBox::AttachTo(TWinControl& Parent)
{
    Widget->AttachTo(Parent.ClientArea().Window);
}

TPaintBox::TPaintBox(TComponent* Owner)
    : TComponent(Owner), Widget(new TPaintBoxWidget(*this)), Canvas(&Widget->Canvas())
{
    Widget->SetBounds(0, 0, NewPaintBoxSize, NewPaintBoxSize);
}

TPaintBox::~TPaintBox()
{
    delete Widget;
}

int TPaintBox::Left() const { return Widget->Left; }
int TPaintBox::Top() const { return Widget->Top; }
int TPaintBox::Width() const { return Widget->Width; }
int TPaintBox::Height() const { return Widget->Height; }

void TPaintBox::SetBounds(int Left, int Top, int Width, int Height)
{
    Widget->SetBounds(Left, Top, Width, Height);
    if (ParentControl)
        ParentControl->Realign();
}

void TPaintBox::SetControlStyle(TControlStyle Value)
{
    Style = Value;
    // An opaque control paints every pixel itself: the window need not fill behind it.
    Widget->SetOpaque(Value.Contains(csOpaque));
}
