// Frames read back from the off-screen bitmap pixel by pixel, in logical pixels: the
// field, the bubbles, the cursor and the copy to the window, at the screen's pixel ratio.
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>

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
