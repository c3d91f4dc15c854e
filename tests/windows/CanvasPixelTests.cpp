// The canvas's pixels against GDI's own: every drawing the canvas does (the board's frame,
// and odd shapes besides) is drawn again with plain GDI calls into a DIB section of the
// same size, and the two images must agree in every pixel, at 96, 144 and 192 DPI.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "BackEndInternals.h"

#include "Dpi.h"

namespace {

// One drawing step, in logical pixels, as a canvas's caller gives it.
struct TStep {
    enum TKind { Fill, Circle, Line } Kind = Fill;
    TPen Pen;
    TBrush Brush;
    std::vector<TPoint> Points; // Fill and Circle: two corners; Line: the corners in order
};

using TSteps = std::vector<TStep>;

// A 32-bit top-down DIB section with a memory DC, drawn on with GDI directly.
class TReferenceImage {
public:
    TReferenceImage(int Width, int Height) : Width(Width), Height(Height)
    {
        BITMAPINFO Info{};
        Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
        Info.bmiHeader.biWidth = Width;
        Info.bmiHeader.biHeight = -Height;
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 32;
        Info.bmiHeader.biCompression = BI_RGB;
        Section = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
        Context = CreateCompatibleDC(nullptr);
        Former = SelectObject(Context, Section);
    }
    ~TReferenceImage()
    {
        SelectObject(Context, Former);
        DeleteDC(Context);
        DeleteObject(Section);
    }
    TReferenceImage(const TReferenceImage&) = delete;
    TReferenceImage& operator=(const TReferenceImage&) = delete;

    const std::uint32_t* Pixels() const
    {
        GdiFlush();
        return static_cast<const std::uint32_t*>(Bits);
    }

    int Width;
    int Height;
    HDC Context = nullptr;

private:
    HBITMAP Section = nullptr;
    HGDIOBJ Former = nullptr;
    void* Bits = nullptr;
};

// The steps with GDI's own calls, scaled as the canvas scales logical pixels.
void DrawWithGdi(TReferenceImage& Image, const TSteps& Steps, unsigned Dpi)
{
    const auto Real = [Dpi](int Logical) { return Scaled(Logical, Dpi); };
    for (const TStep& Step : Steps) {
        const HPEN Pen = Step.Pen.Style == psClear
                             ? static_cast<HPEN>(GetStockObject(NULL_PEN))
                             : CreatePen(PS_SOLID, std::max(1, Real(Step.Pen.Width)), Step.Pen.Color);
        const HBRUSH Brush = Step.Brush.Style == bsClear ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))
                                                         : CreateSolidBrush(Step.Brush.Color);
        const HGDIOBJ FormerPen = SelectObject(Image.Context, Pen);
        const HGDIOBJ FormerBrush = SelectObject(Image.Context, Brush);
        const TPoint& First = Step.Points[0];
        switch (Step.Kind) {
        case TStep::Fill: {
            const TPoint& Second = Step.Points[1];
            const RECT Area{Real(First.X), Real(First.Y), Real(Second.X), Real(Second.Y)};
            if (Step.Brush.Style == bsSolid && Area.right > Area.left && Area.bottom > Area.top)
                FillRect(Image.Context, &Area, Brush);
            break;
        }
        case TStep::Circle: {
            const TPoint& Second = Step.Points[1];
            Ellipse(Image.Context, Real(std::min(First.X, Second.X)), Real(std::min(First.Y, Second.Y)),
                    Real(std::max(First.X, Second.X)), Real(std::max(First.Y, Second.Y)));
            break;
        }
        case TStep::Line: {
            if (Step.Pen.Style == psClear)
                break;
            std::vector<POINT> Corners;
            for (const TPoint& Point : Step.Points)
                Corners.push_back(POINT{Real(Point.X), Real(Point.Y)});
            Polyline(Image.Context, Corners.data(), static_cast<int>(Corners.size()));
            break;
        }
        }
        SelectObject(Image.Context, FormerPen);
        SelectObject(Image.Context, FormerBrush);
        if (Step.Pen.Style != psClear)
            DeleteObject(Pen);
        if (Step.Brush.Style != bsClear)
            DeleteObject(Brush);
    }
}

