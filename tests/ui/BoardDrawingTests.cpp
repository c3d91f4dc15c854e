// Frames read back pixel by pixel, from the off-screen bitmap in logical pixels and from the
// window in real ones: the field, the bubbles, the cursor and the copy to the window, at the
// screen's pixel ratio.
#include <QBackingStore>
#include <QPaintEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "System.h"
#include "WindowTestSupport.h"

namespace {

constexpr int FieldWidth = 156;
constexpr int FieldHeight = 155;

class BoardDrawing : public ShownFormTest {
protected:
    void SetUp() override
    {
        ShownFormTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(Form->Window()->devicePixelRatioF(), ExpectedPixelRatio())
            << "the screen does not have the pixel ratio this run asked for";
    }

    TColor At(int X, int Y) { return Form->Buffer->Canvas->Pixel(X, Y); }

    // The window's own real pixels where the board shows, as big as the bitmap: read from
    // its backing store, from the real pixel Qt gives the paint box's corner.
    QImage WindowBoard()
    {
        QWidget* Window = Form->Window();
        QBackingStore* Store = Window->backingStore();
        const auto* Pixels = Store ? dynamic_cast<const QImage*>(Store->paintDevice()) : nullptr;
        if (!Pixels)
            return QImage();
        const QPointF Corner =
            QPointF(TFramework::Widget(*Form->GlintorbBox).mapTo(Window, QPoint(0, 0))) * ExpectedPixelRatio();
        const QRect Board(QPoint(qRound(Corner.x()), qRound(Corner.y())), Form->BufferImage().size());
        return Pixels->copy(Board & Pixels->rect());
    }

    void StartWith(int (*Code)(int, int), int X, int Y, bool Up)
    {
        Form->FillBoard(Code);
        Form->Started = true;
        Form->PlaceCursor(X, Y, Up);
        Form->DrawBoard();
    }
};

int CellCentreX(int Column, int Row) { return 20 * Column + 13 + 10 * (Row % 2); }
int CellCentreY(int Row) { return 16 * Row + 13; }

TEST_F(BoardDrawing, TheBufferHasTheFieldsSizeInRealPixelsOfTheScreen)
{
    const double Ratio = ExpectedPixelRatio();
    EXPECT_EQ(Form->Buffer->Width(), FieldWidth);
    EXPECT_EQ(Form->Buffer->Height(), FieldHeight);
    const QImage Image = Form->BufferImage();
    EXPECT_EQ(Image.width(), static_cast<int>(std::ceil(FieldWidth * Ratio)));
    EXPECT_EQ(Image.height(), static_cast<int>(std::ceil(FieldHeight * Ratio)));
}

TEST_F(BoardDrawing, NothingIsDrawnBeforeTheFirstNewGameNotEvenByKeys)
{
    for (const Qt::Key Key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_X, Qt::Key_Y, Qt::Key_A})
        QTest::keyClick(Form->Window(), Key);
    const QImage Screen = Form->Screen();
    ASSERT_FALSE(Screen.isNull());
    int Drawn = 0;
    for (int Y = 0; Y < Screen.height(); ++Y)
        for (int X = 0; X < Screen.width(); ++X)
            Drawn += ColorAt(Screen, X, Y) != Form->Color();
    EXPECT_EQ(Drawn, 0) << "pixels other than the window's background " << Rgb(Form->Color());
}

TEST_F(BoardDrawing, EachColourCodeShowsItsColourAtTheCentresOfItsCells)
{
    // Every code 0..7 in several places; the cursor sits at the bottom right.
    StartWith([](int Column, int Row) { return (Column + 3 * Row) % 8; }, 5, 7, false);
    const std::pair<int, int> UnderCursor[] = {{5, 7}, {6, 7}, {6, 8}};
    for (int Column = 0; Column < 7; ++Column)
        for (int Row = 0; Row < 9; ++Row) {
            if (std::find(std::begin(UnderCursor), std::end(UnderCursor), std::pair{Column, Row})
                != std::end(UnderCursor))
                continue;
            const int Code = Form->Board[Column][Row].Color;
            SCOPED_TRACE("cell " + std::to_string(Column) + ", " + std::to_string(Row) + ", code " +
                         std::to_string(Code));
            EXPECT_EQ(Rgb(At(CellCentreX(Column, Row), CellCentreY(Row))), Rgb(ExpectedColor(Code)));
        }
}

