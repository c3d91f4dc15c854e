// The paint box's canvas on the page.
#include "BackEndInternals.h"

TPaintBoxWidget* BackEnd::MakePaintBoxWidget(TPaintBox& Box)
{
    return new TPaintBoxWidget([&Box] { TFramework::Paint(Box); },
                               [&Box](double X, double Y) { TFramework::Tap(Box, X, Y); });
}

void BackEnd::DestroyPaintBoxWidget(TPaintBoxWidget* Widget) { delete Widget; }

TCanvas& BackEnd::PaintBoxCanvas(TPaintBoxWidget& Widget) { return Widget.Canvas(); }

// Every canvas sits on the page's one client area already.
void BackEnd::AttachPaintBox(TPaintBoxWidget& /*Widget*/, TFormWindow& /*Window*/) {}

void BackEnd::PlacePaintBox(TPaintBoxWidget& Widget, int Left, int Top, int Width, int Height)
{
    Widget.SetGeometry(Left, Top, Width, Height);
}

// The page's canvas is opaque in any case: what OnPaint draws replaces every pixel.
void BackEnd::SetPaintBoxOpaque(TPaintBoxWidget& /*Widget*/, bool /*Opaque*/) {}

void BackEnd::InvalidatePaintBox(TPaintBoxWidget& Widget) { Widget.Invalidate(); }
