// Shapes drawn once with GDI and kept as the pixels they cover. Each is drawn twice, over
// black and over white: a pixel is the shape's where both drawings agree, so a pen or
// brush of any colour, clear ones too, is told from the background exactly.
#include "ShapeStamps.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// More kinds of shape than the game ever draws; past this the oldest are all let go.
constexpr std::size_t MostStamps = 512;

std::map<std::vector<int>, TShapeStamp>& Stamps()
{
    static std::map<std::vector<int>, TShapeStamp> Kept;
    return Kept;
}

std::vector<int> KeyOf(int Kind, const TShapePaint& Paint)
{
    return {Kind,
            Paint.HasPen ? 1 : 0,
            Paint.HasPen ? Paint.PenWidth : 0,
            Paint.HasPen ? static_cast<int>(Paint.PenColor) : 0,
            Paint.HasBrush ? 1 : 0,
            Paint.HasBrush ? static_cast<int>(Paint.BrushColor) : 0};
}

// A scratch DIB section with a memory DC, for the two drawings of a shape.
class TScratch {
public:
    TScratch(int Width, int Height) : Width(Width), Height(Height)
    {
        BITMAPINFO Info{};
        Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
        Info.bmiHeader.biWidth = Width;
        Info.bmiHeader.biHeight = -Height; // top row first
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 32;
        Info.bmiHeader.biCompression = BI_RGB;
        Section = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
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

    // The pixels after Draw on a background of Color, with the canvas's pen and brush.
    template <class TDraw>
    std::vector<std::uint32_t> Drawn(TColor Background, const TShapePaint& Paint, TDraw Draw)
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
        Draw(Context);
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

// The shape Draw makes in a scratch of Width x Height whose top left is (OriginX, OriginY)
// from the anchor. False when the shape reached the scratch's edge, so may have been cut.
template <class TDraw>
bool Capture(std::vector<TShapeStamp::TSpan>& Spans, std::vector<std::uint32_t>& Colors, const TShapePaint& Paint,
             int Width, int Height, int OriginX, int OriginY, TDraw Draw)
{
    TScratch Scratch(Width, Height);
    if (!Scratch.Ready())
        return true; // nothing can be drawn: an empty stamp, as GDI would draw nothing
    const std::vector<std::uint32_t> OverBlack = Scratch.Drawn(clBlack, Paint, Draw);
    const std::vector<std::uint32_t> OverWhite = Scratch.Drawn(clWhite, Paint, Draw);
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
            Spans.push_back(TShapeStamp::TSpan{Y + OriginY, Start + OriginX, X - Start, Colors.size()});
            Colors.insert(Colors.end(), OverBlack.begin() + static_cast<std::ptrdiff_t>(Row + Start),
                          OverBlack.begin() + static_cast<std::ptrdiff_t>(Row + X));
        }
    }
    return true;
}

// Draws the shape with growing margins until nothing of it touches the scratch's edge.
template <class TDraw>
TShapeStamp Made(const TShapePaint& Paint, int Left, int Top, int Right, int Bottom, TDraw DrawAt)
{
    TShapeStamp Stamp;
    for (int Margin = 3 * Paint.PenWidth + 4;; Margin *= 2) {
        std::vector<TShapeStamp::TSpan> Spans;
        std::vector<std::uint32_t> Colors;
        const int Width = Right - Left + 2 * Margin, Height = Bottom - Top + 2 * Margin;
        const bool Whole = Capture(Spans, Colors, Paint, Width, Height, Left - Margin, Top - Margin,
                                   [&](HDC Context) { DrawAt(Context, Margin - Left, Margin - Top); });
        if (Whole || Margin > 4096) {
            Stamp.Spans = std::move(Spans);
            Stamp.Colors = std::move(Colors);
            return Stamp;
        }
    }
}

const TShapeStamp& Kept(std::vector<int> Key, TShapeStamp (*Make)(const std::vector<int>&, const TShapePaint&),
                        const TShapePaint& Paint)
{
    auto& All = Stamps();
    if (const auto Found = All.find(Key); Found != All.end())
        return Found->second;
    if (All.size() >= MostStamps)
        All.clear();
    TShapeStamp Stamp = Make(Key, Paint);
    return All.emplace(std::move(Key), std::move(Stamp)).first->second;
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
        std::memcpy(Pixels + static_cast<std::size_t>(Row) * Width + From,
                    Colors.data() + Span.First + (From - (X + Span.Column)),
                    static_cast<std::size_t>(To - From) * sizeof(std::uint32_t));
    }
}

namespace ShapeStamps {

const TShapeStamp& Ellipse(const TShapePaint& Paint, int Width, int Height)
{
    std::vector<int> Key = KeyOf(0, Paint);
    Key.push_back(Width);
    Key.push_back(Height);
    return Kept(std::move(Key),
                [](const std::vector<int>& Made, const TShapePaint& Using) {
                    const int BoxWidth = Made[Made.size() - 2], BoxHeight = Made[Made.size() - 1];
                    return ::Made(Using, 0, 0, BoxWidth, BoxHeight, [&](HDC Context, int X, int Y) {
                        ::Ellipse(Context, X, Y, X + BoxWidth, Y + BoxHeight);
                    });
                },
                Paint);
}

const TShapeStamp& Polyline(const TShapePaint& Paint, const std::vector<POINT>& Corners)
{
    std::vector<int> Key = KeyOf(1, Paint);
    for (const POINT& Corner : Corners) {
        Key.push_back(Corner.x - Corners.front().x);
        Key.push_back(Corner.y - Corners.front().y);
    }
    return Kept(std::move(Key),
                [](const std::vector<int>& Made, const TShapePaint& Using) {
                    std::vector<POINT> Offsets;
                    for (std::size_t At = 6; At + 1 < Made.size(); At += 2)
                        Offsets.push_back(POINT{Made[At], Made[At + 1]});
                    LONG Left = 0, Top = 0, Right = 0, Bottom = 0;
                    for (const POINT& Offset : Offsets) {
                        Left = std::min(Left, Offset.x);
                        Top = std::min(Top, Offset.y);
                        Right = std::max(Right, Offset.x);
                        Bottom = std::max(Bottom, Offset.y);
                    }
                    return ::Made(Using, Left, Top, Right, Bottom, [&](HDC Context, int X, int Y) {
                        std::vector<POINT> Placed;
                        for (const POINT& Offset : Offsets)
                            Placed.push_back(POINT{Offset.x + X, Offset.y + Y});
                        ::Polyline(Context, Placed.data(), static_cast<int>(Placed.size()));
                    });
                },
                Paint);
}

} // namespace ShapeStamps