TEST_F(BoardDrawing, AFrameStartsFromAWhiteFieldAndKeepsNothingOfTheLastOne)
{
    StartWith(StablePattern, 2, 4, false);
    Form->FillBoard([](int, int) { return 0; });
    Form->DrawBoard();
    // Only the cursor may show: pointing down at (2, 4) its corners span x 50..76, y 74..96,
    // and its pen with the mitred corners reaches a few pixels beyond.
    int NotWhite = 0;
    for (int Y = 0; Y < FieldHeight; ++Y)
        for (int X = 0; X < FieldWidth; ++X) {
            const bool NearCursor = X >= 45 && X <= 81 && Y >= 70 && Y <= 101;
            if (!NearCursor && At(X, Y) != clWhite)
                ++NotWhite;
        }
    EXPECT_EQ(NotWhite, 0);
}

TEST_F(BoardDrawing, AnEmptyCellShowsTheWhiteFieldWithNoOutline)
{
    StartWith(StablePattern, 0, 0, false);
    // A gap at (3, 4) with its six neighbours, as in the middle of a cascade.
    const std::pair<int, int> Gap[] = {{3, 4}, {2, 4}, {4, 4}, {2, 3}, {3, 3}, {2, 5}, {3, 5}};
    for (const auto& [Column, Row] : Gap)
        Form->Board[Column][Row].Color = 0;
    Form->DrawBoard();
    // The box of (3, 4)'s circle, outline included, is white all over.
    int NotWhite = 0;
    for (int Y = 67 - 1; Y <= 87 + 1; ++Y)
        for (int X = 63 - 1; X <= 83 + 1; ++X)
            NotWhite += At(X, Y) != clWhite;
    EXPECT_EQ(NotWhite, 0);
}

TEST_F(BoardDrawing, OutlinesAreThreePixelsOfBlackAndTheOutermostStayInsideTheField)
{
    StartWith(StablePattern, 2, 3, false);
    struct Probe {
        const char* Where;
        int X;
        int Y;
        bool Dark;
    };
    const Probe Probes[] = {
        {"left of (0, 0), outer half of the pen", 2, 13, true},
        {"left of (0, 0), inner half of the pen", 3, 13, true},
        {"left of (0, 0), beyond the pen", 0, 13, false},
        {"top of (0, 0)", 13, 3, true},
        {"above (0, 0)", 13, 0, false},
        {"bottom of (0, 8), the lowest circle", 13, 151, true},
        {"below (0, 8)", 13, 154, false},
        {"right of (6, 7), the rightmost circle", 153, 125, true},
        {"right of (6, 7), beyond the pen", 155, 125, false},
    };
    for (const Probe& Point : Probes) {
        SCOPED_TRACE(Point.Where);
        const TColor Color = At(Point.X, Point.Y);
        if (Point.Dark)
            EXPECT_TRUE(IsDark(Color)) << Rgb(Color);
        else
            EXPECT_EQ(Rgb(Color), Rgb(clWhite));
    }
}

TEST_F(BoardDrawing, TheWindowShowsTheBitmapAsDrawn)
{
    StartWith(StablePattern, 2, 4, true);
    EXPECT_EQ(Form->Screen(), Form->BufferImage());
}

// Where the window's board differs from the bitmap, as text; empty where it does not.
std::string WindowAgainstBitmap(const QImage& Window, const QImage& Bitmap)
{
    // The window may end inside the bitmap's last real row or column, which only part covers.
    if (Window.isNull() || Bitmap.width() - Window.width() > 1 || Bitmap.height() - Window.height() > 1)
        return "the window's board is " + std::to_string(Window.width()) + " x " + std::to_string(Window.height());
    int Differ = 0;
    QPoint First;
    for (int Y = 0; Y < Window.height(); ++Y)
        for (int X = 0; X < Window.width(); ++X)
            if (ColorAt(Window, X, Y) != ColorAt(Bitmap, X, Y) && Differ++ == 0)
                First = QPoint(X, Y);
    if (Differ == 0)
        return "";
    return std::to_string(Differ) + " real pixels differ, the first at " + std::to_string(First.x()) + ", "
           + std::to_string(First.y()) + ": window " + Rgb(ColorAt(Window, First.x(), First.y())) + ", bitmap "
           + Rgb(ColorAt(Bitmap, First.x(), First.y()));
}