// The same steps through the canvas, keeping its pen and brush from step to step as a
// game's drawing does.
void DrawWithCanvas(TCanvas& Canvas, const TSteps& Steps)
{
    for (const TStep& Step : Steps) {
        *Canvas.Pen = Step.Pen;
        *Canvas.Brush = Step.Brush;
        const TPoint& First = Step.Points[0];
        switch (Step.Kind) {
        case TStep::Fill:
            Canvas.FillRect(TRect{First.X, First.Y, Step.Points[1].X, Step.Points[1].Y});
            break;
        case TStep::Circle: Canvas.Ellipse(First.X, First.Y, Step.Points[1].X, Step.Points[1].Y); break;
        case TStep::Line: Canvas.Polyline(Step.Points); break;
        }
    }
}

// Empty when the images agree; else how many pixels differ and where the first is.
std::string Differences(const std::uint32_t* Drawn, const std::uint32_t* Expected, int Width, int Height)
{
    int Count = 0;
    std::ostringstream Text;
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X) {
            const std::size_t At = static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width) + X;
            if (Drawn[At] == Expected[At])
                continue;
            if (Count == 0)
                Text << "first at (" << X << ", " << Y << "): canvas " << std::hex << Drawn[At] << ", GDI "
                     << Expected[At] << std::dec;
            ++Count;
        }
    if (Count == 0)
        return {};
    return std::to_string(Count) + " pixels differ; " + Text.str();
}

// Draws each frame through the canvas and with GDI and compares after every frame, on one
// surface and one reference image, so that anything the canvas keeps between frames is
// tested too.
void ExpectSamePixels(const std::vector<TSteps>& Frames, int Width, int Height, unsigned Dpi)
{
    TCanvasSurface Surface;
    Surface.Reallocate(Width, Height, Dpi, clWhite);
    TCanvas Canvas(Surface);
    TReferenceImage Reference(Surface.RealWidth(), Surface.RealHeight());
    const RECT All{0, 0, Reference.Width, Reference.Height};
    FillRect(Reference.Context, &All, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ASSERT_NE(Surface.Pixels(), nullptr);
    for (std::size_t Frame = 0; Frame < Frames.size(); ++Frame) {
        DrawWithCanvas(Canvas, Frames[Frame]);
        DrawWithGdi(Reference, Frames[Frame], Dpi);
        EXPECT_EQ(Differences(Surface.Pixels(), Reference.Pixels(), Reference.Width, Reference.Height), "")
            << "frame " << Frame << " at " << Dpi << " DPI";
    }
}

// The board's drawing, as the game draws it: its geometry and colours.
constexpr std::array<TColor, 8> BubbleColors{clWhite, clRed, clGreen, clBlue, clYellow, clPurple, clGray, clLime};
constexpr int BoxWidth = 156;
constexpr int BoxHeight = 155;

// A board picture: 9 lines of 7 digits, row 0 first, '0' an empty cell, blanks ignored.
TSteps BoardFrame(std::string_view Picture, int CursorColumn, int CursorRow, bool CursorUp)
{
    TSteps Steps;
    TStep Background;
    Background.Pen.Width = 3;
    Background.Points = {{0, 0}, {BoxWidth, BoxHeight}};
    Steps.push_back(Background);
    std::vector<std::string> Rows;
    std::string Row;
    for (const char Character : Picture) {
        if (Character == '\n') {
            if (!Row.empty())
                Rows.push_back(Row);
            Row.clear();
        } else if (Character != ' ') {
            Row += Character;
        }
    }
    if (!Row.empty())
        Rows.push_back(Row);
    EXPECT_EQ(Rows.size(), 9u);
    for (int Column = 0; Column < 7; ++Column)
        for (int RowIndex = 0; RowIndex < static_cast<int>(Rows.size()); ++RowIndex) {
            const int Code = Rows[RowIndex].at(Column) - '0';
            if (Code == 0)
                continue;
            TStep Bubble;
            Bubble.Kind = TStep::Circle;
            Bubble.Pen.Width = 3;
            Bubble.Brush.Color = BubbleColors[Code & 7];
            const int Left = 20 * Column + 3 + 10 * (RowIndex % 2);
            const int Top = 16 * RowIndex + 3;
            Bubble.Points = {{Left, Top}, {Left + 20, Top + 20}};
            Steps.push_back(Bubble);
        }
    TStep Cursor;
    Cursor.Kind = TStep::Line;
    Cursor.Pen.Width = 3;
    const int CellLeft = 20 * CursorColumn + 10 * (CursorRow % 2);
    const int CellTop = 16 * CursorRow;
    const std::array<TPoint, 3> Corners = CursorUp ? std::array<TPoint, 3>{{{13, 10}, {0, 32}, {26, 32}}}
                                                   : std::array<TPoint, 3>{{{10, 10}, {36, 10}, {23, 32}}};
    for (const TPoint& Corner : Corners)
        Cursor.Points.push_back(TPoint{CellLeft + Corner.X, CellTop + Corner.Y});
    Cursor.Points.push_back(Cursor.Points.front());
    Steps.push_back(Cursor);
    return Steps;
}

constexpr std::string_view FullBoard = R"(
    1234567
     7654321
    1357246
     2461357
    3333333
     4444444
    5656565
     7171717
    2222222
)";

