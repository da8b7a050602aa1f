// The factory defaults of every store of the profile manager, and the two partial resets of
// the working profile. A filler writes into the stored record's bytes in place: fields it
// does not name keep what they had (the user's macro lists, application list and wheel
// entries survive a restore), and it never changes the stream's size.
#pragma once

#include "common/ProfileRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zrv {

constexpr int ProfileFileNameLimit = 20; // units of TProfileSettingItem::FileName in use

// Profile n (1..5) on a whole record: the common values, the profile's colour and DPI level
// and its button table (A for 1, B for 2, C for 3..5).
void FillProfileDefaults(TMouseProfileInfo& profile, int profileNumber);
// The same on a stream holding the record (a shorter stream gets only its front).
void RestoreProfileStreamToDefault(std::vector<uint8_t>& stream, int profileNumber);

// The test profile image: the whole record zeroed first, then its values.
void FillTestProfileDefaults(TMouseProfileInfo& profile);
void RestoreTestProfileStreamToDefault(std::vector<uint8_t>& stream);

// The all-settings record; the language index comes from a short language ID ("0804").
void FillAllSettingsDefaults(TALLGAMESINFO& settings, const std::string& systemLanguageId);
void RestoreAllSettingsStreamToDefault(std::vector<uint8_t>& stream,
                                       const std::string& systemLanguageId);

// Where the group-record defaults put the five profiles.
struct ProfileLocationDefaults {
    std::string ProfileRegFolder;  // registry key of every profile
    std::string ProfileNamePrefix; // first part of file and value names
    std::string ProfileFolder;     // the personal profile folder, ending with '/'
};

// The group record: names, key, folders of the five profiles; group 0 with profiles 0 and 1.
// Creates the profile folder and the five macro folders (one level each); throws
// std::filesystem::filesystem_error when that fails.
void FillProfileSettingGroupDefaults(TProfileSettingGroup& group,
                                     const ProfileLocationDefaults& locations);
void RestoreProfileSettingGroupStreamToDefault(std::vector<uint8_t>& stream,
                                               const ProfileLocationDefaults& locations);

// Prefix + n + ".pfd". A prefix that would make the name longer than the stored field allows
// is cut so that the name still ends in the number and ".pfd".
std::u16string DefaultProfileFileName(const std::string& prefix, int profileNumber);
// Profile folder + "/" + prefix + n + "_Macros". The profile folder already ends with a
// separator, so the stored path holds two before the prefix, as every stored group record
// does; the file system reads them as one.
std::string DefaultMacroFolder(const std::string& profileFolder, const std::string& prefix,
                               int profileNumber);

// 1 for "0804", 2 for "0404", otherwise 0.
uint8_t LanguageIndexOfLanguageId(const std::string& shortId);

// Partial resets of a working profile.
void RestoreToDefaultCPISetting(TMouseProfileInfo& profile);
void RestoreToDefaultLightAndReportAdvancedSetting(TMouseProfileInfo& profile);

} // namespace zrv
