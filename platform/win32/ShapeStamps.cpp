// Shapes drawn once with GDI and kept as the pixels they cover. Each is drawn twice, over
// black and over white: a pixel is the shape's where both drawings agree, so a pen or
// brush of any colour, clear ones too, is told from the background exactly.
#include "ShapeStamps.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "DibSection.h"
#include "PreparedShapes.h"

namespace {

// The pen and brush GDI is given, from a shape's: a clear one is GDI's null pen or brush.
struct TGdiPaint {
    explicit TGdiPaint(const TShapeKey& Shape)
        : Pen(Shape.Pen.Style == psClear ? nullptr : CreatePen(PS_SOLID, Shape.Pen.Width, Shape.Pen.Color)),
          Brush(Shape.Kind == TShapeKind::Polyline || Shape.Brush.Style == bsClear
                    ? nullptr
                    : CreateSolidBrush(Shape.Brush.Color))
    {
    }
    ~TGdiPaint()
    {
        if (Pen)
            DeleteObject(Pen);
        if (Brush)
            DeleteObject(Brush);
    }
    TGdiPaint(const TGdiPaint&) = delete;
    TGdiPaint& operator=(const TGdiPaint&) = delete;

    HPEN Pen;
    HBRUSH Brush;
};

// GDI's drawing of the shape, its anchor at X, Y.
void DrawShape(HDC Context, const TShapeKey& Shape, int X, int Y)
{
    std::vector<POINT> Placed;
    for (const TPoint& Corner : Shape.Points)
        Placed.push_back(POINT{Corner.X + X, Corner.Y + Y});
    if (Shape.Kind == TShapeKind::Ellipse)
        ::Ellipse(Context, X, Y, Placed[0].x, Placed[0].y);
    else
        ::Polyline(Context, Placed.data(), static_cast<int>(Placed.size()));
}

// A scratch DIB section with a memory DC, for the two drawings of a shape.
class TScratch {
public:
    TScratch(int Width, int Height) : Width(Width), Height(Height)
    {
        Section = CreateTopDownSection(Width, Height, Bits);
        Context = Section ? CreateCompatibleDC(nullptr) : nullptr;
        if (Context)
            Former = SelectObject(Context, Section);
    }
    ~TScratch()
    {
        if (Context) {
            SelectObject(Context, Former);
            DeleteDC(Context);
        }
        if (Section)
            DeleteObject(Section);
    }
    TScratch(const TScratch&) = delete;
    TScratch& operator=(const TScratch&) = delete;

    bool Ready() const { return Context != nullptr; }

    // The pixels after the shape is drawn, its anchor at X, Y, on a background of Color,
    // with the canvas's pen and brush.
    std::vector<std::uint32_t> Drawn(TColor Background, const TShapeKey& Shape, int X, int Y)
    {
        const HBRUSH Fill = CreateSolidBrush(Background);
        const RECT All{0, 0, Width, Height};
        FillRect(Context, &All, Fill);
        DeleteObject(Fill);
        const TGdiPaint Paint(Shape);
        const HGDIOBJ FormerPen =
            SelectObject(Context, Paint.Pen ? static_cast<HGDIOBJ>(Paint.Pen) : GetStockObject(NULL_PEN));
        const HGDIOBJ FormerBrush =
            SelectObject(Context, Paint.Brush ? static_cast<HGDIOBJ>(Paint.Brush) : GetStockObject(NULL_BRUSH));
        DrawShape(Context, Shape, X, Y);
        SelectObject(Context, FormerPen);
        SelectObject(Context, FormerBrush);
        GdiFlush();
        const auto* Pixels = static_cast<const std::uint32_t*>(Bits);
        return std::vector<std::uint32_t>(Pixels, Pixels + static_cast<std::size_t>(Width) * Height);
    }

