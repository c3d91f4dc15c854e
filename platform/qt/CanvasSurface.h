// The Qt side of a canvas: its picture in real pixels, kept as the steps that drew it since
// something last covered it whole (a frame, until someone reads its pixels or draws what
// steps cannot hold), or else as an image with one painter kept open across operations.
// Only the platform and the tests that read pixels back include this.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>

#include <functional>
#include <memory>
#include <vector>

#include "BitmapResolution.h"
#include "FrameSteps.h"
#include "Graphics.h"
#include "PaintComparison.h"

class TCanvasSurface {
public:
    TCanvasSurface() = default;
    ~TCanvasSurface() { EndPainting(); }

    // The real pixels, at an image ratio of 1: Qt copies them as they are, never through
    // its scaling path. PixelRatio says how many there are per logical pixel. Steps kept
    // till now are drawn into the image first.
    const QImage& Image();
    bool IsEmpty() const { return RealSize.isEmpty(); }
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

    // Takes Source's picture as its own, with no copy, when they are the same size and
    // ratio (false, and nothing done, otherwise). It stays shared until either is drawn on.
    // Changed gets the real pixels that may now differ from before: where both pictures
    // are steps, only where their steps differ; otherwise all of them.
    bool ShowWithoutCopy(TCanvasSurface& Source, QRegion& Changed);
    // A fill or a sprite, in real pixels: kept as a step, or drawn into the image at once.
    void Add(const TFrameStep& Step);
    // Draws the picture straight into the image Painter paints on, its corner on the
    // image's pixel Corner, where that image is one the steps can write and the picture is
    // kept as steps; false, and nothing done, otherwise (the caller copies Image()).
    bool ShowStraightOn(QPainter& Painter, QPoint Corner);

    // The open painter, with pen and brush as given, drawing in logical pixels or, for
    // fills and copies placed pixel for pixel, in real ones; nullptr while the image is empty.
    enum class TUnits { Logical, Real };
    QPainter* PainterFor(const TPen* Pen, const TBrush* Brush, TUnits Units = TUnits::Logical);
    void EndPainting();

    // Told after every change, with the logical rectangle that changed. The paint box
    // uses it to schedule its repaint.
    std::function<void(const QRect&)> Changed;

private:
    void DrawStepsIntoImage();

    QImage Pixels;
    // The steps since the picture was last covered whole, shared with the surfaces it was
    // shown on; none while Pixels hold the picture.
    std::shared_ptr<std::vector<TFrameStep>> Steps;
    QSize RealSize;
    qreal PixelRatioValue = 1;
    int LogicalWidth = 0;
    int LogicalHeight = 0;
    std::unique_ptr<QPainter> Painter;
    // What the painter holds now, so an unchanged pen or brush costs nothing.
    TAppliedPaint Applied;
    TUnits AppliedUnits = TUnits::Real;
};

// Real pixels per logical pixel for bitmaps sized from now on: those of the window the game
// paints on. During a paint box's paint event, its own window's; otherwise the main form's.
qreal BitmapPixelRatio();

// Held by a paint box through its paint event, so bitmaps made there match its window.
class TBitmapRatioScope : public TBitmapResolution<qreal>::TPaintScope {
public:
    explicit TBitmapRatioScope(qreal Ratio);
};

QColor ToQColor(TColor Color);
TColor FromQColor(QColor Color);
