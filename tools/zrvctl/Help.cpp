/*
 * Looks through the words for an exact "--help" or "-h"; no words give false.
 */
#include "Commands.h"

namespace zrvctl {

bool WantsHelp(const Args& args) {
    for (const auto& arg : args) {
        if (arg == "--help" || arg == "-h") {
            return true;
        }
    }
    return false;
}

} // namespace zrvctl
