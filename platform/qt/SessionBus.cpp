// The probe speaks only the first step of D-Bus authentication (an empty AUTH, which every
// bus answers at once with the mechanisms it takes) and hangs up.
#include "SessionBus.h"

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "UnixSocketProbe.h"

namespace {

using TClock = std::chrono::steady_clock;

// A bus answers in well under a millisecond; a silent one must not cost the player much.
constexpr std::chrono::milliseconds AnswerTime{500};

struct TBusSocket {
    std::string Name;
    bool Abstract = false;
};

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
        static constexpr char Greeting[] = "\0AUTH\r\n";
        switch (AskUnixSocket(Bus.Name, Bus.Abstract, std::string_view(Greeting, sizeof Greeting - 1), Deadline)) {
        case TSocketAnswer::Answers:
            return std::nullopt;
        case TSocketAnswer::Unreachable:
            continue; // libdbus goes on to the next one
        case TSocketAnswer::Silent:
            setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
            return "the session bus (" + Address + ") takes connections but does not answer: the game runs "
                   "without it, and so without accessibility";
        }
    }
    return std::nullopt;
}
