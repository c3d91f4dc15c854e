// The paint box's widget on the form window's client area.
#include "BackEndInternals.h"

TPaintBoxWidget* BackEnd::MakePaintBoxWidget(TPaintBox& Box)
{
    return new TPaintBoxWidget([&Box] { TFramework::Paint(Box); }, nullptr);
}

void BackEnd::DestroyPaintBoxWidget(TPaintBoxWidget* Widget) { delete Widget; }

TCanvas& BackEnd::PaintBoxCanvas(TPaintBoxWidget& Widget) { return Widget.Canvas(); }

void BackEnd::AttachPaintBox(TPaintBoxWidget& Widget, TFormWindow& Window)
{
    Widget.setParent(Window.ClientArea());
    Widget.show();
}

void BackEnd::PlacePaintBox(TPaintBoxWidget& Widget, int Left, int Top, int Width, int Height)
{
    Widget.setGeometry(Left, Top, Width < 0 ? 0 : Width, Height < 0 ? 0 : Height);
}

// An opaque control paints every pixel itself: Qt need not clear behind it.
void BackEnd::SetPaintBoxOpaque(TPaintBoxWidget& Widget, bool Opaque)
{
    Widget.setAttribute(Qt::WA_OpaquePaintEvent, Opaque);
}

void BackEnd::InvalidatePaintBox(TPaintBoxWidget& Widget) { Widget.Invalidate(); }
