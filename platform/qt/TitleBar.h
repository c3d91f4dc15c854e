// A window's own title bar, for a compositor that draws none: the caption, a minimise button
// where the window asks for one, and a close button. No maximise: the game's windows keep
// their size. Dragging the bar moves the window.
#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

class TTitleBar : public QWidget {
public:
    explicit TTitleBar(QWidget* Window);

    // Shows the buttons that Hints (Qt's window flags) ask for, of those the bar has.
    void OfferButtons(Qt::WindowFlags Hints);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    void FollowCaption();

    QLabel* Caption;
    QToolButton* Minimise;
    QToolButton* Close;
};
