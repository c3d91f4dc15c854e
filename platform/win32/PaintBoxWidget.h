// The paint box's side of the window: a retained image of what the box shows, at the
// window's DPI, so the game may draw on its canvas at any moment; the window copies it to
// the screen whenever it paints.
#pragma once

#include <memory>

#include "CanvasSurface.h"
#include "Controls.h"

class TFormWindow;

class TPaintBoxWidget {
public:
    // Paints through Box's OnPaint.
    explicit TPaintBoxWidget(TPaintBox& Box);
    ~TPaintBoxWidget();
    TPaintBoxWidget(const TPaintBoxWidget&) = delete;
    TPaintBoxWidget& operator=(const TPaintBoxWidget&) = delete;

    TCanvas& Canvas() { return *CanvasObject; }
    TCanvasSurface& Surface() { return Screen; }

    // Bounds on the window's client area, in logical pixels.
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    void SetBounds(int NewLeft, int NewTop, int NewWidth, int NewHeight);
    bool IsOpaque() const { return Opaque; }
    void SetOpaque(bool Value) { Opaque = Value; }
    RECT RealBounds(unsigned Dpi) const;

    void AttachTo(TFormWindow& Window);
    // The window system needs the area painted from the game state again.
    void Invalidate();

    // Before the window paints: pixels of the box's size at Dpi, and the paint handler run
    // when they are new or the window system asked.
    void Prepare(unsigned Dpi, bool SystemAsked);
    void Present(HDC Target, unsigned Dpi);
    // Its pixels are what a paint at Dpi would copy, with no paint of its own waiting.
    bool ShowsAsPainted(unsigned Dpi) const;

private:
    void CanvasChanged(const RECT& Area);

    TPaintBox& Box;
    TCanvasSurface Screen;
    std::unique_ptr<TCanvas> CanvasObject;
    TFormWindow* Window = nullptr;
    bool Opaque = false;
    bool NeedsPaint = true;
    bool InPaint = false;
};
