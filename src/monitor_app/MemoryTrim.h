// The monitor stays in memory for the whole session; what it needed only to start (the
// store's page cache, the heap freed after reading the profiles) is given back.
#pragma once

namespace zrv {

class TDM;

// Drops the store connection's cached pages and returns the heap's free memory to the
// system. Cheap; called after start and after each reload of the store.
void ReleaseUnusedMemory(TDM& dm);

} // namespace zrv
