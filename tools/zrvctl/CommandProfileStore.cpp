#include "Commands.h"

#include <cstdio>

namespace zrvctl {

int RunProfileStore(const Args&) {
    std::fprintf(stderr, "zrvctl: this command is not available yet\n");
    return 1;
}

} // namespace zrvctl
