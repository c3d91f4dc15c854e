// The paint box's widget: a retained picture of what the window shows, drawn into the
// window's image by each paint event, and repainted from the game state whenever the window
// system asks.
#include "PaintBoxWidget.h"

#include <QPaintEvent>
#include <QPainter>


TPaintBoxWidget::TPaintBoxWidget(std::function<void()> Paint, QWidget* Parent)
    : QWidget(Parent), Paint(std::move(Paint)), CanvasObject(std::make_unique<TCanvas>(Screen))
{
    // The board takes no keyboard focus: keys belong to the form.
    setFocusPolicy(Qt::NoFocus);
    Screen.Changed = [this](const QRect& Area) { CanvasChanged(Area); };
}

void TPaintBoxWidget::EnsureSurface()
{
    const qreal Ratio = devicePixelRatioF();
    if (Screen.Width() == width() && Screen.Height() == height()
        && Screen.PixelRatio() == Ratio && !Screen.IsEmpty())
        return;
    // What shows before the game draws anything: the window's own background.
    Screen.Reallocate(width(), height(), Ratio, palette().color(QPalette::Window));
    NeedsOnPaint = true;
}

void TPaintBoxWidget::CanvasChanged(const QRect& Area)
{
    const QRect Clipped = Area & rect();
    if (Clipped.isEmpty())
        return;
    Pending += Clipped;
    if (!InPaintEvent)
        update(Clipped);
}

void TPaintBoxWidget::Invalidate()
{
    NeedsOnPaint = true;
    update();
}

void TPaintBoxWidget::RepaintPending()
{
    if (Pending.isEmpty() || !isVisible())
        return;
    repaint(Pending);
}

void TPaintBoxWidget::paintEvent(QPaintEvent* Event)
{
    EnsureSurface();
    if (NeedsOnPaint) {
        NeedsOnPaint = false;
        InPaintEvent = true;
        const TBitmapRatioScope BitmapRatio(Screen.PixelRatio());
        Paint();
        InPaintEvent = false;
    }
    Screen.EndPainting();
    QPainter Painter(this);
    Painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The picture is in the window's real pixels already: its corner goes on the real pixel
    // Qt gives the widget's own, rounded where the widget sits at a fractional real offset in
    // the window. A frame kept as steps is drawn there straight, into the window's image:
    // that is its one copy. Otherwise the image is copied, the painter's scale undone.
    const QTransform Device = Painter.deviceTransform();
    const qreal Ratio = Screen.PixelRatio();
    if (Device.type() <= QTransform::TxScale && Device.m11() == Ratio && Device.m22() == Ratio) {
        const QPoint Corner(qRound(Device.dx()), qRound(Device.dy()));
        if (!Screen.ShowStraightOn(Painter, Corner)) {
            const QPointF Shift = QPointF(Corner) - QPointF(Device.dx(), Device.dy());
            Painter.setWorldTransform(QTransform(1 / Ratio, 0, 0, 1 / Ratio, Shift.x() / Ratio, Shift.y() / Ratio));
            Painter.drawImage(QPoint(0, 0), Screen.Image());
        }
    } else {
        Painter.drawImage(QRectF(rect()), Screen.Image());
    }
    // OnPaint may have redrawn more than this event covers: show the rest too.
    const QRegion Outside = Pending - Event->region();
    Pending = QRegion();
    if (!Outside.isEmpty())
        update(Outside);
}

