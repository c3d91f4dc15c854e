// The Qt side of a canvas: the image it draws on and one painter kept open across
// operations, so a frame of many shapes pays for painter set-up once. Only the platform
// and the tests that read pixels back include this.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <functional>
#include <memory>

#include "Graphics.h"

class TCanvasSurface {
public:
    TCanvasSurface() = default;
    ~TCanvasSurface() { EndPainting(); }

    const QImage& Image() const { return Pixels; }
    // Logical size, in the coordinates the canvas draws in.
    int Width() const { return LogicalWidth; }
    int Height() const { return LogicalHeight; }

    // New pixels of the given logical size, at Ratio real pixels per logical one, all Fill.
    void Reallocate(int Width, int Height, qreal Ratio, QColor Fill);

    // The open painter, with pen and brush as given, drawing in logical pixels or, for
    // copies placed pixel for pixel, in real ones; nullptr while the image is empty.
    enum class TUnits { Logical, Real };
    QPainter* PainterFor(const TPen* Pen, const TBrush* Brush, TUnits Units = TUnits::Logical);
    void EndPainting();

    // Told after every change, with the logical rectangle that changed. The paint box
    // uses it to schedule its repaint.
    std::function<void(const QRect&)> Changed;

private:
    QImage Pixels;
    int LogicalWidth = 0;
    int LogicalHeight = 0;
    std::unique_ptr<QPainter> Painter;
    // What the painter holds now, so an unchanged pen or brush costs nothing.
    TPen AppliedPen;
    TBrush AppliedBrush;
    bool PenApplied = false;
    bool BrushApplied = false;
    TUnits AppliedUnits = TUnits::Logical;
};

// Real pixels per logical pixel for bitmaps created from now on: the screen's ratio,
// unless a test or benchmark has fixed one.
qreal BitmapPixelRatio();
void SetBitmapPixelRatio(qreal Ratio); // 0 returns to the screen's ratio

QColor ToQColor(TColor Color);
TColor FromQColor(QColor Color);
