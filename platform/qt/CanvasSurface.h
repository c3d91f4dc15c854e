// The Qt side of a canvas: the image it draws on, in real pixels, and one painter kept open
// across operations, so a frame of many shapes pays for painter set-up once. Only the
// platform and the tests that read pixels back include this.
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

    // The real pixels, at an image ratio of 1: Qt copies them as they are, never through
    // its scaling path. PixelRatio says how many there are per logical pixel.
    const QImage& Image() const { return Pixels; }
    qreal PixelRatio() const { return PixelRatioValue; }
    // Logical size, in the coordinates the canvas draws in.
    int Width() const { return LogicalWidth; }
    int Height() const { return LogicalHeight; }

    // New pixels of the given logical size, at Ratio real pixels per logical one, all Fill.
    void Reallocate(int Width, int Height, qreal Ratio, QColor Fill);

    // The real pixel a logical point falls on, and the real pixels a logical rectangle
    // (right and bottom edges excluded) covers.
    QPoint RealPoint(int X, int Y) const;
    QRect RealRect(int Left, int Top, int Right, int Bottom) const;

    // Takes Source's pixels as its own, with no copy, when they are the same size and
    // ratio (false, and nothing done, otherwise). They stay shared until either is drawn on.
    bool ShowWithoutCopy(TCanvasSurface& Source);
    // Before a change that covers every pixel: pixels of its own if they are shared,
    // without copying what they hold.
    void PrepareToCoverAll();

    // The open painter, with pen and brush as given, drawing in logical pixels or, for
    // fills and copies placed pixel for pixel, in real ones; nullptr while the image is empty.
    enum class TUnits { Logical, Real };
    QPainter* PainterFor(const TPen* Pen, const TBrush* Brush, TUnits Units = TUnits::Logical);
    void EndPainting();

    // Told after every change, with the logical rectangle that changed. The paint box
    // uses it to schedule its repaint.
    std::function<void(const QRect&)> Changed;

private:
    QImage Pixels;
    // Pixels a surface this one was shown on has let go of, kept for the next frame.
    QImage Spare;
    qreal PixelRatioValue = 1;
    int LogicalWidth = 0;
    int LogicalHeight = 0;
    std::unique_ptr<QPainter> Painter;
    // What the painter holds now, so an unchanged pen or brush costs nothing.
    TPen AppliedPen;
    TBrush AppliedBrush;
    bool PenApplied = false;
    bool BrushApplied = false;
    TUnits AppliedUnits = TUnits::Real;
};

// Real pixels per logical pixel for bitmaps sized from now on: those of the window the game
// paints on. During a paint box's paint event, its own window's; otherwise the main form's.
qreal BitmapPixelRatio();

// Held by a paint box through its paint event, so bitmaps made there match its window.
class TBitmapRatioScope {
public:
    explicit TBitmapRatioScope(qreal Ratio);
    ~TBitmapRatioScope();
    TBitmapRatioScope(const TBitmapRatioScope&) = delete;
    TBitmapRatioScope& operator=(const TBitmapRatioScope&) = delete;

private:
    qreal Former;
};

QColor ToQColor(TColor Color);
TColor FromQColor(QColor Color);
