// The trace switches are read once; when they are off a trace point costs one test.
#include "Trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool Enabled(const char* Name)
{
    const char* Value = std::getenv(Name);
    // Only the exact value "1" switches a trace on; unset, empty or "true" leaves it off.
    return Value && std::strcmp(Value, "1") == 0;
}

} // namespace

void TraceEvent(TTraceEvent Event)
{
    static const bool Frames = Enabled("GLINTORB_TRACE_FRAMES");
    // Tracing frames implies tracing the first paint. Both switches are fixed at the first call,
    // so later changes to the environment have no effect.
    static const bool Paint = Frames || Enabled("GLINTORB_TRACE_PAINT");
    static bool FirstPaintSeen = false;
    const char* Name = nullptr;
    // FirstPaint is printed once per process, while WindowUpdate is printed each time it is
    // traced.
    if (Event == TTraceEvent::FirstPaint && Paint && !FirstPaintSeen) {
        FirstPaintSeen = true;
        Name = "first-paint";
    } else if (Event == TTraceEvent::WindowUpdate && Frames) {
        Name = "window-update";
    }
    if (!Name)
        return;
    const auto Now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(stderr, "glintorb-trace %s %lld\n", Name,
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(Now).count()));
    std::fflush(stderr);
}
