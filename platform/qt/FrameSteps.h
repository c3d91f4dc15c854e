// A frame kept as the steps that draw it, in real pixels: fills and prepared shapes. Kept so,
// a frame can be drawn straight into the window's own image when it is shown, instead of into
// an image of its own first and then copied across.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

#include <memory>
#include <span>

#include "ShapeSpans.h"

// One step: a fill of Area with Color, or the shape with its corner at Area's.
struct TFrameStep {
    QRect Area;
    QRgb Color = 0;
    std::shared_ptr<const TShapeSpans> Shape;
};

// Whether the steps can be drawn straight into Target's memory: 32 bits a pixel, opaque or
// premultiplied, as the images they are otherwise drawn into, and held by no one else.
bool CanPaintStepsInto(const QImage& Target);

// Where the pictures two lists of steps draw may differ, in their real pixels: outside it
// every pixel is drawn by the same steps in the same order in both. Empty when the lists
// are the same.
QRegion StepsDifference(std::span<const TFrameStep> Before, std::span<const TFrameStep> After);

// Draws the steps into Target, their origin on its pixel Corner, writing only inside Clip:
// the pixels Qt's painter would leave for the same fills and source-over copies.
void PaintStepsInto(QImage& Target, QPoint Corner, const QRect& Clip, std::span<const TFrameStep> Steps);
