// Canvas operations with GDI on DIB sections. GDI draws without antialiasing, so at any
// DPI every pixel of a shape is its pen's or its brush's colour. Shapes are placed in
// logical pixels and scaled by DPI / 96 as they are drawn. Each kind of shape is drawn by
// GDI once and then copied as the pixels it covers (ShapeStamps.h); fills and copies of
// bitmaps are written to the pixels directly: the very pixels GDI gives, far cheaper
// under Wine.
#include "CanvasSurface.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "Application.h"
#include "BackEndInternals.h"
#include "DibSection.h"
#include "Dpi.h"
#include "FrameDifference.h"
#include "ShapeStamps.h"

namespace {

// A DIB section's pixel of a colour: 0x00RRGGBB.
std::uint32_t PixelOf(TColor Color)
{
    return static_cast<std::uint32_t>(GetRValue(Color)) << 16 | static_cast<std::uint32_t>(GetGValue(Color)) << 8
           | static_cast<std::uint32_t>(GetBValue(Color));
}

// Sets the pixels from Left to Right (out) in rows Top to Bottom (out) of an image Width
// pixels wide to Value: the first row one by one, the others copied from it, which is
// several times faster than a pixel at a time.
void FillPixels(std::uint32_t* Pixels, int Width, int Left, int Top, int Right, int Bottom, std::uint32_t Value)
{
    if (Right <= Left || Bottom <= Top)
        return;
    std::uint32_t* First = Pixels + static_cast<std::size_t>(Top) * static_cast<std::size_t>(Width) + Left;
    std::fill(First, First + (Right - Left), Value);
    for (int Y = Top + 1; Y < Bottom; ++Y)
        std::memcpy(Pixels + static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width) + Left, First,
                    static_cast<std::size_t>(Right - Left) * sizeof(std::uint32_t));
}

TBitmapResolution<unsigned> BitmapResolution(
    []() -> std::optional<unsigned> {
        if (const TForm* Main = Application->MainForm())
            return TFramework::Window(*Main).Dpi();
        return std::nullopt;
    },
    SystemDpi);

} // namespace

unsigned BitmapDpi()
{
    return BitmapResolution.Current();
}

TBitmapDpiScope::TBitmapDpiScope(unsigned Dpi) : TPaintScope(BitmapResolution, Dpi) {}

TCanvasSurface::~TCanvasSurface()
{
    Release();
}

void TCanvasSurface::Release()
{
    if (MemoryContext) {
        SelectObject(MemoryContext, GetStockObject(NULL_PEN));
        SelectObject(MemoryContext, GetStockObject(NULL_BRUSH));
        SelectObject(MemoryContext, FormerBitmap);
        DeleteDC(MemoryContext);
    }
    if (Section)
        DeleteObject(Section);
    if (PenObject)
        DeleteObject(PenObject);
    if (BrushObject)
        DeleteObject(BrushObject);
    MemoryContext = nullptr;
    Section = nullptr;
    FormerBitmap = nullptr;
    Bits = nullptr;
    GdiMayHaveDrawn = false;
    PenObject = nullptr;
    BrushObject = nullptr;
    Applied.Forget();
}

int TCanvasSurface::Real(int Logical) const
{
    return Scaled(Logical, DpiValue);
}

void TCanvasSurface::Reallocate(int Width, int Height, unsigned Dpi, TColor Fill)
{
    Release();
    LogicalWidth = std::max(Width, 0);
    LogicalHeight = std::max(Height, 0);
    DpiValue = Dpi > 0 ? Dpi : DefaultDpi;
    PixelWidth = Real(LogicalWidth);
    PixelHeight = Real(LogicalHeight);
    if (PixelWidth == 0 || PixelHeight == 0)
        return;
    Section = CreateTopDownSection(PixelWidth, PixelHeight, Bits);
    MemoryContext = Section ? CreateCompatibleDC(nullptr) : nullptr;
    if (!MemoryContext) {
        Release();
        return;
    }
    FormerBitmap = SelectObject(MemoryContext, Section);
    // GDI's FillRect with a solid brush, written directly.
    FillPixels(static_cast<std::uint32_t*>(Bits), PixelWidth, 0, 0, PixelWidth, PixelHeight, PixelOf(Fill));
}

HDC TCanvasSurface::DrawingContext(const TPen* Pen, const TBrush* Brush)
{
    if (!MemoryContext)
        return nullptr;
    GdiMayHaveDrawn = true;
    if (Pen && Applied.PenChanges(*Pen)) {
        const HPEN Made = Pen->Style == psClear
                              ? nullptr
                              : CreatePen(PS_SOLID, std::max(1, Real(Pen->Width)), Pen->Color);
        SelectObject(MemoryContext, Made ? static_cast<HGDIOBJ>(Made) : GetStockObject(NULL_PEN));
        if (PenObject)
            DeleteObject(PenObject);
        PenObject = Made;
    }
    if (Brush && Applied.BrushChanges(*Brush)) {
        const HBRUSH Made = Brush->Style == bsClear ? nullptr : CreateSolidBrush(Brush->Color);
        SelectObject(MemoryContext, Made ? static_cast<HGDIOBJ>(Made) : GetStockObject(NULL_BRUSH));
        if (BrushObject)
            DeleteObject(BrushObject);
        BrushObject = Made;
    }
    return MemoryContext;
}

