// The pauses between device commands keep the caller's events flowing.
#include "device/DevicePause.h"

#include <gtest/gtest.h>

namespace zrv {
namespace {

TEST(DevicePause, ProcessesEventsBeforeAndDuringThePause) {
    int calls = 0;
    PauseProcessingEvents([&] { ++calls; }, std::chrono::milliseconds(0));
    EXPECT_EQ(calls, 1);

    calls = 0;
    PauseProcessingEvents([&] { ++calls; }, std::chrono::milliseconds(30));
    EXPECT_GE(calls, 2); // once at the start, at least once while waiting
}

TEST(DevicePause, WorksWithoutACallback) {
    PauseProcessingEvents({}, std::chrono::milliseconds(1));
    ProcessEvents({});
}

} // namespace
} // namespace zrv
