// The Windows side of a canvas: a DIB section at some DPI, selected into a memory DC of
// its own, with GDI's pen and brush made from the canvas's. Only the back end and tests
// that read pixels back include this.
#pragma once

#include <cstdint>
#include <functional>

#include "BitmapResolution.h"
#include "PaintComparison.h"
#include "WindowsApi.h"

class TCanvasSurface {
public:
    TCanvasSurface() = default;
    ~TCanvasSurface();
    TCanvasSurface(const TCanvasSurface&) = delete;
    TCanvasSurface& operator=(const TCanvasSurface&) = delete;

    // New pixels of the given logical size at Dpi, all Fill.
    void Reallocate(int Width, int Height, unsigned Dpi, TColor Fill);

    // Logical size, in the coordinates the canvas draws in, and the real one.
    int Width() const { return LogicalWidth; }
    int Height() const { return LogicalHeight; }
    int RealWidth() const { return PixelWidth; }
    int RealHeight() const { return PixelHeight; }
    unsigned Dpi() const { return DpiValue; }
    // The real pixel coordinate of a logical one.
    int Real(int Logical) const;

    // The memory DC the pixels are selected into, with Pen and Brush (either may be null)
    // made current; null while the surface is empty.
    HDC DrawingContext(const TPen* Pen, const TBrush* Brush);
    // The pixels, top row first, 0x00RRGGBB each; null while empty. GDI's drawing through
    // the memory DC is flushed first, when the DC was handed out since the last flush.
    const std::uint32_t* Pixels() const;
    // The same, to write to directly.
    std::uint32_t* WritablePixels();

    // Told after every change, with the logical rectangle that changed. The paint box
    // uses it to schedule its repaint.
    std::function<void(const RECT&)> Changed;

private:
    void Release();
    void FlushGdi() const;

    HDC MemoryContext = nullptr;
    HBITMAP Section = nullptr;
    HGDIOBJ FormerBitmap = nullptr;
    void* Bits = nullptr;
    mutable bool GdiMayHaveDrawn = false;
    int LogicalWidth = 0;
    int LogicalHeight = 0;
    int PixelWidth = 0;
    int PixelHeight = 0;
    unsigned DpiValue = 96;
    // GDI's objects for what the canvas last drew with, so an unchanged pen or brush costs
    // nothing.
    HPEN PenObject = nullptr;
    HBRUSH BrushObject = nullptr;
    TAppliedPaint Applied;
};

// The DPI bitmaps sized from now on are made at: that of the window whose paint runs now,
// else the main form's.
unsigned BitmapDpi();

// Held through a window's paint, so bitmaps made there match its DPI.
class TBitmapDpiScope : public TBitmapResolution<unsigned>::TPaintScope {
public:
    explicit TBitmapDpiScope(unsigned Dpi);
};
