// A prepared shape kept as the spans of its rows rather than as a whole image: a bubble's
// inside and the middle of its outline are runs of one opaque colour, filled; only the
// pixels between them (antialiased edges, where two colours meet) are kept one by one, and
// blended as Qt blends an image. Half the memory of the image at 3 x, and no pixel blended
// where a fill does.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

class TShapeSpans {
public:
    // From a premultiplied 32-bit image, such as Qt renders a shape into.
    explicit TShapeSpans(const QImage& Image);

    QSize Size() const { return Extent; }
    // The memory the spans hold, for the benchmarks' account.
    std::size_t Bytes() const;

    // Draws the shape with its corner on the pixel Corner of 32-bit pixels (opaque or
    // premultiplied) starting at Bits, Stride bytes a row, writing only inside Clip: the
    // very pixels Qt's source-over copy of the image would leave there.
    void DrawInto(uchar* Bits, qsizetype Stride, QPoint Corner, const QRect& Clip) const;

private:
    // A run of one opaque colour (Value), or pixels to blend (from Pixels[Value] on).
    struct TSpan {
        std::int32_t Row;
        std::int32_t Left;
        std::int32_t Length; // negative for a run of one colour, -Length pixels long
        std::uint32_t Value;
    };

    QSize Extent;
    std::vector<std::uint32_t> RowStarts; // each row's first span; one more at the end
    std::vector<TSpan> Spans;
    std::vector<QRgb> Pixels;
};
