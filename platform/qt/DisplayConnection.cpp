// The display connection as the game needs it: Wayland's requests flushed after a frame.
#include "DisplayConnection.h"

#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client-core.h>

namespace {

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
