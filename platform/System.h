// The run time's basics that the rules may use without pulling in any window code:
// the root object type, the pseudo-random generator and the blocking pause.
#pragma once

#include <cstdint>
#include <functional>

class TObject {
public:
    virtual ~TObject() = default;
};

// Uniform integer in 0 .. Range - 1 (0 when Range <= 0).
int Random(int Range);

// Seeds the generator from the system clock.
void Randomize();

// The generator's state; assigning it makes the sequence repeatable.
extern std::uint64_t RandSeed;

// Replaces the generator, for tests that script the random colours; an empty function
// restores the built-in one. The source must answer within 0 .. Range - 1.
using TRandomSource = std::function<int(int Range)>;
void SetRandomSource(TRandomSource Source);

// Blocks the calling thread. On Windows it is kernel32's own Sleep, which the rules call
// as the game always has.
#ifdef _WIN32
extern "C" __declspec(dllimport) void __stdcall Sleep(unsigned long Milliseconds);
#else
void Sleep(unsigned Milliseconds);
#endif
