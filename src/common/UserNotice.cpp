#include "common/UserNotice.h"

#include "common/DebugLog.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace zrv {

namespace {

struct Notices {
    std::mutex mutex;
    std::set<std::string> toldTopics;
    std::vector<std::string> messages;
};

Notices& ProcessNotices() {
    static Notices notices;
    return notices;
}

} // namespace

void TellUserOnce(const std::string& topic, const std::string& message) {
    DebugLog("%s: %s", topic.c_str(), message.c_str());
    Notices& notices = ProcessNotices();
    std::lock_guard lock(notices.mutex);
    notices.messages.push_back(message);
    if (notices.toldTopics.insert(topic).second) {
        std::fprintf(stderr, "zrv: %s\n", message.c_str());
    }
}

std::vector<std::string> UserNotices() {
    Notices& notices = ProcessNotices();
    std::lock_guard lock(notices.mutex);
    return notices.messages;
}

} // namespace zrv
