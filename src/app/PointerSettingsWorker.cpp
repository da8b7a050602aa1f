#include "app/PointerSettingsWorker.h"

#include <utility>

namespace zrv {

PointerSettingsWorker::PointerSettingsWorker(std::shared_ptr<PointerSettingsSink> sink)
    : sink_(std::move(sink)) {}

PointerSettingsWorker::~PointerSettingsWorker() {
    Wait();
}

void PointerSettingsWorker::Start(const TPointerSettingsBlock& block) {
    std::lock_guard lock(mutex_);
    if (thread_.joinable()) {
        thread_.join();
    }
    if (!sink_) {
        return;
    }
    // The thread owns its copy; the caller's block may change as soon as Start returns.
    thread_ = std::thread([sink = sink_, copy = block] { sink->ApplyPointerSettings(copy); });
}

void PointerSettingsWorker::Wait() {
    std::lock_guard lock(mutex_);
    if (thread_.joinable()) {
        thread_.join();
    }
}

} // namespace zrv
