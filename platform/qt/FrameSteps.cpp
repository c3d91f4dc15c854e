// Fills and sprite copies written straight into 32-bit images, row by row: a board's frame
// is 63 bubbles whose insides are opaque, so most of a sprite is plain copying and only its
// antialiased rim needs blending.
#include "FrameSteps.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Each 8-bit channel of Pixel times Alpha / 255, rounded as Qt's raster blends round it
// (the product, plus its own high byte, plus a half, over 256), two channels at a time.
inline std::uint32_t ScaleChannels(std::uint32_t Pixel, std::uint32_t Alpha)
{
    std::uint32_t RedBlue = (Pixel & 0x00ff00ffu) * Alpha;
    RedBlue = ((RedBlue + ((RedBlue >> 8) & 0x00ff00ffu) + 0x00800080u) >> 8) & 0x00ff00ffu;
    std::uint32_t AlphaGreen = ((Pixel >> 8) & 0x00ff00ffu) * Alpha;
    AlphaGreen = (AlphaGreen + ((AlphaGreen >> 8) & 0x00ff00ffu) + 0x00800080u) & 0xff00ff00u;
    return AlphaGreen | RedBlue;
}

// A premultiplied source pixel over a destination one.
inline std::uint32_t Over(std::uint32_t Source, std::uint32_t Destination)
{
    return Source + ScaleChannels(Destination, 255 - (Source >> 24));
}

// The target's pixels, read once: each scanLine() call of a QImage checks for sharing again.
struct TPixels {
    uchar* Bits;
    qsizetype Stride;
    std::uint32_t* Row(int Y) const { return reinterpret_cast<std::uint32_t*>(Bits + Y * Stride); }
};

void Fill(const TPixels& Target, const QRect& Area, QRgb Color)
{
    const std::uint32_t Opaque = Color | 0xff000000u;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        std::fill_n(Target.Row(Y) + Area.left(), Area.width(), Opaque);
}

void Blit(const TPixels& Target, QPoint Corner, const QRect& Clip, const TSpriteImage& Sprite)
{
    const QRect Placed(Corner, Sprite.Image.size());
    if (!Placed.intersects(Clip))
        return;
    const uchar* SourceBits = Sprite.Image.constBits();
    const qsizetype SourceStride = Sprite.Image.bytesPerLine();
    for (const TSpriteImage::TSpan& Span : Sprite.Spans) {
        const int Y = Corner.y() + Span.Row;
        if (Y < Clip.top() || Y > Clip.bottom())
            continue;
        const int First = std::max(Corner.x() + Span.Left, Clip.left());
        const int Last = std::min(Corner.x() + Span.Left + Span.Length - 1, Clip.right());
        if (First > Last)
            continue;
        std::uint32_t* Destination = Target.Row(Y) + First;
        const auto* Source = reinterpret_cast<const std::uint32_t*>(SourceBits + Span.Row * SourceStride)
                             + (First - Corner.x());
        const int Count = Last - First + 1;
        if (Span.Opaque) {
            std::memcpy(Destination, Source, static_cast<std::size_t>(Count) * sizeof *Source);
        } else {
            for (int Index = 0; Index < Count; ++Index)
                Destination[Index] = Over(Source[Index], Destination[Index]);
        }
    }
}

} // namespace

TSpriteImage::TSpriteImage(QImage Premultiplied) : Image(std::move(Premultiplied))
{
    // Opaque: alpha 255, which Qt copies; left out: the all-zero pixel, which Qt skips.
    // Everything else is blended.
    enum class TKind { Clear, Opaque, Blended };
    const auto KindOf = [](std::uint32_t Pixel) {
        return Pixel >= 0xff000000u ? TKind::Opaque : Pixel == 0 ? TKind::Clear : TKind::Blended;
    };
    for (int Y = 0; Y < Image.height(); ++Y) {
        const auto* Row = reinterpret_cast<const std::uint32_t*>(Image.constScanLine(Y));
        int X = 0;
        while (X < Image.width()) {
            const TKind Kind = KindOf(Row[X]);
            int End = X + 1;
            while (End < Image.width() && KindOf(Row[End]) == Kind)
                ++End;
            if (Kind != TKind::Clear)
                Spans.push_back(TSpan{Y, X, End - X, Kind == TKind::Opaque});
            X = End;
        }
    }
}

bool CanPaintSteps(const QImage& Target)
{
    return (Target.format() == QImage::Format_RGB32 || Target.format() == QImage::Format_ARGB32_Premultiplied)
           && Target.isDetached();
}

void PaintSteps(QImage& Target, QPoint Corner, const QRect& Clip, std::span<const TFrameStep> Steps)
{
    const QRect Bounds = Clip & Target.rect();
    if (Bounds.isEmpty())
        return;
    const TPixels Pixels{Target.bits(), Target.bytesPerLine()};
    for (const TFrameStep& Step : Steps) {
        const QRect Area = Step.Area.translated(Corner);
        if (Step.Sprite)
            Blit(Pixels, Area.topLeft(), Bounds, *Step.Sprite);
        else if (const QRect Filled = Area & Bounds; !Filled.isEmpty())
            Fill(Pixels, Filled, Step.Color);
    }
}
