// The canvas and the off-screen bitmap, alike for every back end: each draws and keeps its
// pixels through the back end's surface.
#include <algorithm>

#include "BackEnd.h"

void TCanvasSurfaceDeleter::operator()(TCanvasSurface* Surface) const { BackEnd::DestroySurface(Surface); }

TCanvas::TCanvas(TCanvasSurface& Surface) : Pen(&PenValue), Brush(&BrushValue), Surface(Surface) {}

TCanvas::~TCanvas() = default;

void TCanvas::FillRect(const TRect& Rect)
{
    if (Brush->Style != bsClear)
        BackEnd::FillRect(Surface, Pen, Brush, Rect);
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2)
{
    BackEnd::Ellipse(Surface, Pen, Brush, std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2));
}

void TCanvas::Polyline(std::span<const TPoint> Points)
{
    // A line needs two points, and a clear pen draws none.
    if (Points.size() >= 2 && Pen->Style != psClear)
        BackEnd::Polyline(Surface, Pen, Brush, Points);
}

void TCanvas::Draw(int X, int Y, TBitmap* Graphic)
{
    if (Graphic)
        BackEnd::Draw(Surface, X, Y, *Graphic->SurfaceState);
}

TColor TCanvas::Pixel(int X, int Y) { return BackEnd::Pixel(Surface, X, Y); }

TBitmap::TBitmap()
    : SurfaceState(BackEnd::MakeBitmapSurface()), CanvasObject(std::make_unique<TCanvas>(*SurfaceState)),
      Canvas(CanvasObject.get())
{
}

TBitmap::~TBitmap() = default;

void TBitmap::SetWidth(int Value)
{
    WidthValue = std::max(Value, 0);
    BackEnd::ResizeBitmapSurface(*SurfaceState, WidthValue, HeightValue);
}

void TBitmap::SetHeight(int Value)
{
    HeightValue = std::max(Value, 0);
    BackEnd::ResizeBitmapSurface(*SurfaceState, WidthValue, HeightValue);
}
