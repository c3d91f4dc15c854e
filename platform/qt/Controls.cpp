// The paint box and the container that lays controls out on its client area.
#include "Controls.h"

#include "FormWindow.h"
#include "PaintBoxWidget.h"

namespace {

// A paint box is made this size, before its resource gives it bounds, as the framework
// it stands in for makes one.
constexpr int NewPaintBoxSize = 105;

} // namespace

int TWinControl::ClientWidth() const { return ClientArea().width(); }
int TWinControl::ClientHeight() const { return ClientArea().height(); }

void TPaintBox::AttachTo(TWinControl& Parent)
{
    Widget->setParent(&Parent.ClientArea());
    Widget->show();
}

TPaintBox::TPaintBox(TComponent* Owner)
    : TComponent(Owner), Widget(new TPaintBoxWidget(
                             [this] {
                                 if (OnPaint)
                                     OnPaint(this);
                             },
                             nullptr)),
      Canvas(&Widget->Canvas())
{
    Widget->resize(NewPaintBoxSize, NewPaintBoxSize);
}

TPaintBox::~TPaintBox()
{
    delete Widget;
}

int TPaintBox::Left() const { return Widget->x(); }
int TPaintBox::Top() const { return Widget->y(); }
int TPaintBox::Width() const { return Widget->width(); }
int TPaintBox::Height() const { return Widget->height(); }

void TPaintBox::SetBounds(int Left, int Top, int Width, int Height)
{
    Widget->setGeometry(Left, Top, Width < 0 ? 0 : Width, Height < 0 ? 0 : Height);
    if (ParentControl)
        ParentControl->Realign();
}

void TPaintBox::SetControlStyle(TControlStyle Value)
{
    Style = Value;
    // An opaque control paints every pixel itself: Qt need not clear behind it.
    Widget->setAttribute(Qt::WA_OpaquePaintEvent, Value.Contains(csOpaque));
}
