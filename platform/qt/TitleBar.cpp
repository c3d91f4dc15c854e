// The title bar a window draws for itself where the compositor draws none.
#include "TitleBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace {

// Builds a fixed-height strip from a caption label and two tool buttons, and ties it to the
// top-level window that holds it. The constructor installs the bar as an event filter on that
// window, so each title change reaches the label. Clicks and drags look the window up again
// through window() when they happen, while OfferButtons only shows or hides buttons that already
// exist.
constexpr int BarHeight = 24;

QToolButton* TitleButton(QWidget* Bar, QStyle::StandardPixmap Icon, const QString& Name)
{
    auto* Button = new QToolButton(Bar);
    Button->setIcon(Bar->style()->standardIcon(Icon, nullptr, Bar));
    Button->setAutoRaise(true);
    Button->setFocusPolicy(Qt::NoFocus);
    Button->setAccessibleName(Name);
    // With a bar of 24 this gives 20 by 20, leaving two pixels free above and below.
    Button->setFixedSize(BarHeight - 4, BarHeight - 4);
    return Button;
}

} // namespace

TTitleBar::TTitleBar(QWidget* Window)
    : QWidget(Window),
      Caption(new QLabel(this)),
      Minimise(TitleButton(this, QStyle::SP_TitleBarMinButton, QStringLiteral("Minimise"))),
      Close(TitleButton(this, QStyle::SP_TitleBarCloseButton, QStringLiteral("Close")))
{
    setFixedHeight(BarHeight);
    // Qt then skips erasing the background, so paintEvent must cover every pixel of the bar
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A narrow window shows what of its caption fits.
    Caption->setMinimumWidth(0);
    // Ignored makes the layout disregard the text's own width, so a long title cannot force the
    // window wider.
    Caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont Bold = Caption->font();
    Bold.setBold(true);
    Caption->setFont(Bold);
    auto* Layout = new QHBoxLayout(this);
    Layout->setContentsMargins(6, 0, 2, 0);
    Layout->setSpacing(2);
    Layout->addWidget(Caption, 1);
    Layout->addWidget(Minimise);
    Layout->addWidget(Close);
    connect(Minimise, &QToolButton::clicked, this, [this] { window()->showMinimized(); });
    connect(Close, &QToolButton::clicked, this, [this] { window()->close(); });
    window()->installEventFilter(this);
    FollowCaption();
}

void TTitleBar::OfferButtons(Qt::WindowFlags Hints)
{
    Minimise->setVisible(Hints.testFlag(Qt::WindowMinimizeButtonHint));
    Close->setVisible(Hints.testFlag(Qt::WindowCloseButtonHint));
}

void TTitleBar::FollowCaption() { Caption->setText(window()->windowTitle()); }

bool TTitleBar::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == window() && Event->type() == QEvent::WindowTitleChange)
        FollowCaption();
    return QWidget::eventFilter(Watched, Event);
}

void TTitleBar::mousePressEvent(QMouseEvent* Event)
{
    // The handle is null until the window has a native window, and then there is nothing to move.
    if (Event->button() == Qt::LeftButton)
        if (QWindow* Handle = window()->windowHandle())
            Handle->startSystemMove();
    Event->accept();
}

void TTitleBar::paintEvent(QPaintEvent* /*Event*/)
{
    QPainter Painter(this);
    const QPalette& Colours = palette();
    Painter.fillRect(rect(), Colours.color(QPalette::Window).darker(112));
    Painter.setPen(Colours.color(QPalette::Mid));
    // The last row inside the bar: y is 23 for a height of 24.
    Painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}