const std::uint32_t* TCanvasSurface::Pixels() const
{
    FlushGdi();
    return static_cast<const std::uint32_t*>(Bits);
}

std::uint32_t* TCanvasSurface::WritablePixels()
{
    FlushGdi();
    return static_cast<std::uint32_t*>(Bits);
}

void TCanvasSurface::FlushGdi() const
{
    // Only when GDI was given the chance to draw: a flush is a call into Wine's GDI, and
    // a frame asks for the pixels some seventy times.
    if (GdiMayHaveDrawn) {
        GdiFlush();
        GdiMayHaveDrawn = false;
    }
}

TCanvasSurface* BackEnd::MakeBitmapSurface() { return new TCanvasSurface; }
void BackEnd::DestroySurface(TCanvasSurface* Surface) { delete Surface; }

namespace {

void TellChanged(TCanvasSurface& Surface, int Left, int Top, int Right, int Bottom)
{
    if (Surface.Changed)
        Surface.Changed(RECT{Left, Top, Right, Bottom});
}

// The pen and brush as GDI would be given them for this surface.
TShapePaint PaintOf(const TPen& Pen, const TBrush& Brush, const TCanvasSurface& Surface)
{
    TShapePaint Paint;
    Paint.HasPen = Pen.Style != psClear;
    Paint.PenWidth = std::max(1, Surface.Real(Pen.Width));
    Paint.PenColor = Pen.Color;
    Paint.HasBrush = Brush.Style != bsClear;
    Paint.BrushColor = Brush.Color;
    return Paint;
}

} // namespace