TEST_F(BoardDrawing, TheWindowHoldsTheBitmapPixelForPixel)
{
    StartWith(StablePattern, 2, 4, true);
    Form->Update();
    EXPECT_EQ(WindowAgainstBitmap(WindowBoard(), Form->BufferImage()), "");
}

// The window repaints only where a frame differs from the one before it: what it shows must
// still be each new frame whole, through moves, turns and cells that change, empty and fill.
TEST_F(BoardDrawing, TheWindowHoldsEachFrameOfAGameAsDrawn)
{
    StartWith(StablePattern, 2, 4, true);
    Form->Update();
    const std::vector<std::pair<const char*, std::function<void()>>> Steps = {
        {"the cursor moves right", [&] { Form->PlaceCursor(3, 4, true); }},
        {"the cursor turns down", [&] { Form->PlaceCursor(3, 4, false); }},
        {"the cursor moves to a corner", [&] { Form->PlaceCursor(0, 0, false); }},
        {"one cell changes colour", [&] { Form->Board[4][5].Color = Form->Board[4][5].Color % 7 + 1; }},
        {"a column empties", [&] { for (int Row = 0; Row <= 8; ++Row) Form->Board[5][Row].Color = 0; }},
        {"the column fills again", [&] { Form->FillBoard(StablePattern); }},
        {"nothing changes", [] {}},
        {"the whole board empties", [&] { Form->FillBoard([](int, int) { return 0; }); }},
    };
    for (const auto& [What, Change] : Steps) {
        Change();
        Form->DrawBoard();
        Form->Update();
        EXPECT_EQ(WindowAgainstBitmap(WindowBoard(), Form->BufferImage()), "") << "after " << What;
    }
}

// Records the regions the paint box's paint events cover.
class PaintRegions : public QObject {
public:
    std::vector<QRegion> Regions;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint)
            Regions.push_back(static_cast<QPaintEvent*>(Event)->region());
        return QObject::eventFilter(Watched, Event);
    }
};

TEST_F(BoardDrawing, ACursorMoveRepaintsTheCursorsTwoPlacesAloneAndAFrameLikeTheLastRepaintsWhole)
{
    StartWith(StablePattern, 2, 4, true);
    Form->Update();
    QWidget& Box = TFramework::Widget(*Form->GlintorbBox);
    PaintRegions Painted;
    Box.installEventFilter(&Painted);

    Form->PlaceCursor(4, 6, true);
    Form->DrawBoard();
    Form->Update();
    ASSERT_EQ(Painted.Regions.size(), 1u);
    const QRegion Moved = Painted.Regions.back();
    // Pointing up on an even row, the cursor's corners are (13, 10), (0, 32) and (26, 32)
    // from (20 X, 16 Y): both places are repainted, and the far corners of the board are not.
    EXPECT_TRUE(Moved.contains(QPoint(20 * 2 + 13, 16 * 4 + 25)));
    EXPECT_TRUE(Moved.contains(QPoint(20 * 4 + 13, 16 * 6 + 25)));
    EXPECT_FALSE(Moved.intersects(QRect(0, 0, 30, 30)));
    EXPECT_FALSE(Moved.intersects(QRect(FieldWidth - 30, FieldHeight - 30, 30, 30)));

    Form->DrawBoard();
    Form->Update();
    ASSERT_EQ(Painted.Regions.size(), 2u);
    EXPECT_EQ(Painted.Regions.back(), QRegion(Box.rect()));
    Box.removeEventFilter(&Painted);
}

// What a crisp frame is made of: the board's colours (the white field, the bubbles'), the
// black pen, and black blended with one of the colours along the pen's antialiased edges.
constexpr int BlendTolerance = 2; // per channel, for the rounding of 8-bit blends

