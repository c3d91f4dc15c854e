// The form's top-level window: layout of menu bar and client area, keys to the form,
// and close requests held back while the form paints.
#include "FormWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWindow>

#include "CompositorDecorations.h"
#include "KeyMapping.h"
#include "NormalState.h"

TFormWindow::TFormWindow(TFormWindowEvents Events) : Events(std::move(Events)), Bar(new QMenuBar(this)), Client(new TClientArea(this))
{
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    if (WindowSystemDrawsTitleBars()) {
        Layout->setMenuBar(Bar);
    } else {
        // The compositor draws no title bar, and the one Qt would draw instead offers to
        // maximise a window of fixed size: the window draws its own, above the menu bar.
        Title = new TTitleBar(this);
        Layout->addWidget(Title);
        Layout->addWidget(Bar);
    }
    Layout->addWidget(Client);
    Client->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void TFormWindow::SetClientSize(int Width, int Height)
{
    Client->setFixedSize(Width < 0 ? 0 : Width, Height < 0 ? 0 : Height);
    if (isVisible())
        KeepSize();
}

void TFormWindow::KeepSize()
{
    // The smallest size that holds the contents is the window's size. Never while the
    // compositor holds the window maximised: it gives the normal size back itself.
    if (!FixedByHand || HeldLarge(*this))
        return;
    layout()->activate();
    resize(minimumSize());
}

void TFormWindow::SetFixedByHand(bool Fixed)
{
    // Where the window draws its own title bar, the compositor may maximise it anyway
    // (NormalState.h): it gets no maximum size and keeps its size itself.
    FixedByHand = Fixed;
    if (!Fixed)
        return;
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

bool TFormWindow::event(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::KeyPress: {
        // Every key goes to the form, Tab included; menu shortcuts were taken before.
        const auto* KeyEvent = static_cast<QKeyEvent*>(Event);
        WORD Key = VirtualKeyFromQt(*KeyEvent);
        Events.KeyDown(Key, ShiftStateFromQt(KeyEvent->modifiers()));
        return true;
    }
    case QEvent::WindowStateChange:
        if (FixedByHand)
            AskBackForNormalState(*this);
        return QWidget::event(Event);
    case QEvent::Show: {
        const bool Handled = QWidget::event(Event);
        KeepSize();
        return Handled;
    }
    default:
        return QWidget::event(Event);
    }
}

bool TFormWindow::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == windowHandle()) {
        switch (Event->type()) {
        case QEvent::Expose:
            // The window system lost what the window showed: repaint it from the game state.
            if (windowHandle()->isExposed())
                Events.Exposed();
            break;
        case QEvent::Close:
            // A close request from inside a repaint (Wayland's client may read one while it
            // waits for a free buffer): accepting it now would destroy the surface being
            // painted. Carry it out when the handler has returned and the loop runs again.
            if (PaintDepth > 0) {
                Event->ignore();
                if (!CloseHeldBack) {
                    CloseHeldBack = true;
                    QMetaObject::invokeMethod(
                        this, [this] {
                            CloseHeldBack = false;
                            close();
                        },
                        Qt::QueuedConnection);
                }
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

void TFormWindow::closeEvent(QCloseEvent* Event)
{
    Event->accept();
    Events.Closed();
}
