#include "common/ProfileUID.h"

#include <chrono>
#include <ctime>

namespace zrv {

namespace {

constexpr double DaysFrom1899To1970 = 25569.0;
constexpr double SecondsPerDay = 86400.0;

} // namespace

double LocalSecondsToDateTime(double localSecondsSinceEpoch) {
    return DaysFrom1899To1970 + localSecondsSinceEpoch / SecondsPerDay;
}

void NowAsProfileUID(TProfileUIDData& out) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const double utc = std::chrono::duration<double>(now.time_since_epoch()).count();
    out.SetDataTime(LocalSecondsToDateTime(utc + static_cast<double>(local.tm_gmtoff)));
}

} // namespace zrv
