// The display connection as the game needs it: Wayland's requests flushed after a frame.
#include "DisplayConnection.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include <atomic>

namespace {

// Read from Qt's threads too, by the message handler.
std::atomic<xcb_connection_t*> XConnection{nullptr};

// The Wayland display of the running application, or null on any other platform. Looked
// up once per application object.
wl_display* WaylandDisplay()
{
    static const QGuiApplication* LookedUpFor = nullptr;
    static wl_display* Display = nullptr;
    if (qGuiApp != LookedUpFor) {
        LookedUpFor = qGuiApp;
        Display = nullptr;
        if (OnWayland())
            if (QPlatformNativeInterface* Native = QGuiApplication::platformNativeInterface())
                Display = static_cast<wl_display*>(Native->nativeResourceForIntegration("wl_display"));
    }
    return Display;
}

} // namespace

bool OnWayland()
{
    return qGuiApp && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void SendDisplayRequests()
{
    if (wl_display* Display = WaylandDisplay())
        wl_display_flush(Display);
}

void RememberDisplayConnection()
{
    xcb_connection_t* Connection = nullptr;
    if (qGuiApp)
        if (const auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            Connection = X11->connection();
    XConnection.store(Connection);
}

void ForgetDisplayConnection() { XConnection.store(nullptr); }

bool XConnectionBroken()
{
    xcb_connection_t* Connection = XConnection.load();
    return Connection && xcb_connection_has_error(Connection) != 0;
}

bool DisplayConnectionBroken()
{
    if (XConnectionBroken())
        return true;
    wl_display* Display = WaylandDisplay();
    return Display && wl_display_get_error(Display) != 0;
}