bool Close(TColor A, TColor B)
{
    return std::abs(GetRValue(A) - GetRValue(B)) <= BlendTolerance
           && std::abs(GetGValue(A) - GetGValue(B)) <= BlendTolerance
           && std::abs(GetBValue(A) - GetBValue(B)) <= BlendTolerance;
}

const std::vector<TColor>& BoardColours()
{
    static const std::vector<TColor> Colours = [] {
        std::vector<TColor> List{clWhite};
        for (int Code = 1; Code <= 7; ++Code)
            List.push_back(ExpectedColor(Code));
        return List;
    }();
    return Colours;
}

bool IsBoardColour(TColor Color)
{
    return std::any_of(BoardColours().begin(), BoardColours().end(), [&](TColor Entry) { return Close(Color, Entry); });
}

bool IsPure(TColor Color) { return Close(Color, clBlack) || IsBoardColour(Color); }

// Black blended with Colour: the same fraction of it in every channel.
bool BlackBlendedWith(TColor Blend, TColor Colour)
{
    const int Brightest = std::max({GetRValue(Colour), GetGValue(Colour), GetBValue(Colour)});
    const int Fraction = std::max({GetRValue(Blend), GetGValue(Blend), GetBValue(Blend)});
    const auto Scaled = [&](int Channel) { return (Channel * Fraction + Brightest / 2) / Brightest; };
    return Close(Blend, RGB(Scaled(GetRValue(Colour)), Scaled(GetGValue(Colour)), Scaled(GetBValue(Colour))));
}

// A blend right between two pure pixels: an edge between black and a colour, or a sliver
// thinner than a pixel (of colour between two black lines, or of black at a corner's tip).
bool EdgeBetween(TColor Blend, TColor One, TColor Other)
{
    const bool OneBlack = Close(One, clBlack);
    const bool OtherBlack = Close(Other, clBlack);
    if (OneBlack && OtherBlack)
        return std::any_of(BoardColours().begin(), BoardColours().end(),
                           [&](TColor Colour) { return BlackBlendedWith(Blend, Colour); });
    if (OneBlack || OtherBlack)
        return BlackBlendedWith(Blend, OneBlack ? Other : One);
    return Close(One, Other) && BlackBlendedWith(Blend, One);
}

// The tips of the field's wedges between touching bubbles: where the outer edges of two
// outlines cross, outside every other bubble. Both edges meet in the pixels there.
std::vector<QPointF> FieldWedgeTips()
{
    constexpr double OuterRadius = 10 + 1.5; // the circle and the outer half of its pen
    std::vector<QPointF> Centres;
    for (int Column = 0; Column < 7; ++Column)
        for (int Row = 0; Row < 9; ++Row)
            Centres.emplace_back(CellCentreX(Column, Row), CellCentreY(Row));
    const auto Inside = [&](QPointF Point) {
        return std::any_of(Centres.begin(), Centres.end(), [&](QPointF Centre) {
            return std::hypot(Point.x() - Centre.x(), Point.y() - Centre.y()) < OuterRadius - 0.01;
        });
    };
    std::vector<QPointF> Tips;
    for (std::size_t One = 0; One < Centres.size(); ++One)
        for (std::size_t Other = One + 1; Other < Centres.size(); ++Other) {
            const QPointF Between = Centres[Other] - Centres[One];
            const double Distance = std::hypot(Between.x(), Between.y());
            if (Distance >= 2 * OuterRadius)
                continue;
            const QPointF Middle = (Centres[One] + Centres[Other]) / 2;
            const double Height = std::sqrt(OuterRadius * OuterRadius - Distance * Distance / 4);
            const QPointF Across = QPointF(-Between.y(), Between.x()) / Distance * Height;
            for (const QPointF Tip : {Middle + Across, Middle - Across})
                if (!Inside(Tip))
                    Tips.push_back(Tip);
        }
    return Tips;
}

