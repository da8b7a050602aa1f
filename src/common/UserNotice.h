// Problems the user must hear about that no window reports: a damaged file kept aside, a
// profile that could not be saved. Each topic is told once per process on stderr (the
// terminal or the session log of a desktop program) and every notice goes to the debug log.
#pragma once

#include <string>
#include <vector>

namespace zrv {

// Prints "zrv: <message>" on stderr when nothing of this topic was told before in this
// process, and records the message. Safe to call from any thread.
void TellUserOnce(const std::string& topic, const std::string& message);

// Every message told so far in this process, oldest first (also the ones of topics that were
// not printed again), so that a window can show them.
std::vector<std::string> UserNotices();

} // namespace zrv
