// The paint box's canvas on the page: sized in device pixels by the page, painted through
// OnPaint whenever the page lost its pixels (a new size or ratio) or the form asks.
#pragma once

#include <functional>
#include <memory>

#include "CanvasSurface.h"

class TPaintBoxWidget {
public:
    using TTap = std::function<void(double X, double Y)>;
    TPaintBoxWidget(std::function<void()> Paint, TTap Tap);
    ~TPaintBoxWidget();
    TPaintBoxWidget(const TPaintBoxWidget&) = delete;
    TPaintBoxWidget& operator=(const TPaintBoxWidget&) = delete;

    TCanvas& Canvas() { return *CanvasObject; }
    TCanvasSurface& Surface() { return Screen; }
    void SetGeometry(int Left, int Top, int Width, int Height);

    // What the canvas shows must be painted again from the game state.
    void Invalidate() { NeedsOnPaint = true; }
    // Runs OnPaint now if the canvas waits for it and has its device pixels.
    void PaintIfNeeded();
    // A tap on the canvas, in logical pixels.
    void Tapped(double X, double Y) { Tap(X, Y); }
    // The page gave the canvas new device pixels, which start blank.
    void Resized(int DeviceWidth, int DeviceHeight, double Ratio);

    // The widget whose canvas this is; nullptr for none.
    static TPaintBoxWidget* Find(int Canvas);
    static void PaintAllPending();

private:
    std::function<void()> Paint;
    TTap Tap;
    TCanvasSurface Screen;
    std::unique_ptr<TCanvas> CanvasObject;
    TRect Bounds; // on the client area, in logical pixels
    bool NeedsOnPaint = true;
    bool HasPixels = false;
    bool InPaint = false;
};
