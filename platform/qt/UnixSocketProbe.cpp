// One connection, one greeting, the first bytes of an answer or the deadline, then hung up.
#include "UnixSocketProbe.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace {

using TClock = std::chrono::steady_clock;

bool WaitFor(int Descriptor, short Events, TClock::time_point Deadline)
{
    for (;;) {
        const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - TClock::now());
        if (Left.count() <= 0)
            return false;
        pollfd Wanted{Descriptor, Events, 0};
        const int Ready = poll(&Wanted, 1, static_cast<int>(Left.count()));
        if (Ready > 0)
            return true;
        if (Ready < 0 && errno != EINTR)
            return false;
    }
}

} // namespace

TSocketAnswer AskUnixSocket(const std::string& Name, bool Abstract, std::string_view Greeting,
                            TClock::time_point Deadline)
{
    sockaddr_un Place{};
    Place.sun_family = AF_UNIX;
    const std::size_t Offset = Abstract ? 1 : 0;
    if (Name.empty() || Name.size() + Offset >= sizeof Place.sun_path)
        return TSocketAnswer::Unreachable;
    std::memcpy(Place.sun_path + Offset, Name.data(), Name.size());
    const auto Length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + Offset + Name.size()
                                               + (Abstract ? 0 : 1));
    const int Socket = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (Socket < 0)
        return TSocketAnswer::Unreachable;
    TSocketAnswer Result = TSocketAnswer::Silent;
    if (connect(Socket, reinterpret_cast<const sockaddr*>(&Place), Length) != 0) {
        // A full queue of connections not taken (EAGAIN) would hold a client as well; refused
        // or not there, it gives up at once.
        if (errno != EAGAIN)
            Result = TSocketAnswer::Unreachable;
    } else if (send(Socket, Greeting.data(), Greeting.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(Greeting.size())) {
        Result = TSocketAnswer::Unreachable;
    } else if (WaitFor(Socket, POLLIN, Deadline)) {
        char Answer[64];
        // Closed at once is no hang either: a client fails as quickly.
        Result = recv(Socket, Answer, sizeof Answer, 0) > 0 ? TSocketAnswer::Answers : TSocketAnswer::Unreachable;
    }
    close(Socket);
    return Result;
}