constexpr std::string_view SparseBoard = R"(
    1000007
     0200060
    0030500
     0004000
    0000000
     0004000
    0030500
     0200060
    1000007
)";

constexpr std::string_view OneColourBoard = R"(
    6666666
     6666666
    6666666
     6666666
    6666666
     6666666
    6666666
     6666666
    6666666
)";

const std::array<unsigned, 3> Dpis{96, 144, 192};

class BoardFrames : public testing::TestWithParam<unsigned> {};

TEST_P(BoardFrames, MatchGdiInEveryPixelFrameAfterFrame)
{
    // New boards and cursor moves in turn, as keys bring them: corners, edges, both ways up.
    const std::vector<TSteps> Frames{
        BoardFrame(FullBoard, 0, 0, false),    BoardFrame(FullBoard, 5, 7, true),
        BoardFrame(SparseBoard, 0, 1, true),   BoardFrame(SparseBoard, 5, 6, false),
        BoardFrame(OneColourBoard, 2, 3, false), BoardFrame(FullBoard, 4, 0, true),
        BoardFrame(FullBoard, 0, 7, false),    BoardFrame(SparseBoard, 3, 4, true),
    };
    ExpectSamePixels(Frames, BoxWidth, BoxHeight, GetParam());
}

INSTANTIATE_TEST_SUITE_P(AtEachDpi, BoardFrames, testing::ValuesIn(Dpis),
                         [](const testing::TestParamInfo<unsigned>& Info) {
                             return "Dpi" + std::to_string(Info.param);
                         });

// Shapes the board never draws: other pens and brushes, sizes, edges of the surface.
TStep Circle(int X1, int Y1, int X2, int Y2, int PenWidth, TColor PenColor, TColor BrushColor,
             TPenStyle PenStyle = psSolid, TBrushStyle BrushStyle = bsSolid)
{
    TStep Step;
    Step.Kind = TStep::Circle;
    Step.Pen = TPen{PenColor, PenWidth, PenStyle};
    Step.Brush = TBrush{BrushColor, BrushStyle};
    Step.Points = {{X1, Y1}, {X2, Y2}};
    return Step;
}

TStep Line(std::vector<TPoint> Points, int PenWidth, TColor PenColor)
{
    TStep Step;
    Step.Kind = TStep::Line;
    Step.Pen = TPen{PenColor, PenWidth, psSolid};
    Step.Points = std::move(Points);
    return Step;
}

TStep Fill(int Left, int Top, int Right, int Bottom, TColor Color)
{
    TStep Step;
    Step.Brush.Color = Color;
    Step.Points = {{Left, Top}, {Right, Bottom}};
    return Step;
}

struct TShapeCase {
    const char* Name;
    TSteps Steps;
};

class OddShapes : public testing::TestWithParam<std::tuple<TShapeCase, unsigned>> {};

TEST_P(OddShapes, MatchGdiInEveryPixel)
{
    const auto& [Case, Dpi] = GetParam();
    // Twice over, so that a shape drawn again is drawn as the first time.
    ExpectSamePixels({Case.Steps, Case.Steps}, 60, 50, Dpi);
}

