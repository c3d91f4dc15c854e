// The X11 event filter behind WatchForDestroyedWindow.
#include "DestroyedWindowWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

namespace {

// Turns destroy notifications in Qt's native event stream into a callback, asking for the window's
// id at each one, so an id that changes later is still matched.
class TDestroyedWindowFilter : public QAbstractNativeEventFilter {
public:
    TDestroyedWindowFilter(std::function<quintptr()> Window, std::function<void()> Destroyed)
        : Window(std::move(Window)), Destroyed(std::move(Destroyed))
    {
    }

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr* /*Result*/) override
    {
        // Message may be cast to an xcb event only under this type name.
        if (EventType != "xcb_generic_event_t")
            return false;
        const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
        // The top bit marks an event sent by another client; masked off, 0x91 still matches as 17.
        if ((Event->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
            return false;
        const auto* Notify = static_cast<const xcb_destroy_notify_event_t*>(Message);
        const quintptr Watched = Window();
        if (Watched != 0 && Notify->window == Watched)
            Destroyed();
        // False leaves the event to Qt's own handling, even after a match.
        return false;
    }

private:
    std::function<quintptr()> Window;
    std::function<void()> Destroyed;
};

} // namespace

std::unique_ptr<QAbstractNativeEventFilter> WatchForDestroyedWindow(std::function<quintptr()> Window,
                                                                    std::function<void()> Destroyed)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto Filter = std::make_unique<TDestroyedWindowFilter>(std::move(Window), std::move(Destroyed));
    // The application does not own the filter; destroying the returned pointer removes it.
    QCoreApplication::instance()->installNativeEventFilter(Filter.get());
    return Filter;
}
