// A prepared shape's rows as runs of one opaque colour and pixels to blend, and their
// drawing into 32-bit pixels with the arithmetic of Qt's own source-over blend.
#include "ShapeSpans.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Runs of one opaque colour shorter than this stay among the pixels blended: a span of its
// own costs more than the few pixels it saves.
constexpr int ShortestRun = 8;

// Pixels to blend go in groups of this many, as the blend takes them.
constexpr int BlendGroup = 4;

// Each byte of X times A / 255, rounded as Qt rounds it.
inline std::uint32_t MultiplyBytes(std::uint32_t X, std::uint32_t A)
{
    std::uint32_t RedBlue = (X & 0xff00ff) * A;
    RedBlue = ((RedBlue + ((RedBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    std::uint32_t AlphaGreen = ((X >> 8) & 0xff00ff) * A;
    AlphaGreen = (AlphaGreen + ((AlphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return AlphaGreen | RedBlue;
}

// A premultiplied pixel over another. An opaque one replaces it with no branch: the product
// with 255 - 255 is zero.
inline std::uint32_t Over(std::uint32_t Source, std::uint32_t Destination)
{
    return Source + MultiplyBytes(Destination, 255 - (Source >> 24));
}

// Four pixels a store, the last store ending at Last over the ones before: no tail pixel by
// pixel, as runs of one colour are at least four long unless a clip cuts them.
void FillPixels(std::uint32_t* First, std::uint32_t* Last, std::uint32_t Color)
{
#ifdef __SSE2__
    if (Last - First >= 4) {
        const __m128i Four = _mm_set1_epi32(static_cast<int>(Color));
        for (; Last - First > 4; First += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(First), Four);
        // The last four end at Last, overlapping the ones before if need be.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Last - 4), Four);
        return;
    }
#endif
    std::fill(First, Last, Color);
}

void BlendPixels(std::uint32_t* First, std::uint32_t* Last, const QRgb* Source)
{
#ifdef __SSE2__
    // Four pixels at a time, in 16-bit lanes: the same products and rounding as one by one.
    const __m128i LowBytes = _mm_set1_epi32(0x00ff00ff);
    const __m128i Half = _mm_set1_epi16(0x80);
    const __m128i Opaque = _mm_set1_epi32(255);
    for (; Last - First >= 4; First += 4, Source += 4) {
        const __m128i Top = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Source));
        const __m128i Under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(First));
        __m128i Inverse = _mm_sub_epi32(Opaque, _mm_srli_epi32(Top, 24));
        Inverse = _mm_or_si128(Inverse, _mm_slli_epi32(Inverse, 16));
        __m128i RedBlue = _mm_mullo_epi16(_mm_and_si128(Under, LowBytes), Inverse);
        __m128i AlphaGreen = _mm_mullo_epi16(_mm_srli_epi16(Under, 8), Inverse);
        RedBlue = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(RedBlue, _mm_srli_epi16(RedBlue, 8)), Half), 8);
        AlphaGreen = _mm_andnot_si128(LowBytes, _mm_add_epi16(_mm_add_epi16(AlphaGreen, _mm_srli_epi16(AlphaGreen, 8)), Half));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(First), _mm_add_epi32(Top, _mm_or_si128(RedBlue, AlphaGreen)));
    }
#endif
    for (; First != Last; ++First)
        *First = Over(*Source++, *First);
}

} // namespace

TShapeSpans::TShapeSpans(const QImage& Image) : Extent(Image.size())
{
    const QImage Source = Image.format() == QImage::Format_ARGB32_Premultiplied
                              ? Image
                              : Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int Width = Extent.width();
    RowStarts.reserve(Extent.height() + 1);
    for (int Y = 0; Y < Extent.height(); ++Y) {
        RowStarts.push_back(static_cast<std::uint32_t>(Spans.size()));
        const auto* Row = reinterpret_cast<const QRgb*>(Source.constScanLine(Y));
        // How many pixels from X on are the one opaque colour of X's.
        const auto RunAt = [&](int X) {
            if (Row[X] < 0xff000000u)
                return 0;
            int End = X + 1;
            while (End < Width && Row[End] == Row[X])
                ++End;
            return End - X;
        };
        int X = 0;
        while (X < Width) {
            if (Row[X] == 0) { // clear: nothing to draw
                ++X;
                continue;
            }
            if (const int Run = RunAt(X); Run >= ShortestRun) {
                Spans.push_back(TSpan{Y, X, -Run, Row[X]});
                X += Run;
                continue;
            }
            // Pixels to blend, in whole groups of a few (clear and opaque ones blend to
            // what they should too), up to a clear pixel or a long run of one colour.
            const int First = X;
            const auto Start = static_cast<std::uint32_t>(Pixels.size());
            do {
                const int End = std::min(X + BlendGroup, Width);
                Pixels.insert(Pixels.end(), Row + X, Row + End);
                X = End;
            } while (X < Width && Row[X] != 0 && RunAt(X) < ShortestRun);
            Spans.push_back(TSpan{Y, First, X - First, Start});
        }
    }
    RowStarts.push_back(static_cast<std::uint32_t>(Spans.size()));
    RowStarts.shrink_to_fit();
    Spans.shrink_to_fit();
    Pixels.shrink_to_fit();
}

std::size_t TShapeSpans::Bytes() const
{
    return sizeof(*this) + RowStarts.capacity() * sizeof(std::uint32_t) + Spans.capacity() * sizeof(TSpan)
           + Pixels.capacity() * sizeof(QRgb);
}

void TShapeSpans::DrawInto(uchar* Bits, qsizetype Stride, QPoint Corner, const QRect& Clip) const
{
    const int FirstRow = std::max(0, Clip.top() - Corner.y());
    const int EndRow = std::min(Extent.height(), Clip.bottom() + 1 - Corner.y());
    if (FirstRow >= EndRow)
        return;
    const int ClipLeft = Clip.left() - Corner.x(); // in the shape's columns
    const int ClipRight = Clip.right() + 1 - Corner.x();
    const bool Whole = ClipLeft <= 0 && ClipRight >= Extent.width();
    const TSpan* Span = Spans.data() + RowStarts[FirstRow];
    const TSpan* const End = Spans.data() + RowStarts[EndRow];
    uchar* const Origin = Bits + qsizetype(Corner.y()) * Stride + qsizetype(Corner.x()) * qsizetype(sizeof(QRgb));
    for (; Span != End; ++Span) {
        const bool Solid = Span->Length < 0;
        int Left = Span->Left;
        int Right = Left + (Solid ? -Span->Length : Span->Length);
        if (!Whole) {
            Left = std::max(Left, ClipLeft);
            Right = std::min(Right, ClipRight);
            if (Left >= Right)
                continue;
        }
        auto* Row = reinterpret_cast<std::uint32_t*>(Origin + qsizetype(Span->Row) * Stride);
        std::uint32_t* First = Row + Left;
        std::uint32_t* const Last = Row + Right;
        if (Solid)
            FillPixels(First, Last, Span->Value);
        else
            BlendPixels(First, Last, Pixels.data() + Span->Value + (Left - Span->Left));
    }
}
