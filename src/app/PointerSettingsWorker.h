// The one-shot worker that hands the pointer settings of Apply to the desktop off the
// caller's thread. What actually sets them is a PointerSettingsSink (platform layer), so
// this stays free of any toolkit.
#pragma once

#include "platform/PointerSettingsBlock.h"

#include <memory>
#include <mutex>
#include <thread>

namespace zrv {

// Runs the sink once per Start on a fresh thread with a copy of the block. A Start while the
// previous call still runs first waits for it, so calls take effect in order and none
// replaces the block of another. The destructor waits for the running call.
class PointerSettingsWorker {
public:
    explicit PointerSettingsWorker(std::shared_ptr<PointerSettingsSink> sink);
    ~PointerSettingsWorker();
    PointerSettingsWorker(const PointerSettingsWorker&) = delete;
    PointerSettingsWorker& operator=(const PointerSettingsWorker&) = delete;

    void Start(const TPointerSettingsBlock& block);
    // Waits until the last started call has finished.
    void Wait();

private:
    std::shared_ptr<PointerSettingsSink> sink_;
    std::mutex mutex_;
    std::thread thread_;
};

} // namespace zrv
