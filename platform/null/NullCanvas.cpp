// The null back end's canvases: pixel buffers in logical pixels, a plain rasteriser, and a
// log of each call that drew, for the tests to read.
#include <algorithm>
#include <cmath>

#include "NullBackEnd.h"

namespace {

std::string Text(const char* Name, std::initializer_list<int> Numbers)
{
    std::string Line = Name;
    for (const int Number : Numbers)
        Line += " " + std::to_string(Number);
    return Line;
}

void FillSpan(TCanvasSurface& Surface, int Left, int Top, int Right, int Bottom, TColor Color)
{
    for (int Y = std::max(Top, 0); Y < std::min(Bottom, Surface.Height()); ++Y)
        for (int X = std::max(Left, 0); X < std::min(Right, Surface.Width()); ++X)
            Surface.Set(X, Y, Color);
}

// A square of the pen's width centred on a point: thick lines are these, stamped along.
void StampPen(TCanvasSurface& Surface, const TPen& Pen, int X, int Y)
{
    const int Width = std::max(Pen.Width, 1);
    const int Left = X - (Width - 1) / 2;
    const int Top = Y - (Width - 1) / 2;
    FillSpan(Surface, Left, Top, Left + Width, Top + Width, Pen.Color);
}

void Line(TCanvasSurface& Surface, const TPen& Pen, TPoint From, TPoint To)
{
    const int Steps = std::max(std::abs(To.X - From.X), std::abs(To.Y - From.Y));
    for (int Step = 0; Step <= Steps; ++Step) {
        const double Along = Steps == 0 ? 0 : static_cast<double>(Step) / Steps;
        StampPen(Surface, Pen, static_cast<int>(std::lround(From.X + (To.X - From.X) * Along)),
                 static_cast<int>(std::lround(From.Y + (To.Y - From.Y) * Along)));
    }
}

} // namespace

void TCanvasSurface::Reallocate(int Width, int Height, TColor Fill)
{
    LogicalWidth = std::max(Width, 0);
    LogicalHeight = std::max(Height, 0);
    Pixels.assign(static_cast<std::size_t>(LogicalWidth) * static_cast<std::size_t>(LogicalHeight), Fill);
}

TColor TCanvasSurface::At(int X, int Y) const
{
    if (X < 0 || Y < 0 || X >= LogicalWidth || Y >= LogicalHeight)
        return clWhite;
    return Pixels[static_cast<std::size_t>(Y) * static_cast<std::size_t>(LogicalWidth) + static_cast<std::size_t>(X)];
}

void TCanvasSurface::Set(int X, int Y, TColor Color)
{
    if (X >= 0 && Y >= 0 && X < LogicalWidth && Y < LogicalHeight)
        Pixels[static_cast<std::size_t>(Y) * static_cast<std::size_t>(LogicalWidth) + static_cast<std::size_t>(X)] = Color;
}

// ---- Canvases and bitmaps

TCanvasSurface* BackEnd::MakeBitmapSurface() { return new TCanvasSurface; }
void BackEnd::DestroySurface(TCanvasSurface* Surface) { delete Surface; }

void BackEnd::ResizeBitmapSurface(TCanvasSurface& Surface, int Width, int Height)
{
    Surface.Reallocate(Width, Height, clWhite);
}

void BackEnd::FillRect(TCanvasSurface& Surface, const TPen* /*Pen*/, const TBrush* Brush, const TRect& Rect)
{
    Surface.Calls.push_back(Text("FillRect", {Rect.Left, Rect.Top, Rect.Right, Rect.Bottom}));
    FillSpan(Surface, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom, Brush->Color);
}

void BackEnd::Ellipse(TCanvasSurface& Surface, const TPen* Pen, const TBrush* Brush, int X1, int Y1, int X2, int Y2)
{
    Surface.Calls.push_back(Text("Ellipse", {X1, Y1, X2, Y2}));
    // Pixel centres measured against the box's inscribed ellipse: inside is the brush's,
    // within half the pen's width of the edge the pen's.
    const double CentreX = (X1 + X2) / 2.0, CentreY = (Y1 + Y2) / 2.0;
    const double RadiusX = std::max((X2 - X1) / 2.0, 0.5), RadiusY = std::max((Y2 - Y1) / 2.0, 0.5);
    const double HalfPen = Pen->Style == psClear ? 0 : std::max(Pen->Width, 1) / 2.0;
    const int Reach = static_cast<int>(std::ceil(HalfPen));
    for (int Y = Y1 - Reach; Y < Y2 + Reach; ++Y)
        for (int X = X1 - Reach; X < X2 + Reach; ++X) {
            const double DX = (X + 0.5 - CentreX) / RadiusX, DY = (Y + 0.5 - CentreY) / RadiusY;
            const double Distance = (std::sqrt(DX * DX + DY * DY) - 1) * std::min(RadiusX, RadiusY);
            if (HalfPen > 0 && std::abs(Distance) <= HalfPen)
                Surface.Set(X, Y, Pen->Color);
            else if (Distance < 0 && Brush->Style != bsClear)
                Surface.Set(X, Y, Brush->Color);
        }
}

void BackEnd::Polyline(TCanvasSurface& Surface, const TPen* Pen, const TBrush* /*Brush*/, std::span<const TPoint> Points)
{
    std::string Call = "Polyline";
    for (const TPoint& Point : Points)
        Call += " " + std::to_string(Point.X) + "," + std::to_string(Point.Y);
    Surface.Calls.push_back(Call);
    for (std::size_t Index = 1; Index < Points.size(); ++Index)
        Line(Surface, *Pen, Points[Index - 1], Points[Index]);
}

void BackEnd::Draw(TCanvasSurface& Surface, int X, int Y, TCanvasSurface& Source)
{
    Surface.Calls.push_back(Text("Draw", {X, Y, Source.Width(), Source.Height()}));
    for (int Row = 0; Row < Source.Height(); ++Row)
        for (int Column = 0; Column < Source.Width(); ++Column)
            Surface.Set(X + Column, Y + Row, Source.At(Column, Row));
}

TColor BackEnd::Pixel(TCanvasSurface& Surface, int X, int Y) { return Surface.At(X, Y); }