const TShapeCase ShapeCases[] = {
    {"CirclesWithThinAndWidePens",
     {Circle(2, 2, 22, 22, 1, clBlack, clRed), Circle(20, 3, 41, 25, 2, clNavy, clYellow),
      Circle(30, 10, 55, 45, 5, clMaroon, clLime), Circle(5, 25, 25, 45, 3, clBlack, clBlue)}},
    {"CirclesOverTheSurfaceEdges",
     {Circle(-8, -8, 12, 12, 3, clBlack, clRed), Circle(48, 40, 68, 60, 3, clBlack, clGreen),
      Circle(-5, 30, 15, 50, 3, clBlack, clGray), Circle(50, -3, 70, 17, 3, clBlack, clPurple)}},
    {"CirclesWithClearPenOrBrush",
     {Fill(0, 0, 60, 50, clSilver), Circle(3, 3, 23, 23, 3, clBlack, clRed, psClear),
      Circle(20, 10, 40, 30, 3, clBlue, clRed, psSolid, bsClear), Circle(35, 20, 58, 48, 2, clBlack, clLime)}},
    {"CirclesGivenCornersBackwards",
     {Circle(22, 22, 2, 2, 3, clBlack, clRed), Circle(40, 5, 20, 25, 3, clBlack, clYellow)}},
    {"FlatAndTinyCircles",
     {Circle(5, 5, 30, 9, 3, clBlack, clRed), Circle(40, 5, 41, 6, 3, clBlack, clBlue),
      Circle(10, 20, 10, 40, 1, clBlack, clGreen), Circle(30, 30, 35, 31, 1, clRed, clLime)}},
    {"CursorsEverywhereAndOverTheEdges",
     {Line({{10, 10}, {36, 10}, {23, 32}, {10, 10}}, 3, clBlack),
      Line({{-5, 20}, {21, 20}, {8, 42}, {-5, 20}}, 3, clBlack),
      Line({{43, 30}, {30, 52}, {56, 52}, {43, 30}}, 3, clBlack),
      Line({{50, 5}, {70, 5}, {60, 25}}, 2, clRed)}},
    {"OpenAndLongLines",
     {Line({{1, 1}, {58, 48}}, 1, clBlack), Line({{5, 45}, {30, 2}, {55, 45}}, 4, clBlue),
      Line({{2, 25}, {58, 25}, {58, 26}}, 3, clGreen)}},
    {"FillsOverlappingAndOutside",
     {Fill(-10, -10, 30, 20, clRed), Fill(20, 10, 80, 70, clBlue), Fill(10, 40, 5, 45, clGreen),
      Fill(15, 15, 25, 25, clYellow)}},
};

INSTANTIATE_TEST_SUITE_P(AtEachDpi, OddShapes, testing::Combine(testing::ValuesIn(ShapeCases), testing::ValuesIn(Dpis)),
                         [](const testing::TestParamInfo<std::tuple<TShapeCase, unsigned>>& Info) {
                             return std::string(std::get<0>(Info.param).Name) + "Dpi"
                                    + std::to_string(std::get<1>(Info.param));
                         });

// A bitmap drawn on the paint box's surface, whole or partly outside, is BitBlt's copy.
class BitmapCopies : public testing::TestWithParam<unsigned> {};

// A picture drawn by Steps and copied once onto a screen of its size at the given DPI; the
// screen records what each later copy tells it changed.
struct TCopiedPicture {
    TCopiedPicture(int Width, int Height, unsigned Dpi, const TSteps& Steps)
    {
        Picture.SetWidth(Width);
        Picture.SetHeight(Height);
        DrawWithCanvas(*Picture.Canvas, Steps);
        Screen.Reallocate(Width, Height, Dpi, clBtnFace);
        Screen.Changed = [this](const RECT& Area) { Told.push_back(Area); };
        Canvas.Draw(0, 0, &Picture);
        Told.clear();
    }

    TBitmap Picture;
    TCanvasSurface Screen;
    std::vector<RECT> Told;
    TCanvas Canvas{Screen};
};

