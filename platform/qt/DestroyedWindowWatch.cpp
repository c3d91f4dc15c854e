// The X11 event filter behind WatchForDestroyedWindow.
#include "DestroyedWindowWatch.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include "Application.h"
#include "PlatformAccess.h"

namespace {

class TDestroyedWindowFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr* /*Result*/) override
    {
        if (EventType != "xcb_generic_event_t")
            return false;
        const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
        if ((Event->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
            return false;
        const auto* Destroyed = static_cast<const xcb_destroy_notify_event_t*>(Message);
        const TForm* Main = Application->MainForm();
        if (Main && Destroyed->window == TPlatformAccess::Window(*Main).internalWinId())
            Application->Terminate();
        return false;
    }
};

} // namespace

void WatchForDestroyedWindow()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // Kept for the whole process: static destruction must not reach into Qt after the
    // application object is gone.
    static auto* const Filter = new TDestroyedWindowFilter;
    QCoreApplication::instance()->installNativeEventFilter(Filter);
}
