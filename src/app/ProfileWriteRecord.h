// What Apply last wrote of each profile into the mouse, kept in the registry store beside the
// profiles: one digest per profile over its tables as encoded for the mouse (button table,
// LED block, DPI table, report-rate code). A profile stored in an earlier run or by another
// program (an import, a save without Apply) then still counts as due, without reading the
// mouse back: the digest of its encoded tables differs from the one recorded. A mouse set up
// from another computer is not noticed; only what this user's programs wrote is recorded.
#pragma once

#include "device/DeviceMemoryMap.h"
#include "device/ProfileEncoder.h"

#include <array>
#include <cstdint>
#include <string>

namespace zrv {

class RegistryStore;

// The four pieces of one profile as Apply writes them.
struct TEncodedProfileTables {
    TButtonTableBytes Buttons{};
    std::array<uint8_t, LedBlockLength> Led{};
    TDpiTableBytes Dpi{};
    uint8_t ReportRateCode = 0;
};

// Encodes the four pieces of `profile` as given (the caller sets the button count the mouse
// takes). Throws EncoderError when a value does not fit; nothing is returned half filled.
TEncodedProfileTables EncodeProfileTables(const TMouseProfileInfo& profile);

using TProfileTablesDigest = std::array<uint8_t, 8>;
// 64-bit FNV-1a over the four pieces in write order: enough to tell a changed table from an
// unchanged one; it guards against accidents, not against anyone forging tables.
TProfileTablesDigest DigestOf(const TEncodedProfileTables& tables);

class ProfileWriteRecord {
public:
    // The record lives under `keyPath` (the profiles' registry key). `registry` must outlive
    // the object.
    ProfileWriteRecord(RegistryStore& registry, std::string keyPath);

    // True when the recorded digest of profile `profileIndex` (0..4) is `digest`. A missing,
    // unreadable or malformed record does not match.
    bool Matches(int profileIndex, const TProfileTablesDigest& digest) const;
    // Records `digest` after all four pieces were written. A record that cannot be stored
    // only makes the next Apply write the profile again.
    void Remember(int profileIndex, const TProfileTablesDigest& digest);
    // Drops the record after a failed write: what the mouse holds is not known then.
    void Forget(int profileIndex);

    // The registry value name of profile `profileIndex`'s record.
    static std::string ValueName(int profileIndex);

private:
    RegistryStore& registry_;
    std::string keyPath_;
};

} // namespace zrv
