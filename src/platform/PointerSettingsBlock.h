// The desktop's pointer settings that Apply hands over (pointer speed, wheel lines and the
// acceleration level of the pointer page), the acceleration parameters of each level, and
// the interface of whatever sets them. The desktop implementations live beside this file;
// the worker that runs them off the caller's thread sits in the application layer.
#pragma once

#include <array>
#include <cstdint>

namespace zrv {

#pragma pack(push, 1)
struct TPointerSettingsBlock {
    int32_t PointerSpeed = 10;     // 1..20, 10 = unchanged speed
    int32_t WheelScrollLines = 3;  // 1..10
    int32_t AccelerationLevel = 0; // 0..3, index into AccelerationTable
};
#pragma pack(pop)
static_assert(sizeof(TPointerSettingsBlock) == 12);

// The mouse acceleration parameters of one level: below Threshold1 the pointer moves as the
// mouse does; beyond it the motion is doubled, and with Acceleration 2 doubled again beyond
// Threshold2.
struct TMouseAcceleration {
    int32_t Threshold1;
    int32_t Threshold2;
    int32_t Acceleration;
};

constexpr std::array<TMouseAcceleration, 4> AccelerationTable{{
    {0, 0, 0}, // off
    {7, 0, 1},
    {4, 6, 2},
    {4, 0, 1},
}};

constexpr bool IsAccelerationLevel(int32_t level) {
    return level >= 0 && level < static_cast<int32_t>(AccelerationTable.size());
}

// Sets the pointer settings of the running desktop. Called on a worker thread, with a block
// of its own; a level outside 0..3 must leave the acceleration as it is.
class PointerSettingsSink {
public:
    virtual ~PointerSettingsSink() = default;
    virtual void ApplyPointerSettings(const TPointerSettingsBlock& block) = 0;
};

} // namespace zrv
