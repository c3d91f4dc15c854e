// Canvas operations on the page's canvases: shapes antialiased, in logical pixels scaled by
// the surface's ratio; fills and copies on whole real pixels, so the board stays crisp.
#include "CanvasSurface.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "BackEndInternals.h"
#include "BitmapResolution.h"
#include "Page.h"

namespace {

// The paint box's ratio, once it has pixels; the page's before.
double PaintBoxRatio = 0;

TBitmapResolution<double> BitmapRatio(
    []() -> std::optional<double> {
        if (PaintBoxRatio > 0)
            return PaintBoxRatio;
        return std::nullopt;
    },
    [] {
        static const double PageRatio = PageDevicePixelRatio(); // asked once
        return PageRatio;
    });

// A colour for the page, or -1 for nothing drawn.
int PenColorOf(const TPen& Pen) { return Pen.Style == psClear ? -1 : static_cast<int>(Pen.Color); }
int BrushColorOf(const TBrush& Brush) { return Brush.Style == bsClear ? -1 : static_cast<int>(Brush.Color); }

} // namespace

double BitmapPixelRatio() { return BitmapRatio.Current(); }

void SetBitmapPixelRatio(double Ratio) { PaintBoxRatio = Ratio; }

TCanvasSurface::TCanvasSurface(TPlace Place)
    : Canvas(Place == TPlace::OnScreen ? PageCanvasCreateOnScreen() : PageCanvasCreateOffScreen())
{
}

// Each surface owns its page canvas, which is why copying is deleted: two copies would destroy the
// same number.
TCanvasSurface::~TCanvasSurface() { PageCanvasDestroy(Canvas); }

void TCanvasSurface::Reallocate(int Width, int Height, double NewRatio, TColor Fill)
{
    LogicalWidth = std::max(Width, 0);
    LogicalHeight = std::max(Height, 0);
    Ratio = NewRatio;
    PageCanvasReallocate(Canvas, LogicalWidth, LogicalHeight, Ratio, Fill);
}

void TCanvasSurface::Resized(int Width, int Height, double NewRatio)
{
    // Only the record changes, since the page has already given the canvas its new pixels.
    LogicalWidth = Width;
    LogicalHeight = Height;
    Ratio = NewRatio;
}

TCanvasSurface* BackEnd::MakeBitmapSurface() { return new TCanvasSurface; }
void BackEnd::DestroySurface(TCanvasSurface* Surface) { delete Surface; }

void BackEnd::FillRect(TCanvasSurface& Surface, const TPen* /*Pen*/, const TBrush* Brush, const TRect& Rect)
{
    PageCanvasFillRect(Surface.Handle(), Rect.Left, Rect.Top, Rect.Right, Rect.Bottom, Brush->Color);
}

void BackEnd::Ellipse(TCanvasSurface& Surface, const TPen* Pen, const TBrush* Brush, int X1, int Y1, int X2, int Y2)
{
    PageCanvasEllipse(Surface.Handle(), X1, Y1, X2, Y2, std::max(Pen->Width, 1), PenColorOf(*Pen),
                      BrushColorOf(*Brush));
}

void BackEnd::Polyline(TCanvasSurface& Surface, const TPen* Pen, const TBrush* /*Brush*/, std::span<const TPoint> Points)
{
    std::vector<int> Coordinates;
    Coordinates.reserve(Points.size() * 2);
    for (const TPoint& Point : Points) {
        Coordinates.push_back(Point.X);
        Coordinates.push_back(Point.Y);
    }
    PageCanvasPolyline(Surface.Handle(), Coordinates.data(), static_cast<int>(Points.size()),
                       std::max(Pen->Width, 1), PenColorOf(*Pen));
}

void BackEnd::Draw(TCanvasSurface& Surface, int X, int Y, TCanvasSurface& Source)
{
    PageCanvasDraw(Surface.Handle(), X, Y, Source.Handle());
}

TColor BackEnd::Pixel(TCanvasSurface& Surface, int X, int Y)
{
    return PageCanvasPixel(Surface.Handle(), X, Y);
}

void BackEnd::ResizeBitmapSurface(TCanvasSurface& Surface, int Width, int Height)
{
    Surface.Reallocate(Width, Height, BitmapPixelRatio(), clWhite);
}
