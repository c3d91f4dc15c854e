// Timestamps for the benchmarks, off unless asked for: GLINTORB_TRACE_PAINT=1 prints the
// first paint of the window, GLINTORB_TRACE_FRAMES=1 also every forced window update,
// each as "glintorb-trace EVENT NANOSECONDS" on standard error, with the monotonic clock.
#pragma once

enum class TTraceEvent { FirstPaint, WindowUpdate };

void TraceEvent(TTraceEvent Event);
