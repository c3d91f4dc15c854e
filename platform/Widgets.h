// The Qt widgets behind the form and the paint box. Internal to the platform and to the
// tests that drive the window directly.
#pragma once

#include <QImage>
#include <QMenuBar>
#include <QWidget>

#include <memory>

#include "CanvasSurface.h"

class TForm;
class TPaintBox;

// Keeps what the window shows of the paint box in an image of its own, so drawing on
// the canvas works outside paint events, as the game expects. Paints caused by the
// window system (first show, uncovering, a new size or pixel ratio) call OnPaint first.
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

// The top-level window: menu bar above, client area below. Keys reach the form's
// OnKeyDown as virtual-key codes; closing ends the application.
class TFormWindow : public QWidget {
public:
    TFormWindow(TForm& Owner);

    QMenuBar* MenuBar() const { return Bar; }
    QWidget* ClientArea() const { return Client; }
    void SetClientSize(int Width, int Height);

protected:
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    TForm& Owner;
    QMenuBar* Bar;
    QWidget* Client;
};
