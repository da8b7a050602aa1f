#include "monitor_app/MemoryTrim.h"

#include "profiles/TDM.h"

#include <malloc.h>

namespace zrv {

void ReleaseUnusedMemory(TDM& dm) {
    // The monitor acts on the current profile's record only; the streams are read again
    // from the store if an operation ever needs one.
    dm.ReleaseProfileStreams();
    dm.Registry().ReleaseMemory();
    // glibc keeps freed heap memory for reuse; the monitor's working set after start is a
    // fraction of what reading the store took.
    malloc_trim(0);
}

} // namespace zrv