    int Width;
    int Height;

private:
    HBITMAP Section = nullptr;
    HDC Context = nullptr;
    HGDIOBJ Former = nullptr;
    void* Bits = nullptr;
};

// The shape in a scratch Margin wider than its corners on every side. False when the
// shape reached the scratch's edge, so may have been cut.
bool Capture(TShapeStamp& Stamp, const TShapeKey& Shape, int Margin)
{
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    for (const TPoint& Corner : Shape.Points) {
        Left = std::min(Left, Corner.X);
        Top = std::min(Top, Corner.Y);
        Right = std::max(Right, Corner.X);
        Bottom = std::max(Bottom, Corner.Y);
    }
    const int Width = Right - Left + 2 * Margin, Height = Bottom - Top + 2 * Margin;
    const int OriginX = Left - Margin, OriginY = Top - Margin; // the scratch's top left, from the anchor
    TScratch Scratch(Width, Height);
    if (!Scratch.Ready())
        return true; // nothing can be drawn: an empty stamp, as GDI would draw nothing
    const std::vector<std::uint32_t> OverBlack = Scratch.Drawn(clBlack, Shape, -OriginX, -OriginY);
    const std::vector<std::uint32_t> OverWhite = Scratch.Drawn(clWhite, Shape, -OriginX, -OriginY);
    for (int Y = 0; Y < Height; ++Y) {
        const std::size_t Row = static_cast<std::size_t>(Y) * Width;
        for (int X = 0; X < Width;) {
            if (OverBlack[Row + X] != OverWhite[Row + X]) {
                ++X;
                continue;
            }
            if (X == 0 || Y == 0 || Y == Height - 1)
                return false;
            const int Start = X;
            while (X < Width && OverBlack[Row + X] == OverWhite[Row + X])
                ++X;
            if (X == Width)
                return false;
            Stamp.Spans.push_back(TShapeStamp::TSpan{Y + OriginY, Start + OriginX, X - Start, Stamp.Colors.size()});
            Stamp.Colors.insert(Stamp.Colors.end(), OverBlack.begin() + static_cast<std::ptrdiff_t>(Row + Start),
                                OverBlack.begin() + static_cast<std::ptrdiff_t>(Row + X));
        }
    }
    return true;
}

// GDI's drawing of a shape over black and over white, at wider margins until nothing of it
// touches the scratch's edge.
TShapeStamp Prepare(const TShapeKey& Shape)
{
    TShapeStamp Stamp;
    for (int Margin = 3 * Shape.Pen.Width + 4; !Capture(Stamp, Shape, Margin) && Margin <= 4096; Margin *= 2)
        Stamp = TShapeStamp{};
    return Stamp;
}

// The stamp of a shape, drawn by GDI the first time it is asked for.
const TShapeStamp& Kept(TShapeKind Kind, std::span<const TPoint> Corners, TPoint Anchor, const TShapePaint& Paint)
{
    // More kinds of shape than the game ever draws.
    static TPreparedShapes<TShapeStamp> Stamps(128);
    const TPen Pen{Paint.PenColor, Paint.PenWidth, Paint.HasPen ? psSolid : psClear};
    const TBrush Brush{Paint.BrushColor, Paint.HasBrush ? bsSolid : bsClear};
    return Stamps.Find(Kind, Corners, Anchor, Pen, Brush, Prepare);
}

// Copies Count pixels from From to To, four at a time: a span is a few dozen
// pixels, too short for a call to the run time's memcpy to pay.
void CopyPixels(std::uint32_t* To, const std::uint32_t* From, int Count)
{
    constexpr int Block = 4;
    for (; Count >= Block; Count -= Block, To += Block, From += Block)
        std::memcpy(To, From, Block * sizeof(std::uint32_t));
    for (; Count > 0; --Count)
        *To++ = *From++;
}

} // namespace

void TShapeStamp::Stamp(std::uint32_t* Pixels, int Width, int Height, int X, int Y) const
{
    for (const TSpan& Span : Spans) {
        const int Row = Y + Span.Row;
        if (Row < 0 || Row >= Height)
            continue;
        const int From = std::max(X + Span.Column, 0);
        const int To = std::min(X + Span.Column + Span.Length, Width);
        if (From >= To)
            continue;
        CopyPixels(Pixels + static_cast<std::size_t>(Row) * Width + From,
                   Colors.data() + Span.First + (From - (X + Span.Column)), To - From);
    }
}

namespace ShapeStamps {

const TShapeStamp& Ellipse(const TShapePaint& Paint, int Width, int Height)
{
    const TPoint FarCorner[1]{TPoint{Width, Height}};
    return Kept(TShapeKind::Ellipse, FarCorner, TPoint{}, Paint);
}

const TShapeStamp& Polyline(const TShapePaint& Paint, const std::vector<POINT>& Corners)
{
    std::vector<TPoint> Points;
    Points.reserve(Corners.size());
    for (const POINT& Corner : Corners)
        Points.push_back(TPoint{Corner.x, Corner.y});
    return Kept(TShapeKind::Polyline, Points, Points.front(), Paint);
}

} // namespace ShapeStamps
