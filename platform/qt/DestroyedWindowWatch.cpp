// The X11 event filter behind WatchForDestroyedWindow.
#include "DestroyedWindowWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

class TDestroyedWindowFilter;
// The watch that lives, for the checks at each frame.
TDestroyedWindowFilter* Current = nullptr;

class TDestroyedWindowFilter : public QAbstractNativeEventFilter {
public:
    TDestroyedWindowFilter(std::function<quintptr()> Window, std::function<void()> Destroyed,
                           std::function<void()> DestroyedMidFrame)
        : Window(std::move(Window)), Destroyed(std::move(Destroyed)), DestroyedMidFrame(std::move(DestroyedMidFrame))
    {
        Current = this;
    }

    ~TDestroyedWindowFilter() override
    {
        if (Current == this)
            Current = nullptr;
    }

    void CheckNow() const
    {
        if (WindowGone())
            DestroyedMidFrame();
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
    // One round trip; its error comes back here, not to Qt, which would print it.
    bool WindowGone() const
    {
        const quintptr Watched = Window();
        const auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* Connection = X11 ? X11->connection() : nullptr;
        if (Watched == 0 || !Connection || xcb_connection_has_error(Connection))
            return false;
        xcb_generic_error_t* Error = nullptr;
        xcb_get_window_attributes_reply_t* Reply = xcb_get_window_attributes_reply(
            Connection, xcb_get_window_attributes(Connection, static_cast<xcb_window_t>(Watched)), &Error);
        const bool Gone = Error && Error->error_code == XCB_WINDOW;
        std::free(Reply);
        std::free(Error);
        return Gone;
    }

    std::function<quintptr()> Window;
    std::function<void()> Destroyed;
    std::function<void()> DestroyedMidFrame;
};

} // namespace

std::unique_ptr<QAbstractNativeEventFilter> WatchForDestroyedWindow(std::function<quintptr()> Window,
                                                                    std::function<void()> Destroyed,
                                                                    std::function<void()> DestroyedMidFrame)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto Filter = std::make_unique<TDestroyedWindowFilter>(std::move(Window), std::move(Destroyed),
                                                           std::move(DestroyedMidFrame));
    QCoreApplication::instance()->installNativeEventFilter(Filter.get());
    return Filter;
}

void CheckWindowStillThere()
{
    if (Current)
        Current->CheckNow();
}
