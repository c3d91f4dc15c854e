// The game's need for file descriptors, measured: a whole session with both help boxes
// open held 14 at its peak on Wayland and needed a limit of 16 there; on X11 with a
// session bus it needed 10. Twice the larger leaves room for what a desktop adds (input
// methods, an accessibility bus, theme plugins).
#include "DescriptorLimit.h"

#include <sys/resource.h>

namespace {

constexpr rlim_t FewestDescriptors = 32;

} // namespace

std::optional<std::string> DescriptorLimitProblem()
{
    rlimit Limit{};
    if (getrlimit(RLIMIT_NOFILE, &Limit) != 0 || Limit.rlim_cur == RLIM_INFINITY || Limit.rlim_cur >= FewestDescriptors)
        return std::nullopt;
    return "too few file descriptors: the limit on open files (ulimit -n) is " + std::to_string(Limit.rlim_cur)
           + ", and the game needs at least " + std::to_string(FewestDescriptors);
}
