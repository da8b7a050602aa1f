// Where the virtual mouse listens, and connecting to it.
#pragma once

#include <filesystem>
#include <string>

namespace zrv::vmouse {

// <runtime dir>/zrv, created with mode 0700 when missing. The runtime dir is $XDG_RUNTIME_DIR,
// or /tmp/zrv-<uid> (then the folder itself is the zrv folder). An existing folder must be a
// real directory owned by us and closed to others; otherwise error is set and the result
// is empty.
std::filesystem::path PrivateRuntimeFolder(std::string& error);

// $ZRV_VIRTUAL_MOUSE_SOCKET, or <private runtime folder>/virtual-mouse. Empty with error set
// when neither is usable.
std::filesystem::path SocketPath(std::string& error);

// Connects to the server. Returns the socket or -1 with errno-style error. A server that
// does not take the connection within receiveTimeoutMs gives ETIMEDOUT, and each read on the
// socket waits at most that long, so a hung server cannot hang the caller (0: no limits).
int Connect(const std::filesystem::path& socketPath, int receiveTimeoutMs, int& error);

} // namespace zrv::vmouse
