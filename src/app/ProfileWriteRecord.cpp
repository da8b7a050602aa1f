#include "app/ProfileWriteRecord.h"

#include "common/DebugLog.h"
#include "profiles/RegistryStore.h"

#include <span>

namespace zrv {

namespace {

constexpr uint64_t FnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr uint64_t FnvPrime = 0x100000001b3ULL;

uint64_t Mix(uint64_t hash, std::span<const uint8_t> bytes) {
    for (const uint8_t byte : bytes) {
        hash = (hash ^ byte) * FnvPrime;
    }
    return hash;
}

} // namespace

TEncodedProfileTables EncodeProfileTables(const TMouseProfileInfo& profile) {
    TEncodedProfileTables tables;
    tables.Buttons = EncodeButtonTable(profile);
    tables.Led = EncodeLedBlock(profile.ConfigInfo.LEDConfig);
    tables.Dpi = EncodeDpiTable(profile);
    tables.ReportRateCode = EncodeReportRateCode(profile);
    return tables;
}

TProfileTablesDigest DigestOf(const TEncodedProfileTables& tables) {
    uint64_t hash = FnvOffsetBasis;
    hash = Mix(hash, tables.Buttons);
    hash = Mix(hash, tables.Led);
    hash = Mix(hash, tables.Dpi);
    hash = Mix(hash, std::span<const uint8_t>(&tables.ReportRateCode, 1));
    TProfileTablesDigest digest{};
    for (size_t k = 0; k < digest.size(); ++k) {
        digest[k] = static_cast<uint8_t>(hash >> (8 * k)); // little-endian, like every record
    }
    return digest;
}

ProfileWriteRecord::ProfileWriteRecord(RegistryStore& registry, std::string keyPath)
    : registry_(registry), keyPath_(std::move(keyPath)) {}

std::string ProfileWriteRecord::ValueName(int profileIndex) {
    return "WrittenToMouse" + std::to_string(profileIndex + 1) + ".digest";
}

bool ProfileWriteRecord::Matches(int profileIndex, const TProfileTablesDigest& digest) const {
    const auto stored = registry_.ReadValue(HKEY_CURRENT_USER, keyPath_, ValueName(profileIndex));
    return stored && stored->Type == REG_BINARY &&
           std::equal(stored->Data.begin(), stored->Data.end(), digest.begin(), digest.end());
}

void ProfileWriteRecord::Remember(int profileIndex, const TProfileTablesDigest& digest) {
    if (!registry_.WriteBinary(HKEY_CURRENT_USER, keyPath_, ValueName(profileIndex), digest)) {
        DebugLog("apply: the record of profile %d was not stored; it is written again next time",
                 profileIndex);
    }
}

void ProfileWriteRecord::Forget(int profileIndex) {
    registry_.DeleteValue(HKEY_CURRENT_USER, keyPath_, ValueName(profileIndex));
}

} // namespace zrv
