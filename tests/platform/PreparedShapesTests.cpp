// The prepared shapes every back end keeps: a shape that draws like one prepared before is
// handed out again, wherever it is placed; any other is prepared anew; and past their bound,
// or at another resolution, all are let go.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "PreparedShapes.h"

namespace {

// A shape as a canvas asks for it.
struct TShape {
    TShapeKind Kind;
    std::vector<TPoint> Points;
    TPoint Anchor;
    TPen Pen;
    TBrush Brush;
};

// Prepares each shape as the number of preparations so far, and keeps what it was given.
struct TPreparing {
    int Count = 0;
    TShapeKey Last;
    auto Prepare()
    {
        return [this](const TShapeKey& Key) {
            Last = Key;
            return ++Count;
        };
    }
};

int Find(TPreparedShapes<int>& Shapes, TPreparing& Preparing, const TShape& Shape)
{
    return Shapes.Find(Shape.Kind, Shape.Points, Shape.Anchor, Shape.Pen, Shape.Brush, Preparing.Prepare());
}

const TPen RedPen{clRed, 2, psSolid};
const TBrush WhiteBrush{clWhite, bsSolid};
const TShape Bubble{TShapeKind::Ellipse, {{14, 14}}, {}, RedPen, WhiteBrush};
const TShape Cursor{TShapeKind::Polyline, {{10, 20}, {20, 0}, {30, 20}, {10, 20}}, {10, 0}, RedPen, WhiteBrush};

struct TSecondShapeCase {
    const char* Name;
    TShape First;
    TShape Second;
    bool PreparedAgain;
};

void PrintTo(const TSecondShapeCase& Case, std::ostream* Out) { *Out << Case.Name; }

TShape With(TShape Shape, TPen Pen) { Shape.Pen = Pen; return Shape; }
TShape With(TShape Shape, TBrush Brush) { Shape.Brush = Brush; return Shape; }
TShape Moved(TShape Shape, int X, int Y)
{
    for (TPoint& Point : Shape.Points)
        Point = TPoint{Point.X + X, Point.Y + Y};
    Shape.Anchor = TPoint{Shape.Anchor.X + X, Shape.Anchor.Y + Y};
    return Shape;
}

class SecondShape : public testing::TestWithParam<TSecondShapeCase> {};

TEST_P(SecondShape, IsPreparedAgainOnlyWhenItDrawsOtherwise)
{
    const TSecondShapeCase& Case = GetParam();
    TPreparedShapes<int> Shapes(8);
    TPreparing Preparing;
    const int First = Find(Shapes, Preparing, Case.First);
    const int Second = Find(Shapes, Preparing, Case.Second);
    EXPECT_EQ(Second != First, Case.PreparedAgain);
    EXPECT_EQ(Preparing.Count, Case.PreparedAgain ? 2 : 1);
    EXPECT_EQ(Shapes.Count(), Case.PreparedAgain ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SecondShape,
    testing::Values(
        TSecondShapeCase{"TheSameBubble", Bubble, Bubble, false},
        TSecondShapeCase{"TheSameCursorElsewhere", Cursor, Moved(Cursor, 25, 40), false},
        TSecondShapeCase{"ABubbleOfOtherSize", Bubble, TShape{TShapeKind::Ellipse, {{14, 15}}, {}, RedPen, WhiteBrush},
                         true},
        TSecondShapeCase{"ABubbleOfOtherBrush", Bubble, With(Bubble, TBrush{clBlue, bsSolid}), true},
        TSecondShapeCase{"ABubbleOfOtherPenWidth", Bubble, With(Bubble, TPen{clRed, 3, psSolid}), true},
        TSecondShapeCase{"ABubbleOfAnotherClearBrush", With(Bubble, TBrush{clBlue, bsClear}),
                         With(Bubble, TBrush{clLime, bsClear}), false},
        TSecondShapeCase{"ABubbleOfAnotherClearPen", With(Bubble, TPen{clBlue, 1, psClear}),
                         With(Bubble, TPen{clLime, 4, psClear}), false},
        TSecondShapeCase{"ACursorOfOtherBrush", Cursor, With(Cursor, TBrush{clBlue, bsSolid}), false},
        TSecondShapeCase{"ACursorOfOtherColour", Cursor, With(Cursor, TPen{clBlue, 2, psSolid}), true},
        TSecondShapeCase{"ACursorWithACornerMoved",
                         Cursor, TShape{TShapeKind::Polyline, {{10, 20}, {21, 0}, {30, 20}, {10, 20}}, {10, 0}, RedPen,
                                        WhiteBrush},
                         true},
        TSecondShapeCase{"APolylineThroughABubblesBox",
                         TShape{TShapeKind::Ellipse, {{14, 14}}, {}, RedPen, WhiteBrush},
                         TShape{TShapeKind::Polyline, {{14, 14}}, {}, RedPen, WhiteBrush}, true}),
    [](const testing::TestParamInfo<TSecondShapeCase>& Info) { return Info.param.Name; });

TEST(PreparedShapes, AreGivenTheirPointsFromTheirAnchor)
{
    TPreparedShapes<int> Shapes(8);
    TPreparing Preparing;
    Find(Shapes, Preparing, Moved(Cursor, 100, 50));
    ASSERT_EQ(Preparing.Last.Points.size(), 4u);
    EXPECT_EQ(Preparing.Last.Kind, TShapeKind::Polyline);
    EXPECT_EQ(Preparing.Last.Points[0].X, 0);
    EXPECT_EQ(Preparing.Last.Points[0].Y, 20);
    EXPECT_EQ(Preparing.Last.Points[1].X, 10);
    EXPECT_EQ(Preparing.Last.Points[1].Y, 0);
    EXPECT_EQ(Preparing.Last.Pen.Color, clRed);
}

TEST(PreparedShapes, PastTheirBoundAreAllLetGoForTheNext)
{
    TPreparedShapes<int> Shapes(2);
    TPreparing Preparing;
    Find(Shapes, Preparing, Bubble);
    Find(Shapes, Preparing, Cursor);
    EXPECT_EQ(Find(Shapes, Preparing, Bubble), 1); // still kept at the bound
    EXPECT_EQ(Find(Shapes, Preparing, With(Bubble, TBrush{clBlue, bsSolid})), 3);
    EXPECT_EQ(Shapes.Count(), 1u);
    EXPECT_EQ(Find(Shapes, Preparing, Bubble), 4);
}

TEST(PreparedShapes, AtAnotherResolutionAreAllLetGo)
{
    TPreparedShapes<int> Shapes(8);
    TPreparing Preparing;
    Shapes.UseResolution(1.5);
    Find(Shapes, Preparing, Bubble);
    Shapes.UseResolution(1.5);
    EXPECT_EQ(Find(Shapes, Preparing, Bubble), 1);
    Shapes.UseResolution(2);
    EXPECT_EQ(Shapes.Count(), 0u);
    EXPECT_EQ(Find(Shapes, Preparing, Bubble), 2);
}

} // namespace
