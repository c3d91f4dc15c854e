// The paint box on the page and the size of the container's client area.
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

// Every canvas sits on the page's one client area already.
void TPaintBox::AttachTo(TWinControl& /*Parent*/) {}

TPaintBox::TPaintBox(TComponent* Owner)
    : TComponent(Owner), Widget(new TPaintBoxWidget([this] {
              if (OnPaint)
                  OnPaint(this);
          },
          [this](double X, double Y) {
              if (OnTap)
                  OnTap(this, X, Y);
          })),
      Canvas(&Widget->Canvas())
{
    Widget->SetGeometry(0, 0, NewPaintBoxSize, NewPaintBoxSize);
}

TPaintBox::~TPaintBox() { delete Widget; }

int TPaintBox::Left() const { return Widget->Left(); }
int TPaintBox::Top() const { return Widget->Top(); }
int TPaintBox::Width() const { return Widget->Width(); }
int TPaintBox::Height() const { return Widget->Height(); }

void TPaintBox::SetBounds(int Left, int Top, int Width, int Height)
{
    Widget->SetGeometry(Left, Top, Width, Height);
    if (ParentControl)
        ParentControl->Realign();
}

// The page's canvas is opaque in any case: what OnPaint draws replaces every pixel.
void TPaintBox::SetControlStyle(TControlStyle Value) { Style = Value; }
