// The page side of a canvas: a canvas of the page's scripts, off-screen for a bitmap or on
// the page for a paint box, held by its number. Only the back end and its tests include this.
#pragma once

#include "Graphics.h"

class TCanvasSurface {
public:
    enum class TPlace { OffScreen, OnScreen };
    explicit TCanvasSurface(TPlace Place = TPlace::OffScreen);
    ~TCanvasSurface();
    TCanvasSurface(const TCanvasSurface&) = delete;
    TCanvasSurface& operator=(const TCanvasSurface&) = delete;

    int Handle() const { return Canvas; }
    // Logical size, in the coordinates the canvas draws in, and real pixels per logical one.
    int Width() const { return LogicalWidth; }
    int Height() const { return LogicalHeight; }
    double PixelRatio() const { return Ratio; }

    // New pixels of the given logical size at Ratio real pixels per logical one, all Fill.
    void Reallocate(int Width, int Height, double NewRatio, TColor Fill);
    // A canvas on the page was given new device pixels (which clears it).
    void Resized(int Width, int Height, double NewRatio);

private:
    int Canvas;
    int LogicalWidth = 0;
    int LogicalHeight = 0;
    double Ratio = 1;
};

// Real pixels per logical pixel for bitmaps sized from now on: those of the page's screen.
double BitmapPixelRatio();
void SetBitmapPixelRatio(double Ratio);