// Crisp: every real pixel the window shows of the board is pure, or a blend one pixel wide
// between pure pixels on either side of it along a row, a column or a diagonal. A copy that
// scaled or smoothed widens the edges into ramps of blends with no pure pixel on one side,
// and blurs colours into each other. Left out are the few places where two edges meet in one
// pixel: the wedges' tips, and the cursor's corners and crossings (the cursor tests look at it).
TEST_F(BoardDrawing, EveryWindowPixelIsABoardColourOrAnOutlinesEdge)
{
    StartWith(StablePattern, 2, 4, false);
    Form->Update();
    const QImage Window = WindowBoard();
    ASSERT_FALSE(Window.isNull());
    const double Ratio = ExpectedPixelRatio();
    const std::vector<QPointF> WedgeTips = FieldWedgeTips();
    // Pointing down at (2, 4), the cursor spans x 50..76, y 74..96; its mitred corners reach 3 beyond.
    const QRectF Cursor(QPointF(46, 70), QPointF(80, 100));
    const auto WhereEdgesMeet = [&](QPointF Logical) {
        return Cursor.contains(Logical) || std::any_of(WedgeTips.begin(), WedgeTips.end(), [&](QPointF Tip) {
                   return std::hypot(Logical.x() - Tip.x(), Logical.y() - Tip.y()) < 1.5;
               });
    };
    const QPoint Axes[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    int Blurred = 0;
    QPoint First;
    for (int Y = 0; Y < Window.height(); ++Y)
        for (int X = 0; X < Window.width(); ++X) {
            const QPoint Here(X, Y);
            const TColor Color = ColorAt(Window, X, Y);
            if (IsPure(Color) || WhereEdgesMeet(QPointF(X + 0.5, Y + 0.5) / Ratio))
                continue;
            const bool Edge = std::any_of(std::begin(Axes), std::end(Axes), [&](QPoint Axis) {
                const QPoint Before = Here - Axis;
                const QPoint After = Here + Axis;
                if (!Window.rect().contains(Before) || !Window.rect().contains(After))
                    return false;
                const TColor One = ColorAt(Window, Before.x(), Before.y());
                const TColor Other = ColorAt(Window, After.x(), After.y());
                return IsPure(One) && IsPure(Other) && EdgeBetween(Color, One, Other);
            });
            if (!Edge && Blurred++ == 0)
                First = Here;
        }
    EXPECT_EQ(Blurred, 0) << "real pixels neither pure nor a line's edge; the first at " << First.x() << ", "
                          << First.y() << ": " << Rgb(ColorAt(Window, First.x(), First.y()));
}

// After a frame the paint box holds the bitmap's pixels without a copy of them; drawing on
// either afterwards changes that one alone, whether it covers part of it or the whole.
struct DrawnAfterAFrame {
    const char* Name;
    bool OnTheBitmap; // or on the paint box
    TRect Area;
};

void PrintTo(const DrawnAfterAFrame& Case, std::ostream* Out) { *Out << Case.Name; }

class DrawingAfterAFrame : public BoardDrawing, public ::testing::WithParamInterface<DrawnAfterAFrame> {};

TEST_P(DrawingAfterAFrame, ChangesOnlyWhatIsDrawnOn)
{
    const DrawnAfterAFrame& Case = GetParam();
    StartWith(StablePattern, 2, 4, false);
    const auto Drawn = [&] { return Case.OnTheBitmap ? Form->BufferImage() : Form->Screen(); };
    const auto Other = [&] { return Case.OnTheBitmap ? Form->Screen() : Form->BufferImage(); };
    // Only the other one is read before: reading ends the painting on what is read, and the
    // game's own frames do not.
    const QImage Before = Other().copy();
    TCanvas* Canvas = Case.OnTheBitmap ? Form->Buffer->Canvas : Form->GlintorbBox->Canvas;
    Canvas->Brush->Color = clNavy;
    Canvas->FillRect(Case.Area);
    EXPECT_NE(Drawn(), Before);
    EXPECT_EQ(Other(), Before);
}

const DrawnAfterAFrame DrawnAfterAFrameCases[] = {
    {"PartOfTheBitmap", true, {10, 10, 40, 30}},
    {"TheWholeBitmap", true, {0, 0, FieldWidth, FieldHeight}},
    {"PartOfThePaintBox", false, {10, 10, 40, 30}},
    {"TheWholePaintBox", false, {0, 0, FieldWidth, FieldHeight}},
};

INSTANTIATE_TEST_SUITE_P(Targets, DrawingAfterAFrame, ::testing::ValuesIn(DrawnAfterAFrameCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(BoardDrawing, UncoveringTheWindowRepaintsTheBoardFromTheGameStateWithANewBuffer)
{
    StartWith(StablePattern, 2, 4, false);
    const TBitmap* Former = Form->Buffer.get();
    const std::string Board = Form->Picture();
    RandSeed = 42;

    Form->Window()->hide();
    Form->Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Window()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->Buffer.get() != Former; })) << "no new buffer";

    EXPECT_NE(RandSeed, 42u) << "the paint did not reseed the generator";
    EXPECT_EQ(Form->Picture(), Board);
    EXPECT_EQ(Rgb(At(CellCentreX(4, 6), CellCentreY(6))), Rgb(ExpectedColor(StablePattern(4, 6))));
    EXPECT_EQ(Form->Screen(), Form->BufferImage());
}

