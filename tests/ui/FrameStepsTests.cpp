// The difference between two frames kept as steps: repainting only there, over the frame
// before, leaves the very pixels of the new frame drawn whole; and it stays where the
// frames differ, so an unchanged part of a frame is not repainted.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "FrameSteps.h"

namespace {

// A small round shape, antialiased, on clear pixels: its edge pixels blend with what is under.
std::shared_ptr<const TShapeSpans> Disc(QColor Color)
{
    QImage Image(12, 12, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    QPainter Painter(&Image);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(QPen(Qt::black, 2));
    Painter.setBrush(Color);
    Painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    Painter.end();
    return std::make_shared<const TShapeSpans>(Image);
}

const std::shared_ptr<const TShapeSpans> RedDisc = Disc(Qt::red);
const std::shared_ptr<const TShapeSpans> BlueDisc = Disc(Qt::blue);

constexpr QRgb White = 0xffffffff;
const QRect Field(0, 0, 48, 32);

TFrameStep Fill(const QRect& Area, QRgb Color) { return TFrameStep{Area, Color, nullptr}; }
TFrameStep Shape(int X, int Y, const std::shared_ptr<const TShapeSpans>& Spans)
{
    return TFrameStep{QRect(QPoint(X, Y), Spans->Size()), 0, Spans};
}

// A field with a row of discs whose edges overlap, as a board's bubbles do.
std::vector<TFrameStep> Row()
{
    return {Fill(Field, White), Shape(2, 4, RedDisc), Shape(12, 4, RedDisc), Shape(22, 4, BlueDisc),
            Shape(32, 4, RedDisc)};
}

struct TFramePair {
    const char* Name;
    std::vector<TFrameStep> Before;
    std::vector<TFrameStep> After;
    QRect Untouched; // a part both frames draw alike, which the difference must leave out
};

void PrintTo(const TFramePair& Pair, std::ostream* Out) { *Out << Pair.Name; }

QImage Painted(const std::vector<TFrameStep>& Steps)
{
    QImage Image(Field.size(), QImage::Format_RGB32);
    Image.fill(0xff123456); // neither frame's colour: any pixel the steps leave shows
    PaintStepsInto(Image, QPoint(), Image.rect(), Steps);
    return Image;
}

std::vector<TFramePair> Pairs()
{
    std::vector<TFramePair> Result;
    {
        auto After = Row();
        After[3] = Shape(22, 4, RedDisc); // a disc changes colour between its neighbours
        Result.push_back({"OneShapeChanges", Row(), After, QRect(40, 0, 8, 32)});
    }
    {
        auto After = Row();
        After.push_back(Shape(13, 14, BlueDisc)); // a shape drawn last over two others, as a cursor
        auto Before = Row();
        Before.push_back(Shape(27, 14, BlueDisc));
        Result.push_back({"TheLastShapeMoves", Before, After, QRect(0, 0, 10, 32)});
    }
    {
        auto After = Row();
        After.erase(After.begin() + 2); // an emptied cell draws nothing
        Result.push_back({"AShapeGoes", Row(), After, QRect(44, 0, 4, 32)});
    }
    {
        auto After = Row();
        After.insert(After.begin() + 1, Shape(5, 18, BlueDisc));
        Result.push_back({"AShapeComesUnderTheOthers", Row(), After, QRect(30, 0, 18, 16)});
    }
    {
        auto After = Row();
        After[0] = Fill(Field, 0xffc0c0c0); // the field under everything
        Result.push_back({"TheFieldChanges", Row(), After, QRect()});
    }
    Result.push_back({"NothingChanges", Row(), Row(), Field});
    return Result;
}

class FrameDifference : public testing::TestWithParam<TFramePair> {};

TEST_P(FrameDifference, RepaintedThereOverTheFrameBeforeGivesTheNewFrame)
{
    const TFramePair& Pair = GetParam();
    const QRegion Difference = StepsDifference(Pair.Before, Pair.After);
    QImage Repainted = Painted(Pair.Before);
    for (const QRect& Part : Difference)
        PaintStepsInto(Repainted, QPoint(), Part, Pair.After);
    const QImage Expected = Painted(Pair.After);
    for (int Y = 0; Y < Field.height(); ++Y)
        for (int X = 0; X < Field.width(); ++X)
            ASSERT_EQ(Repainted.pixel(X, Y), Expected.pixel(X, Y)) << "at " << X << ", " << Y;
}

TEST_P(FrameDifference, LeavesOutWhatBothFramesDrawAlike)
{
    const TFramePair& Pair = GetParam();
    const QRegion Difference = StepsDifference(Pair.Before, Pair.After);
    EXPECT_FALSE(Difference.intersects(Pair.Untouched));
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameDifference, testing::ValuesIn(Pairs()),
                         [](const testing::TestParamInfo<TFramePair>& Info) { return std::string(Info.param.Name); });

} // namespace
