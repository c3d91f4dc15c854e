// Shapes drawn once with GDI and kept as the pixels they cover. Each is drawn twice, over
// black and over white: a pixel is the shape's where both drawings agree, so a pen or
// brush of any colour, clear ones too, is told from the background exactly.
#include "ShapeStamps.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "DibSection.h"

namespace {

// More kinds of shape than the game ever draws; past this the oldest are all let go.
constexpr std::size_t MostStamps = 128;

enum class TShapeKind { Ellipse, Polyline };

// A shape as GDI is asked for it, its corners from the anchor.
struct TShape {
    TShapeKind Kind;
    std::span<const POINT> Corners; // an ellipse's box: its top left (the anchor) and bottom right
};

// A shape drawn once, and what it was drawn with.
struct TKeptShape {
    TShapeKind Kind;
    std::vector<POINT> Corners;
    TShapePaint Paint;
    TShapeStamp Stamp;
};

// A handful of kinds at a time: a list is found through as fast as a map, and smaller.
std::vector<TKeptShape>& Stamps()
{
    static std::vector<TKeptShape> Kept;
    return Kept;
}

// Paints that give the same pixels: a clear pen's width and colour, and a clear brush's
// colour, tell nothing.
bool SamePaint(const TShapePaint& A, const TShapePaint& B)
{
    return A.HasPen == B.HasPen && A.HasBrush == B.HasBrush
           && (!A.HasPen || (A.PenWidth == B.PenWidth && A.PenColor == B.PenColor))
           && (!A.HasBrush || A.BrushColor == B.BrushColor);
}

bool SameCorners(std::span<const POINT> A, std::span<const POINT> B)
{
    return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                      [](const POINT& P, const POINT& Q) { return P.x == Q.x && P.y == Q.y; });
}

// GDI's drawing of the shape, its anchor at X, Y.
void DrawShape(HDC Context, const TShape& Shape, int X, int Y)
{
    std::vector<POINT> Placed;
    for (const POINT& Corner : Shape.Corners)
        Placed.push_back(POINT{Corner.x + X, Corner.y + Y});
    if (Shape.Kind == TShapeKind::Ellipse)
        ::Ellipse(Context, Placed[0].x, Placed[0].y, Placed[1].x, Placed[1].y);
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
    std::vector<std::uint32_t> Drawn(TColor Background, const TShapePaint& Paint, const TShape& Shape, int X, int Y)
    {
        const HBRUSH Fill = CreateSolidBrush(Background);
        const RECT All{0, 0, Width, Height};
        FillRect(Context, &All, Fill);
        DeleteObject(Fill);
        const HPEN Pen = Paint.HasPen ? CreatePen(PS_SOLID, Paint.PenWidth, Paint.PenColor) : nullptr;
        const HBRUSH Brush = Paint.HasBrush ? CreateSolidBrush(Paint.BrushColor) : nullptr;
        const HGDIOBJ FormerPen = SelectObject(Context, Pen ? static_cast<HGDIOBJ>(Pen) : GetStockObject(NULL_PEN));
        const HGDIOBJ FormerBrush =
            SelectObject(Context, Brush ? static_cast<HGDIOBJ>(Brush) : GetStockObject(NULL_BRUSH));
        DrawShape(Context, Shape, X, Y);
        SelectObject(Context, FormerPen);
        SelectObject(Context, FormerBrush);
        if (Pen)
            DeleteObject(Pen);
        if (Brush)
            DeleteObject(Brush);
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
bool Capture(TShapeStamp& Stamp, const TShape& Shape, const TShapePaint& Paint, int Margin)
{
    LONG Left = 0, Top = 0, Right = 0, Bottom = 0;
    for (const POINT& Corner : Shape.Corners) {
        Left = std::min(Left, Corner.x);
        Top = std::min(Top, Corner.y);
        Right = std::max(Right, Corner.x);
        Bottom = std::max(Bottom, Corner.y);
    }
    const int Width = Right - Left + 2 * Margin, Height = Bottom - Top + 2 * Margin;
    const int OriginX = Left - Margin, OriginY = Top - Margin; // the scratch's top left, from the anchor
    TScratch Scratch(Width, Height);
    if (!Scratch.Ready())
        return true; // nothing can be drawn: an empty stamp, as GDI would draw nothing
    const std::vector<std::uint32_t> OverBlack = Scratch.Drawn(clBlack, Paint, Shape, -OriginX, -OriginY);
    const std::vector<std::uint32_t> OverWhite = Scratch.Drawn(clWhite, Paint, Shape, -OriginX, -OriginY);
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

// The stamp of a shape, drawn by GDI the first time it is asked for. Found without
// allocating: a frame asks for some sixty.
const TShapeStamp& Kept(const TShape& Shape, const TShapePaint& Paint)
{
    auto& All = Stamps();
    for (const TKeptShape& Known : All)
        if (Known.Kind == Shape.Kind && SamePaint(Known.Paint, Paint) && SameCorners(Known.Corners, Shape.Corners))
            return Known.Stamp;
    if (All.size() >= MostStamps)
        All.clear();
    TShapeStamp Stamp;
    // Wider margins until nothing of the shape touches the scratch's edge.
    for (int Margin = 3 * Paint.PenWidth + 4; !Capture(Stamp, Shape, Paint, Margin) && Margin <= 4096; Margin *= 2)
        Stamp = TShapeStamp{};
    All.push_back(TKeptShape{Shape.Kind, std::vector<POINT>(Shape.Corners.begin(), Shape.Corners.end()), Paint,
                             std::move(Stamp)});
    return All.back().Stamp;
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
    const POINT Box[2]{POINT{0, 0}, POINT{Width, Height}};
    return Kept(TShape{TShapeKind::Ellipse, Box}, Paint);
}

const TShapeStamp& Polyline(const TShapePaint& Paint, const std::vector<POINT>& Corners)
{
    std::vector<POINT> FromAnchor;
    FromAnchor.reserve(Corners.size());
    for (const POINT& Corner : Corners)
        FromAnchor.push_back(POINT{Corner.x - Corners.front().x, Corner.y - Corners.front().y});
    return Kept(TShape{TShapeKind::Polyline, FromAnchor}, Paint);
}

} // namespace ShapeStamps