// The cursor in each orientation on each row parity: its corners as offsets from
// (20 CursorX, 16 CursorY), and the three cells it covers, corner by corner.
struct CursorCase {
    const char* Name;
    int X;
    int Y;
    bool Up;
    QPoint Corners[3];
    std::pair<int, int> Cells[3];
};

// Failures name the case, not its bytes.
void PrintTo(const CursorCase& Case, std::ostream* Out) { *Out << Case.Name; }

class CursorDrawing : public BoardDrawing, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorDrawing, IsAClosedBlackTriangleOverItsThreeBubbles)
{
    const CursorCase& Case = GetParam();
    StartWith(StablePattern, Case.X, Case.Y, Case.Up);
    const QPointF Origin(20 * Case.X, 16 * Case.Y);
    QPointF Corner[3];
    for (int Index = 0; Index < 3; ++Index)
        Corner[Index] = Origin + Case.Corners[Index];
    const QPointF Centroid = (Corner[0] + Corner[1] + Corner[2]) / 3;

    for (int Index = 0; Index < 3; ++Index) {
        const QPointF From = Corner[Index];
        const QPointF To = Corner[(Index + 1) % 3]; // the last edge closes the triangle
        for (const double Along : {0.25, 0.5, 0.75}) {
            const QPointF Point = From + (To - From) * Along;
            SCOPED_TRACE("edge " + std::to_string(Index + 1) + " at " + std::to_string(Along));
            const TColor Color = At(static_cast<int>(Point.x()), static_cast<int>(Point.y()));
            EXPECT_TRUE(IsDark(Color)) << Rgb(Color);
        }
        // Inside, halfway from the corner to the middle, the bubble under that corner shows.
        const QPointF Inside = From + (Centroid - From) * 0.5;
        const auto [Column, Row] = Case.Cells[Index];
        SCOPED_TRACE("inside near corner " + std::to_string(Index + 1));
        EXPECT_EQ(Rgb(At(static_cast<int>(Inside.x()), static_cast<int>(Inside.y()))),
                  Rgb(ExpectedColor(StablePattern(Column, Row))));
    }
}

const CursorCase CursorCases[] = {
    {"DownOnAnEvenRow", 2, 4, false, {{10, 10}, {36, 10}, {23, 32}}, {{2, 4}, {3, 4}, {2, 5}}},
    {"DownOnAnOddRow", 2, 3, false, {{20, 10}, {46, 10}, {33, 32}}, {{2, 3}, {3, 3}, {3, 4}}},
    {"UpOnAnEvenRow", 2, 4, true, {{13, 10}, {0, 32}, {26, 32}}, {{2, 4}, {1, 5}, {2, 5}}},
    {"UpOnAnOddRow", 2, 3, true, {{23, 10}, {10, 32}, {36, 32}}, {{2, 3}, {2, 4}, {3, 4}}},
};

INSTANTIATE_TEST_SUITE_P(Orientations, CursorDrawing, ::testing::ValuesIn(CursorCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
