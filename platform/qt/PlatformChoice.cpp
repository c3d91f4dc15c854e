// The compositor is asked as libwayland would find it, with the smallest request that has an
// answer (wl_display.sync), and left at once.
#include "PlatformChoice.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "UnixSocketProbe.h"

namespace {

// A compositor answers in well under a millisecond; a silent one must not cost the player much.
constexpr std::chrono::milliseconds AnswerTime{500};

std::string Variable(const char* Name)
{
    const char* Value = std::getenv(Name);
    return Value ? Value : "";
}

std::string Quoted(const std::string& Text) { return "'" + Text + "'"; }

struct TCompositor {
    std::string Named; // the socket, as the player would know it
    TSocketAnswer Answer = TSocketAnswer::Unreachable;
};

TCompositor AskCompositor()
{
    TCompositor Compositor;
    std::string Name = Variable("WAYLAND_DISPLAY");
    if (Name.empty())
        Name = "wayland-0";
    std::string Path = Name;
    if (Name.front() != '/') {
        const std::string Runtime = Variable("XDG_RUNTIME_DIR");
        if (Runtime.empty()) {
            Compositor.Named = Quoted(Name) + " (XDG_RUNTIME_DIR is not set)";
            return Compositor; // libwayland cannot find the socket either
        }
        Path = Runtime + "/" + Name;
    }
    Compositor.Named = Quoted(Path);
    // wl_display.sync: object 1, request 0, 12 bytes, the new callback's id 2; in the
    // machine's byte order, as the protocol has it.
    const std::uint32_t Sync[3] = {1, (12u << 16) | 0u, 2};
    char Greeting[sizeof Sync];
    std::memcpy(Greeting, Sync, sizeof Sync);
    Compositor.Answer = AskUnixSocket(Path, false, std::string_view(Greeting, sizeof Greeting),
                                      std::chrono::steady_clock::now() + AnswerTime);
    return Compositor;
}

std::string Silence(const TCompositor& Compositor)
{
    return "the Wayland compositor at " + Compositor.Named + " takes connections but does not answer";
}

} // namespace

TPlatformChoice ChoosePlatform()
{
    const std::string Asked = Variable("QT_QPA_PLATFORM");
    // A connection handed over by the game's starter is the starter's business.
    const bool HandedOver = !Variable("WAYLAND_SOCKET").empty();
    if (!Asked.empty()) {
        if (Asked.rfind("wayland", 0) != 0 || HandedOver)
            return {};
        const TCompositor Compositor = AskCompositor();
        if (Compositor.Answer == TSocketAnswer::Silent)
            return {"", "cannot open the display: " + Silence(Compositor) + " (QT_QPA_PLATFORM=" + Asked + ")", true};
        return {}; // Qt says so itself when it cannot connect
    }
    if (Variable("WAYLAND_DISPLAY").empty())
        return {}; // X11, as Qt chooses by default
    if (HandedOver)
        return {"wayland;xcb", std::nullopt, false};
    const TCompositor Compositor = AskCompositor();
    if (Compositor.Answer == TSocketAnswer::Answers)
        return {"wayland;xcb", std::nullopt, false};
    const std::string Why = Compositor.Answer == TSocketAnswer::Silent
                                ? Silence(Compositor)
                                : "no Wayland compositor answers at " + Compositor.Named;
    const std::string X11 = Variable("DISPLAY");
    if (X11.empty())
        return {"", "cannot open the display: " + Why + ", and DISPLAY is not set for an X server", true};
    return {"xcb", Why + ": the game runs on X11, on display " + Quoted(X11), false};
}
