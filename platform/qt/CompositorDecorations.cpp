// Asks the Wayland compositor, once per application, whether it decorates windows: it does
// when it offers the xdg-decoration manager.
#include "CompositorDecorations.h"

#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cstring>

#include "DisplayConnection.h"

namespace {

constexpr const char* DecorationManager = "zxdg_decoration_manager_v1";

void NoteGlobal(void* Found, wl_registry* /*Registry*/, uint32_t /*Name*/, const char* Interface, uint32_t /*Version*/)
{
    if (std::strcmp(Interface, DecorationManager) == 0)
        *static_cast<bool*>(Found) = true;
}

void IgnoreRemovedGlobal(void* /*Found*/, wl_registry* /*Registry*/, uint32_t /*Name*/) {}

const wl_registry_listener GlobalsListener = {NoteGlobal, IgnoreRemovedGlobal};

// Lists the compositor's globals on a queue of our own, so that Qt's queue sees none of it.
bool OffersDecorationManager(wl_display* Display)
{
    bool Found = false;
    wl_event_queue* Queue = wl_display_create_queue(Display);
    auto* Wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(Display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(Wrapper), Queue);
    wl_registry* Registry = wl_display_get_registry(Wrapper);
    wl_registry_add_listener(Registry, &GlobalsListener, &Found);
    wl_display_roundtrip_queue(Display, Queue);
    wl_registry_destroy(Registry);
    wl_proxy_wrapper_destroy(Wrapper);
    wl_event_queue_destroy(Queue);
    return Found;
}

} // namespace

bool WindowSystemDrawsTitleBars()
{
    static const QGuiApplication* AskedFor = nullptr;
    static bool Draws = true;
    if (qGuiApp != AskedFor) {
        AskedFor = qGuiApp;
        Draws = true;
        if (OnWayland())
            if (QPlatformNativeInterface* Native = QGuiApplication::platformNativeInterface())
                if (auto* Display = static_cast<wl_display*>(Native->nativeResourceForIntegration("wl_display")))
                    Draws = OffersDecorationManager(Display);
    }
    return Draws;
}
