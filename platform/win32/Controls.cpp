// The paint box's retained pixels on the form window's client area.
#include "BackEndInternals.h"

TPaintBoxWidget* BackEnd::MakePaintBoxWidget(TPaintBox& Box) { return new TPaintBoxWidget(Box); }

void BackEnd::DestroyPaintBoxWidget(TPaintBoxWidget* Widget) { delete Widget; }

TCanvas& BackEnd::PaintBoxCanvas(TPaintBoxWidget& Widget) { return Widget.Canvas(); }

void BackEnd::AttachPaintBox(TPaintBoxWidget& Widget, TFormWindow& Window) { Widget.AttachTo(Window); }

void BackEnd::PlacePaintBox(TPaintBoxWidget& Widget, int Left, int Top, int Width, int Height)
{
    Widget.SetBounds(Left, Top, Width, Height);
}

// An opaque control paints every pixel itself: the window need not fill behind it.
void BackEnd::SetPaintBoxOpaque(TPaintBoxWidget& Widget, bool Opaque) { Widget.SetOpaque(Opaque); }

void BackEnd::InvalidatePaintBox(TPaintBoxWidget& Widget) { Widget.Invalidate(); }
