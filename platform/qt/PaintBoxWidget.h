// The widget behind a paint box: it keeps what the window shows (as the steps of its last
// frame, or as an image), so drawing on the canvas works outside paint events, as the game
// expects, and its paint event draws that into the window.
#pragma once

#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>

#include "CanvasSurface.h"

// Paints caused by the window system (first show, uncovering, a new size or pixel ratio)
// call Paint first: the paint box's OnPaint, which draws from the game state.
class TPaintBoxWidget : public QWidget {
public:
    TPaintBoxWidget(std::function<void()> Paint, QWidget* Parent);

    TCanvas& Canvas() { return *CanvasObject; }
    TCanvasSurface& Surface() { return Screen; }
    // Repaints now whatever the canvas changed since the last repaint.
    void RepaintPending();
    // The window system needs the area repainted from the game state.
    void Invalidate();

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    void EnsureSurface();
    void CanvasChanged(const QRect& Area);

    std::function<void()> Paint;
    TCanvasSurface Screen;
    std::unique_ptr<TCanvas> CanvasObject;
    QRegion Pending;
    bool NeedsOnPaint = true;
    bool InPaintEvent = false;
};
