// Giving a window of fixed size its normal state back from the compositor (see NormalState.h).
#include "NormalState.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace {
constexpr Qt::WindowStates Large = Qt::WindowMaximized | Qt::WindowFullScreen;
}

bool HeldLarge(const QWidget& Window) { return (Window.windowState() & Large) != 0; }

void AskBackForNormalState(QWidget& Window)
{
    if (!HeldLarge(Window))
        return;
    // Not at once: Qt answers the compositor's configure with the next frame, which must
    // still be the large one.
    QMetaObject::invokeMethod(
        &Window,
        [Guard = QPointer<QWidget>(&Window)] {
            if (Guard)
                Guard->setWindowState(Guard->windowState() & ~Large);
        },
        Qt::QueuedConnection);
}
