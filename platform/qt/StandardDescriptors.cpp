// A game started with standard error closed would find its X socket on descriptor 2, and
// every warning written to standard error would land in the X protocol stream.
#include "StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

void OpenClosedStandardDescriptors()
{
    for (int Descriptor = 0; Descriptor <= 2; ++Descriptor) {
        if (fcntl(Descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number: this one, as the ones below it are open by now.
        const int Opened = open("/dev/null", O_RDWR);
        if (Opened > Descriptor) {
            dup2(Opened, Descriptor);
            close(Opened);
        }
    }
}

namespace {

void OpenAtProgramStart(int /*ArgumentCount*/, char** /*Arguments*/, char** /*Environment*/)
{
    OpenClosedStandardDescriptors();
}

// The loader runs these before the initialisers of every library the program uses, so
// before anything at all can open a file.
[[gnu::section(".preinit_array"), gnu::used]] void (*const OpenBeforeEverything)(int, char**, char**) = OpenAtProgramStart;

} // namespace