TEST_P(BitmapCopies, MatchBitBlt)
{
    const unsigned Dpi = GetParam();
    const TBitmapDpiScope AtDpi(Dpi);
    TBitmap Picture;
    Picture.SetWidth(40);
    Picture.SetHeight(30);
    DrawWithCanvas(*Picture.Canvas, {Fill(0, 0, 40, 30, clYellow), Circle(3, 3, 25, 25, 3, clBlack, clRed),
                                     Line({{0, 29}, {39, 0}}, 2, clBlue)});
    TCanvasSurface Screen;
    Screen.Reallocate(60, 50, Dpi, clBtnFace);
    TCanvas Canvas(Screen);
    TReferenceImage Reference(Screen.RealWidth(), Screen.RealHeight());
    const HBRUSH Face = CreateSolidBrush(clBtnFace);
    const RECT All{0, 0, Reference.Width, Reference.Height};
    FillRect(Reference.Context, &All, Face);
    DeleteObject(Face);
    TCanvasSurface& Source = TFramework::Surface(Picture);
    const HDC From = Source.DrawingContext(nullptr, nullptr);
    for (const TPoint At : {TPoint{0, 0}, TPoint{35, 30}, TPoint{-10, -5}}) {
        Canvas.Draw(At.X, At.Y, &Picture);
        BitBlt(Reference.Context, Scaled(At.X, Dpi), Scaled(At.Y, Dpi), Source.RealWidth(), Source.RealHeight(), From,
               0, 0, SRCCOPY);
        EXPECT_EQ(Differences(Screen.Pixels(), Reference.Pixels(), Reference.Width, Reference.Height), "")
            << "drawn at " << At.X << ", " << At.Y;
    }
}

// The copy tells the paint box only where the pixels changed, so a cursor key repaints that
// alone; a copy that changes nothing is told whole, so that every frame reaches the screen.
TEST_P(BitmapCopies, TellOnlyWhereThePixelsChanged)
{
    const unsigned Dpi = GetParam();
    const TBitmapDpiScope AtDpi(Dpi);
    TCopiedPicture Copied(60, 50, Dpi, {Fill(0, 0, 60, 50, clWhite), Circle(3, 3, 25, 25, 3, clBlack, clRed)});
    std::vector<RECT>& Told = Copied.Told;

    DrawWithCanvas(*Copied.Picture.Canvas, {Fill(40, 30, 48, 36, clBlue)});
    Copied.Canvas.Draw(0, 0, &Copied.Picture);
    ASSERT_EQ(Told.size(), 1u);
    const RECT& Area = Told.front();
    // The blue patch, and at most the logical pixel each side that rounding may add.
    EXPECT_TRUE(Area.left <= 40 && Area.top <= 30 && Area.right >= 48 && Area.bottom >= 36)
        << Area.left << "," << Area.top << " - " << Area.right << "," << Area.bottom;
    EXPECT_TRUE(Area.left >= 38 && Area.top >= 28 && Area.right <= 50 && Area.bottom <= 38)
        << Area.left << "," << Area.top << " - " << Area.right << "," << Area.bottom;

    Told.clear();
    Copied.Canvas.Draw(0, 0, &Copied.Picture);
    ASSERT_EQ(Told.size(), 1u);
    EXPECT_TRUE(Told.front().left == 0 && Told.front().top == 0 && Told.front().right == 60
                && Told.front().bottom == 50);
}

// A change of one pixel is copied and told wherever it lies in its row: at either end, and
// where the blocks that rows are compared in meet.
TEST_P(BitmapCopies, CopyAndTellOnePixelChangedAnywhereInARow)
{
    const unsigned Dpi = GetParam();
    const TBitmapDpiScope AtDpi(Dpi);
    for (const int Column : {0, 7, 15, 16, 17, 31, 47, 48, 59}) {
        TCopiedPicture Copied(60, 4, Dpi, {Fill(0, 0, 60, 4, clWhite)});
        DrawWithCanvas(*Copied.Picture.Canvas, {Fill(Column, 2, Column + 1, 3, clBlue)});
        Copied.Canvas.Draw(0, 0, &Copied.Picture);
        const TCanvasSurface& Source = TFramework::Surface(Copied.Picture);
        EXPECT_EQ(Differences(Copied.Screen.Pixels(), Source.Pixels(), Source.RealWidth(), Source.RealHeight()), "")
            << "column " << Column;
        ASSERT_EQ(Copied.Told.size(), 1u) << "column " << Column;
        const RECT& Area = Copied.Told.front();
        EXPECT_TRUE(Area.left <= Column && Area.right >= Column + 1 && Area.left >= Column - 1
                    && Area.right <= Column + 2)
            << "column " << Column << ": told " << Area.left << " - " << Area.right;
    }
}

INSTANTIATE_TEST_SUITE_P(AtEachDpi, BitmapCopies, testing::ValuesIn(Dpis),
                         [](const testing::TestParamInfo<unsigned>& Info) {
                             return "Dpi" + std::to_string(Info.param);
                         });

} // namespace
