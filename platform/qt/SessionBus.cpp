// The probe speaks only the first step of D-Bus authentication (an empty AUTH, which every
// bus answers at once with the mechanisms it takes) and hangs up.
#include "SessionBus.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

// A bus answers in well under a millisecond; a silent one must not cost the player much.
constexpr std::chrono::milliseconds AnswerTime{500};

struct TBusSocket {
    std::string Name;
    bool Abstract = false;
};

enum class TProbe { Answers, Silent, Unreachable };

// Undoes the address format's %XX escapes.
std::string Unescaped(const std::string& Text)
{
    std::string Plain;
    for (std::size_t Index = 0; Index < Text.size(); ++Index) {
        if (Text[Index] == '%' && Index + 2 < Text.size()) {
            const std::string Hex = Text.substr(Index + 1, 2);
            char* End = nullptr;
            const long Value = std::strtol(Hex.c_str(), &End, 16);
            if (End == Hex.c_str() + 2) {
                Plain += static_cast<char>(Value);
                Index += 2;
                continue;
            }
        }
        Plain += Text[Index];
    }
    return Plain;
}

// The Unix sockets of an address, in the order libdbus tries them, up to the first entry
// of another kind (which the probe cannot try, and so leaves to libdbus).
std::vector<TBusSocket> UnixSockets(const std::string& Address)
{
    std::vector<TBusSocket> Sockets;
    std::size_t Start = 0;
    while (Start < Address.size()) {
        std::size_t End = Address.find(';', Start);
        if (End == std::string::npos)
            End = Address.size();
        const std::string Entry = Address.substr(Start, End - Start);
        Start = End + 1;
        if (Entry.empty())
            continue;
        if (Entry.rfind("unix:", 0) != 0)
            break;
        TBusSocket Socket;
        std::size_t KeyStart = 5;
        while (KeyStart < Entry.size()) {
            std::size_t KeyEnd = Entry.find(',', KeyStart);
            if (KeyEnd == std::string::npos)
                KeyEnd = Entry.size();
            const std::string Pair = Entry.substr(KeyStart, KeyEnd - KeyStart);
            KeyStart = KeyEnd + 1;
            if (Pair.rfind("path=", 0) == 0)
                Socket.Name = Unescaped(Pair.substr(5));
            else if (Pair.rfind("abstract=", 0) == 0) {
                Socket.Name = Unescaped(Pair.substr(9));
                Socket.Abstract = true;
            }
        }
        if (Socket.Name.empty())
            break; // a kind of unix: address the probe does not know
        Sockets.push_back(Socket);
    }
    return Sockets;
}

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

TProbe Probe(const TBusSocket& Bus, TClock::time_point Deadline)
{
    sockaddr_un Place{};
    Place.sun_family = AF_UNIX;
    const std::size_t Offset = Bus.Abstract ? 1 : 0;
    if (Bus.Name.size() + Offset >= sizeof Place.sun_path)
        return TProbe::Unreachable;
    std::memcpy(Place.sun_path + Offset, Bus.Name.data(), Bus.Name.size());
    const auto Length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + Offset + Bus.Name.size()
                                               + (Bus.Abstract ? 0 : 1));
    const int Socket = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (Socket < 0)
        return TProbe::Unreachable;
    TProbe Result = TProbe::Silent;
    if (connect(Socket, reinterpret_cast<const sockaddr*>(&Place), Length) != 0) {
        // A full queue of connections not taken (EAGAIN) would hold libdbus as well; refused
        // or not there, it gives up at once.
        if (errno != EAGAIN)
            Result = TProbe::Unreachable;
    } else {
        static const char Greeting[] = "\0AUTH\r\n";
        if (send(Socket, Greeting, sizeof Greeting - 1, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof Greeting - 1))
            Result = TProbe::Unreachable;
        else if (WaitFor(Socket, POLLIN, Deadline)) {
            char Answer[64];
            // Closed at once is no hang either: libdbus fails as quickly.
            Result = recv(Socket, Answer, sizeof Answer, 0) > 0 ? TProbe::Answers : TProbe::Unreachable;
        }
    }
    close(Socket);
    return Result;
}

} // namespace

std::optional<std::string> BypassSilentSessionBus()
{
    std::string Address;
    if (const char* Given = std::getenv("DBUS_SESSION_BUS_ADDRESS"); Given && *Given)
        Address = Given;
    else if (const char* Runtime = std::getenv("XDG_RUNTIME_DIR"); Runtime && *Runtime)
        Address = "unix:path=" + std::string(Runtime) + "/bus";
    const auto Deadline = TClock::now() + AnswerTime;
    for (const TBusSocket& Bus : UnixSockets(Address)) {
        switch (Probe(Bus, Deadline)) {
        case TProbe::Answers:
            return std::nullopt;
        case TProbe::Unreachable:
            continue; // libdbus goes on to the next one
        case TProbe::Silent:
            setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
            return "the session bus (" + Address + ") takes connections but does not answer: the game runs "
                   "without it, and so without accessibility";
        }
    }
    return std::nullopt;
}
