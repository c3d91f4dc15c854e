// The widget behind a paint box: it keeps what the window shows in an image of its own,
// so drawing on the canvas works outside paint events, as the game expects.
#pragma once

#include <QRegion>
#include <QWidget>

#include <memory>

#include "CanvasSurface.h"

class TPaintBox;

// Paints caused by the window system (first show, uncovering, a new size or pixel ratio)
// call the paint box's OnPaint first.
class TPaintBoxWidget : public QWidget {
public:
    TPaintBoxWidget(TPaintBox& Owner, QWidget* Parent);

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

    TPaintBox& Owner;
    TCanvasSurface Screen;
    std::unique_ptr<TCanvas> CanvasObject;
    QRegion Pending;
    bool NeedsOnPaint = true;
    bool InPaintEvent = false;
};
