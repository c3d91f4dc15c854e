// Fills and sprite copies drawn into a rectangle of a 32-bit image, such as the window's own.
// Qt's raster painter does the work: its blend already skips a sprite's opaque and clear
// pixels several at a time, which measured faster than copying the opaque spans apart.
#include "FrameSteps.h"

#include <QColor>
#include <QPainter>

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
    // The rectangle as an image of its own, at ratio 1 and with no offset: the painter's
    // copies and fills land on whole pixels, and nothing outside the rectangle is touched.
    const qsizetype Stride = Target.bytesPerLine();
    uchar* First = Target.bits() + Area.top() * Stride + Area.left() * qsizetype(sizeof(QRgb));
    QImage View(First, Area.width(), Area.height(), Stride, Target.format());
    QPainter Painter(&View);
    // As on the frame's own image: the fills are of whole pixels either way.
    Painter.setRenderHint(QPainter::Antialiasing);
    const QPoint Origin = Corner - Area.topLeft();
    for (const TFrameStep& Step : Steps) {
        if (Step.Sprite)
            Painter.drawImage(Step.Area.topLeft() + Origin, *Step.Sprite);
        else
            Painter.fillRect(Step.Area.translated(Origin), QColor(Step.Color));
    }
}
