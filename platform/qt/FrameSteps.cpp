// Fills and prepared shapes drawn into a rectangle of a 32-bit image, such as the window's
// own: the fills as Qt fills with an opaque colour, the shapes from their spans. No painter
// is opened for it. (Drawing a band of rows at a time, to keep it in the cache for every
// step, measured no faster.)
#include "FrameSteps.h"

#include <algorithm>

#include "FrameDifference.h"

namespace {

void Fill(uchar* Bits, qsizetype Stride, const QRect& Area, QRgb Color)
{
    // Qt fills with the colour made opaque, in either format.
    const QRgb Opaque = Color | 0xff000000u;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y) {
        auto* Row = reinterpret_cast<QRgb*>(Bits + qsizetype(Y) * Stride);
        std::fill(Row + Area.left(), Row + Area.right() + 1, Opaque);
    }
}

bool SameStep(const TFrameStep& One, const TFrameStep& Other)
{
    // Prepared shapes are kept and handed out again, so the same shape is the same object.
    return One.Area == Other.Area && One.Color == Other.Color && One.Shape == Other.Shape;
}

} // namespace

QRegion StepsDifference(std::span<const TFrameStep> Before, std::span<const TFrameStep> After)
{
    QRegion Difference;
    ForEachDifferingStep(Before, After, SameStep, [&Difference](const TFrameStep& Step) { Difference += Step.Area; });
    return Difference;
}

bool CanPaintStepsInto(const QImage& Target)
{
    return (Target.format() == QImage::Format_RGB32 || Target.format() == QImage::Format_ARGB32_Premultiplied)
           && Target.isDetached();
}

void PaintStepsInto(QImage& Target, QPoint Corner, const QRect& Clip, std::span<const TFrameStep> Steps)
{
    const QRect Area = Clip & Target.rect();
    if (Area.isEmpty())
        return;
    uchar* const Bits = Target.bits();
    const qsizetype Stride = Target.bytesPerLine();
    for (const TFrameStep& Step : Steps) {
        const QRect Placed = Step.Area.translated(Corner);
        if (!Placed.intersects(Area))
            continue;
        if (Step.Shape)
            Step.Shape->DrawInto(Bits, Stride, Placed.topLeft(), Area);
        else
            Fill(Bits, Stride, Placed & Area, Step.Color);
    }
}