void BackEnd::FillRect(TCanvasSurface& Surface, const TPen* /*Pen*/, const TBrush* Brush, const TRect& Rect)
{
    if (Rect.Right <= Rect.Left || Rect.Bottom <= Rect.Top)
        return;
    std::uint32_t* Pixels = Surface.WritablePixels();
    if (!Pixels)
        return;
    // GDI's FillRect: the rectangle's left and top pixels in, its right and bottom out.
    const int Left = std::max(Surface.Real(Rect.Left), 0), Top = std::max(Surface.Real(Rect.Top), 0);
    const int Right = std::min(Surface.Real(Rect.Right), Surface.RealWidth());
    const int Bottom = std::min(Surface.Real(Rect.Bottom), Surface.RealHeight());
    FillPixels(Pixels, Surface.RealWidth(), Left, Top, Right, Bottom, PixelOf(Brush->Color));
    TellChanged(Surface, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
}

void BackEnd::Ellipse(TCanvasSurface& Surface, const TPen* Pen, const TBrush* Brush, int X1, int Y1, int X2, int Y2)
{
    std::uint32_t* Pixels = Surface.WritablePixels();
    if (!Pixels)
        return;
    const int Left = Surface.Real(X1), Top = Surface.Real(Y1);
    ShapeStamps::Ellipse(PaintOf(*Pen, *Brush, Surface), Surface.Real(X2) - Left, Surface.Real(Y2) - Top)
        .Stamp(Pixels, Surface.RealWidth(), Surface.RealHeight(), Left, Top);
    // The pen straddles the box's edge.
    const int Reach = (Pen->Width + 1) / 2 + 1;
    TellChanged(Surface, X1 - Reach, Y1 - Reach, X2 + Reach, Y2 + Reach);
}

void BackEnd::Polyline(TCanvasSurface& Surface, const TPen* Pen, const TBrush* /*Brush*/, std::span<const TPoint> Points)
{
    std::uint32_t* Pixels = Surface.WritablePixels();
    if (!Pixels)
        return;
    std::vector<POINT> Real;
    Real.reserve(Points.size());
    RECT Bounds{Points[0].X, Points[0].Y, Points[0].X, Points[0].Y};
    for (const TPoint& Point : Points) {
        Real.push_back(POINT{Surface.Real(Point.X), Surface.Real(Point.Y)});
        Bounds.left = std::min<LONG>(Bounds.left, Point.X);
        Bounds.top = std::min<LONG>(Bounds.top, Point.Y);
        Bounds.right = std::max<LONG>(Bounds.right, Point.X);
        Bounds.bottom = std::max<LONG>(Bounds.bottom, Point.Y);
    }
    TBrush NoBrush;
    NoBrush.Style = bsClear;
    ShapeStamps::Polyline(PaintOf(*Pen, NoBrush, Surface), Real)
        .Stamp(Pixels, Surface.RealWidth(), Surface.RealHeight(), Real.front().x, Real.front().y);
    const int Reach = Pen->Width + 1; // round joins and ends reach half the width; mitres more
    TellChanged(Surface, Bounds.left - Reach, Bounds.top - Reach, Bounds.right + Reach, Bounds.bottom + Reach);
}

void BackEnd::Draw(TCanvasSurface& Surface, int X, int Y, TCanvasSurface& Source)
{
    if (Source.Dpi() == Surface.Dpi()) {
        // BitBlt's copy, row by row, what falls outside left out. Only the pixels that differ
        // are copied and told as changed, so a cursor key repaints the cursor's place alone;
        // a frame that differs nowhere is told whole, so that every frame still reaches the
        // screen.
        const std::uint32_t* From = Source.Pixels();
        std::uint32_t* To = Surface.WritablePixels();
        if (!From || !To)
            return;
        const int Left = Surface.Real(X), Top = Surface.Real(Y);
        const int FirstColumn = std::max(0, -Left), EndColumn = std::min(Source.RealWidth(), Surface.RealWidth() - Left);
        const int FirstRow = std::max(0, -Top), EndRow = std::min(Source.RealHeight(), Surface.RealHeight() - Top);
        RECT Differs{Surface.RealWidth(), Surface.RealHeight(), 0, 0}; // in the surface's real pixels
        for (int Row = FirstRow; Row < EndRow && FirstColumn < EndColumn; ++Row) {
            const std::uint32_t* const Start = From + static_cast<std::size_t>(Row) * Source.RealWidth() + FirstColumn;
            std::uint32_t* const Into = To + static_cast<std::size_t>(Row + Top) * Surface.RealWidth() + Left + FirstColumn;
            const auto Count = static_cast<std::size_t>(EndColumn - FirstColumn);
            const auto [First, Last] = DifferingRun(Start, Into, Count);
            if (First == Count)
                continue;
            std::copy(Start + First, Start + Last, Into + First);
            const int Column = Left + FirstColumn;
            Differs.left = std::min<LONG>(Differs.left, Column + static_cast<LONG>(First));
            Differs.right = std::max<LONG>(Differs.right, Column + static_cast<LONG>(Last));
            Differs.top = std::min<LONG>(Differs.top, Row + Top);
            Differs.bottom = Row + Top + 1;
        }
        const int Dpi = static_cast<int>(Surface.Dpi());
        const auto Logical = [Dpi](LONG Real) { return MulDiv(Real, static_cast<int>(DefaultDpi), Dpi); };
        TellDifference(
            std::span<const RECT>(&Differs, Differs.right > Differs.left ? 1 : 0),
            TRect{X, Y, X + Source.Width(), Y + Source.Height()},
            [&](const RECT& Real) {
                return TRect{Logical(Real.left), Logical(Real.top), Logical(Real.right), Logical(Real.bottom)};
            },
            [&Surface](const TRect& Rect) { TellChanged(Surface, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); });
        return;
    }
    const HDC From = Source.DrawingContext(nullptr, nullptr);
    const HDC To = Surface.DrawingContext(nullptr, nullptr);
    if (!From || !To)
        return;
    // A bitmap made for another DPI is scaled, until the next paint makes a new one.
    SetStretchBltMode(To, HALFTONE);
    SetBrushOrgEx(To, 0, 0, nullptr);
    StretchBlt(To, Surface.Real(X), Surface.Real(Y), Surface.Real(Source.Width()), Surface.Real(Source.Height()), From,
               0, 0, Source.RealWidth(), Source.RealHeight(), SRCCOPY);
    TellChanged(Surface, X, Y, X + Source.Width(), Y + Source.Height());
}

TColor BackEnd::Pixel(TCanvasSurface& Surface, int X, int Y)
{
    const std::uint32_t* Pixels = Surface.Pixels();
    // The middle of the logical pixel's real ones.
    const int RealX = MulDiv(2 * X + 1, static_cast<int>(Surface.Dpi()), 2 * static_cast<int>(DefaultDpi));
    const int RealY = MulDiv(2 * Y + 1, static_cast<int>(Surface.Dpi()), 2 * static_cast<int>(DefaultDpi));
    if (!Pixels || X < 0 || Y < 0 || RealX >= Surface.RealWidth() || RealY >= Surface.RealHeight())
        return clWhite;
    const std::uint32_t Value = Pixels[static_cast<std::size_t>(RealY) * static_cast<std::size_t>(Surface.RealWidth())
                                       + static_cast<std::size_t>(RealX)];
    return RGB(static_cast<int>((Value >> 16) & 0xFF), static_cast<int>((Value >> 8) & 0xFF),
               static_cast<int>(Value & 0xFF));
}

void BackEnd::ResizeBitmapSurface(TCanvasSurface& Surface, int Width, int Height)
{
    Surface.Reallocate(Width, Height, BitmapDpi(), clWhite);
}
