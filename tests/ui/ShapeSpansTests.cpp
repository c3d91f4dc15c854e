// A prepared shape drawn from the spans of its rows against Qt drawing its whole image the
// usual way: the same pixels, to the bit, over any background and through any clip.
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "ShapeSpans.h"

namespace {

// Renders a shape once, then puts it on two copies of the same noise: one through QPainter's
// drawImage under a clip, the other through TShapeSpans::DrawInto, which writes straight into the
// image's memory. The two must be equal for 2 pixel formats, 3 clips and 4 corners, 24
// combinations for each shape. A second test compares the memory the spans hold with that of the
// image they came from.
struct TShapeCase {
    const char* Name;
    double Ratio;
    int PenWidth;   // logical
    QRgb PenColor;
    QRgb FillColor; // 0: outline only
    bool Triangle;  // a closed polyline instead of a circle
};

std::ostream& operator<<(std::ostream& Stream, const TShapeCase& Case) { return Stream << Case.Name; }

// Rendered as the canvas renders its prepared shapes: antialiased, at the ratio, on clear pixels.
QImage RenderShape(const TShapeCase& Case)
{
    // The circle with a pen of 3 ends at 23 logical units, which is pixel 25 of 26 at ratio 1 once
    // the offset of 2 is added. A larger shape or pen needs a larger side, or it is cut off.
    // Fractions are dropped: ratio 1.5 gives 39 pixels.
    const int Side = static_cast<int>(26 * Case.Ratio);
    QImage Image(Side, Side, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    QPainter Painter(&Image);
    Painter.setRenderHint(QPainter::Antialiasing);
    // The offset of 2 is in pixels and is not scaled, while the pen width is: 3 at ratio 3 draws 9
    // pixels wide.
    Painter.setWorldTransform(QTransform(Case.Ratio, 0, 0, Case.Ratio, 2, 2));
    QPen Pen{QColor(Case.PenColor)};
    Pen.setWidth(Case.PenWidth);
    Pen.setJoinStyle(Qt::MiterJoin);
    Painter.setPen(Pen);
    if (Case.Triangle) {
        Painter.setBrush(Qt::NoBrush);
        Painter.drawPolyline(QPolygonF({{10, 2}, {20, 19}, {1, 19}, {10, 2}}));
    } else {
        Painter.setBrush(Case.FillColor ? QBrush(QColor(Case.FillColor)) : QBrush(Qt::NoBrush));
        Painter.drawEllipse(QRectF(1.5, 1.5, 20, 20));
    }
    return Image;
}

// Noise, so every blend meets other pixels underneath; half transparent where the format allows.
QImage Background(QImage::Format Format, unsigned Seed)
{
    QImage Image(97, 83, Format);
    // A fixed seed gives the same noise in each run, so a failing combination can be repeated.
    std::mt19937 Random(Seed);
    for (int Y = 0; Y < Image.height(); ++Y) {
        // Both formats used here take 32 bits a pixel, which is what allows a row to be written as
        // QRgb values.
        auto* Row = reinterpret_cast<QRgb*>(Image.scanLine(Y));
        for (int X = 0; X < Image.width(); ++X) {
            const QRgb Color = Random() | 0xff000000u;
            if (Format == QImage::Format_ARGB32_Premultiplied && X % 3 == 0) {
                const int Alpha = static_cast<int>(Random() % 256);
                // The format requires colour channels no greater than the alpha, so the random
                // colour is multiplied by its alpha before it is stored.
                Row[X] = qPremultiply(qRgba(qRed(Color), qGreen(Color), qBlue(Color), Alpha));
            } else {
                Row[X] = Color;
            }
        }
    }
    return Image;
}

class ShapeSpansDrawing : public testing::TestWithParam<TShapeCase> {};

TEST_P(ShapeSpansDrawing, LeavesThePixelsQtsCopyOfTheWholeImageLeaves)
{
    const QImage Shape = RenderShape(GetParam());
    const TShapeSpans Spans(Shape);
    ASSERT_EQ(Spans.Size(), Shape.size());
    const QRect Clips[] = {QRect(0, 0, 97, 83), QRect(13, 9, 31, 40), QRect(40, 0, 57, 83)};
    // Two corners start outside the image, on the left and above. From (20, 20) a shape of 78
    // pixels, the side at ratio 3, reaches 98 and so passes the right and bottom edges of the 97
    // by 83 image. Some pairs do not meet at all, such as corner (60, -11) with the clip that ends
    // at column 43; there the background must stay untouched.
    const QPoint Corners[] = {QPoint(5, 7), QPoint(-9, 30), QPoint(60, -11), QPoint(20, 20)};
    unsigned Seed = 1;
    for (const QImage::Format Format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        for (const QRect& Clip : Clips)
            for (const QPoint& Corner : Corners) {
                QImage Expected = Background(Format, Seed++);
                QImage Drawn = Expected.copy();
                {
                    // The inner block ends the painter, so its drawing is complete before the
                    // images are compared.
                    QPainter Painter(&Expected);
                    Painter.setClipRect(Clip);
                    Painter.drawImage(Corner, Shape);
                }
                // DrawInto gets a bare pointer and a row length, not the image's size, so the clip
                // passed to it must lie within the image.
                Spans.DrawInto(Drawn.bits(), Drawn.bytesPerLine(), Corner, Clip & Drawn.rect());
                ASSERT_EQ(Drawn, Expected) << "format " << Format << ", clip " << Clip.x() << "," << Clip.y() << " "
                                           << Clip.width() << "x" << Clip.height() << ", corner " << Corner.x()
                                           << "," << Corner.y();
            }
}

TEST_P(ShapeSpansDrawing, HoldsLessThanTheWholeImage)
{
    const QImage Shape = RenderShape(GetParam());
    // The bound is strict and tightest for small shapes: at ratio 1 the image takes 26 x 26 x 4 =
    // 2704 bytes.
    EXPECT_LT(TShapeSpans(Shape).Bytes(), static_cast<std::size_t>(Shape.sizeInBytes()));
}

// The three cases with fill 0 leave the inside clear, so a row can cross the outline, a gap and
// the outline again. The filled ones have one unbroken stretch in each row.
const TShapeCase ShapeCases[] = {
    {"BubbleAtRatio1", 1, 3, 0xff000000, 0xffff0000, false},
    {"BubbleAtRatio1_5", 1.5, 3, 0xff000000, 0xff00ff00, false},
    {"BubbleAtRatio2", 2, 3, 0xff000000, 0xff0000ff, false},
    {"BubbleAtRatio3", 3, 3, 0xff000000, 0xffffff00, false},
    {"GreyBubbleWithAThinColouredPen", 3, 1, 0xff8040c0, 0xff808080, false},
    {"OutlineOnly", 2, 2, 0xff206080, 0, false},
    {"CursorTriangle", 3, 3, 0xff000000, 0, true},
    {"CursorTriangleAtRatio1_5", 1.5, 3, 0xff000000, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeSpansDrawing, testing::ValuesIn(ShapeCases),
                         [](const testing::TestParamInfo<TShapeCase>& Info) { return std::string(Info.param.Name); });

} // namespace
