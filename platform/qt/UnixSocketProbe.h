// Asking a local server that takes connections whether it also answers: a server that
// accepts and never speaks would hold the library that talks to it for good.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

enum class TSocketAnswer {
    Answers,     // said something back before the deadline
    Silent,      // took the connection (or left it queued) and said nothing in time
    Unreachable, // not there, refused, or hung up at once: a client fails as quickly
};

// Connects to the Unix socket Name (in the abstract namespace when Abstract), sends Greeting,
// waits until Deadline for the first bytes of an answer, and hangs up.
TSocketAnswer AskUnixSocket(const std::string& Name, bool Abstract, std::string_view Greeting,
                            std::chrono::steady_clock::time_point Deadline);
