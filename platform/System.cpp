// The generator is splitmix64 with Lemire's multiply-and-reject reduction, so every
// value of 0 .. Range - 1 is exactly equally likely.
#include "System.h"

#include <chrono>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

std::uint64_t RandSeed = 0;

namespace {

TRandomSource& ScriptedSource()
{
    static TRandomSource Source;
    return Source;
}

std::uint32_t Next32()
{
    RandSeed += 0x9E3779B97F4A7C15ull;
    std::uint64_t Z = RandSeed;
    Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
    Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((Z ^ (Z >> 31)) >> 32);
}

} // namespace

int Random(int Range)
{
    if (Range <= 0)
        return 0;
    if (ScriptedSource())
        return ScriptedSource()(Range);
    const auto Bound = static_cast<std::uint32_t>(Range);
    std::uint64_t Product = std::uint64_t{Next32()} * Bound;
    auto Low = static_cast<std::uint32_t>(Product);
    if (Low < Bound) {
        const std::uint32_t Threshold = -Bound % Bound;
        while (Low < Threshold) {
            Product = std::uint64_t{Next32()} * Bound;
            Low = static_cast<std::uint32_t>(Product);
        }
    }
    return static_cast<int>(Product >> 32);
}

void Randomize()
{
    RandSeed = static_cast<std::uint64_t>(
        std::chrono::system_clock::now().time_since_epoch().count());
}

void SetRandomSource(TRandomSource Source)
{
    ScriptedSource() = std::move(Source);
}

#ifndef _WIN32
void Sleep(unsigned Milliseconds)
{
#ifdef __EMSCRIPTEN__
    // A page must not block the browser's thread: waiting hands it back (Asyncify unwinds
    // to the browser and back), so the frames drawn so far show and keys wait in the queue.
    emscripten_sleep(Milliseconds);
#else
    std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
#endif
}
#endif
