/*
 * Keeps the mouse profiles and their settings in three layers: the registry or a file, a byte
 * stream in each TuiProfile, and fixed-layout records such as FCurrentProfileInfo. Loading copies
 * store to stream to record. Saving goes the other way in separate steps, so an edited record
 * reaches the store only after it is written back to its stream and the stream is saved.
 * FProfileIndex tells which profile is current. ReleaseProfileStreams frees the streams of
 * unchanged profiles and ProfileStream loads them again on next use, so indexed access goes
 * through ProfileStream.
 */
#include "profiles/TDM.h"

#include "common/DebugLog.h"
#include "common/SystemLanguage.h"
#include "common/TextFields.h"
#include "common/UserNotice.h"
#include "profiles/FactoryDefaults.h"
#include "profiles/UserFolders.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace zrv {

namespace {

// The field is a fixed array of UTF-16 units, so its capacity goes along to bound the read.
std::string ItemText(const char16_t* field, size_t capacity) {
    return ToUtf8(ReadFixedText(field, capacity));
}

// Creates a folder (one level); the caller's folder is part of the data model, so a
// failure is an I/O error for the caller.
void CreateFolderOrThrow(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        return;
    }
    std::filesystem::create_directory(folder, error);
    // Checked again after creation: another process may have made the folder meanwhile, which is
    // fine, while a plain file of that name is not and is reported as not_a_directory.
    if (error || !std::filesystem::is_directory(folder)) {
        throw std::filesystem::filesystem_error(
            "cannot create folder", folder,
            error ? error : std::make_error_code(std::errc::not_a_directory));
    }
}

// The record's memory layout is the stored format, and the size comes from the deduced type. Pass
// the record itself: a pointer would also compile, but would copy only the size of a pointer.
template <typename Record> int ReadInto(const TuiProfile& profile, Record& record) {
    return profile.Read(&record, static_cast<int>(sizeof(Record)));
}

template <typename Record> int WriteFrom(TuiProfile& profile, const Record& record) {
    return profile.Write(&record, static_cast<int>(sizeof(Record)));
}

} // namespace

// Without a registry argument the store shared by this user is taken. The options are read first
// because ProfileRegFolder, the key path of the streams, comes from them.
TDM::TDM(const std::filesystem::path& configFile, std::shared_ptr<RegistryStore> registry)
    : registry_(registry ? std::move(registry) : RegistryStore::ForCurrentUser()) {
    FOptionsFromConfigFile = ReadOptionsFromConfigFile(configFile);
    FOtherConfig = ReadOtherConfigFromConfigFile(configFile);
    // The HID collection selector (usage 1, usage page 0xFFA0) belongs to the device link,
    // which sets it itself.
    FProfileGroupIndex = 0;
    // The order matters. The components need their registry and default handlers before anything
    // loads, the setting group must be there before LoadProfile takes file names and UseFile from
    // it, and CurrentGame must be read before the final switch.
    SetUpComponents();
    LoadProfileSettingGroup();
    LoadAllSettings();
    for (int index = 0; index < ProfileCount; ++index) {
        LoadProfile(index);
    }
    // A valid CurrentGame replaces the index that AdoptGroupSelection took from the group, so
    // after start-up the last game used decides which profile is current.
    SwitchToProfile(FAllProfileSettingInfo.CurrentGame);
}

void TDM::SetUpComponents() {
    TuiProfile* all[] = {&uiProfileAllSettingInfo, &uiProfileGame1,       &uiProfileGame2,
                         &uiProfileGame3,          &uiProfileGame4,       &uiProfileGame5,
                         &uiProfileSettingGroup,   &uiProfileDefaultGame, &uiProfileTest,
                         &uiProfileRecordMacroInfo};
    for (TuiProfile* profile : all) {
        profile->SetRegistry(registry_);
    }
    // The last entry is null. Loops over this array stop at ProfileCount and so do not reach it.
    FProfileGroup = {&uiProfileGame1, &uiProfileGame2, &uiProfileGame3,
                     &uiProfileGame4, &uiProfileGame5, nullptr};
    for (int index = 0; index < ProfileCount; ++index) {
        // The handler runs long after this loop, so it holds its own copy of the number. Defaults
        // are numbered from 1: index 0 restores profile 1, index 4 restores profile 5.
        FProfileGroup[index]->OnRestoreToDefault = [number = index + 1](TMemoryStream& stream) {
            RestoreProfileStreamToDefault(stream, number);
        };
    }
    uiProfileDefaultGame.OnRestoreToDefault = [](TMemoryStream& stream) {
        RestoreProfileStreamToDefault(stream, 1);
    };
    uiProfileTest.OnRestoreToDefault = [](TMemoryStream& stream) {
        RestoreTestProfileStreamToDefault(stream);
    };
    uiProfileAllSettingInfo.OnRestoreToDefault = [](TMemoryStream& stream) {
        // The language is asked for when the defaults are restored, not when the handler is set.
        RestoreAllSettingsStreamToDefault(stream, SystemLanguageId());
    };
    // The locations are worked out at restore time from the options.
    // GetPersonalDocumentProfilePath also creates the profile folder and throws when it cannot, so
    // restoring this stream can raise a filesystem_error.
    uiProfileSettingGroup.OnRestoreToDefault = [this](TMemoryStream& stream) {
        const ProfileLocationDefaults locations{FOptionsFromConfigFile.ProfileRegFolder,
                                                FOptionsFromConfigFile.ProfileNamePrefix,
                                                GetPersonalDocumentProfilePath()};
        RestoreProfileSettingGroupStreamToDefault(stream, locations);
    };
}

void TDM::SizeStream(TuiProfile& profile, size_t size) {
    profile.ZeroFill(size);
}

// Names the registry value and gives the stream its full size in zeros before a load is tried, so
// that defaults have a whole record to fill if nothing can be loaded.
void TDM::PrepareRegistryStream(TuiProfile& profile, const char* valueName, size_t size) {
    profile.SetRootKey(HKEY_CURRENT_USER);
    profile.SetFileName(valueName);
    profile.SetKeyPath(FOptionsFromConfigFile.ProfileRegFolder);
    SizeStream(profile, size);
}

void TDM::LoadProfileSettingGroup() {
    PrepareRegistryStream(uiProfileSettingGroup, ProfileSettingGroupValueName,
                          sizeof(TProfileSettingGroup));
    // On a first run nothing is stored yet; the defaults are built and saved at once, so the next
    // start finds them.
    if (!uiProfileSettingGroup.LoadStreamFromRegistry()) {
        uiProfileSettingGroup.RestoreToDefault();
        uiProfileSettingGroup.SaveStreamToRegistry();
    }
    ReadInto(uiProfileSettingGroup, FProfileSettingGroup);
    AdoptGroupSelection();
}

// A stored group number outside 0..1, or a group entry outside 0..4, would index past the
// arrays; both are taken as 0.
void TDM::AdoptGroupSelection() {
    // Only the working copies FProfileGroupIndex and FProfileIndex are corrected; the record keeps
    // the number it was loaded with. For example, a stored group 5 selects group 0, and if that
    // group's entry is 7, profile index 0 is used.
    int group = FProfileSettingGroup.CurrentProfileGroup;
    if (!IsProfileGroupIndexInRange(group)) {
        DebugLog("profiles: stored profile group %d is not 0 or 1; using 0", group);
        group = 0;
    }
    FProfileGroupIndex = group;
    const int index = FProfileSettingGroup.ProfileIndexOfProfileGroup[group];
    FProfileIndex = IsProfileIndexInRange(index) ? index : 0;
}

void TDM::LoadAllSettings() {
    PrepareRegistryStream(uiProfileAllSettingInfo, AllSettingsValueName, sizeof(TALLGAMESINFO));
    if (!uiProfileAllSettingInfo.LoadStreamFromRegistry()) {
        uiProfileAllSettingInfo.RestoreToDefault();
        uiProfileAllSettingInfo.SaveStreamToRegistry();
    }
    ReadInto(uiProfileAllSettingInfo, FAllProfileSettingInfo);
    // The macro stream only gets its location and the present content of FRecordMacroInfo here.
    // Its stored value is read by LoadRecordMacroInfoFromRegistry.
    uiProfileRecordMacroInfo.SetRootKey(HKEY_CURRENT_USER);
    uiProfileRecordMacroInfo.SetFileName(RecordMacroValueName);
    uiProfileRecordMacroInfo.SetKeyPath(FOptionsFromConfigFile.ProfileRegFolder);
    WriteFrom(uiProfileRecordMacroInfo, FRecordMacroInfo);
}

// Fills one stream from the place its group entry names. It runs at start-up and again when
// ProfileStream needs a released stream. The index must be in range, as it is not checked here.
// FCurrentProfileInfo is not touched; callers copy the record out themselves.
void TDM::LoadProfile(int index) {
    TuiProfile& profile = *FProfileGroup[index];
    const TProfileSettingItem& item = FProfileSettingGroup.ProfileSettingList[index];
    profile.SetRootKey(HKEY_CURRENT_USER);
    profile.SetFileName(ItemText(item.FileName, std::size(item.FileName)));
    profile.SetFilePath(ItemText(item.FilePath, std::size(item.FilePath)));
    profile.SetKeyPath(FOptionsFromConfigFile.ProfileRegFolder);
    // A stored record replaces the stream whole: sized (and zeroed, 35 pages of memory first
    // touched) only when the defaults or a file fill it.
    if (item.UseFile == 0 && profile.LoadStreamFromRegistry()) {
        return;
    }
    SizeStream(profile, sizeof(TMouseProfileInfo));
    if (item.UseFile == 0) {
        // These defaults stay in memory; unlike the two settings records, they are not written to
        // the registry here.
        profile.RestoreToDefault();
    } else if (item.UseFile == 1) {
        LoadProfileFromFile(index, item);
    }
}

// A profile kept in a file. A missing file is created with the defaults. A file that exists
// but cannot be read is left alone (the defaults are used in memory only), so a passing read
// error never costs the user a file. When the profile shown is not the one on disk, the user
// is told: edits to it would be lost without a word.
void TDM::LoadProfileFromFile(int index, const TProfileSettingItem& item) {
    TuiProfile& profile = *FProfileGroup[index];
    std::string folder = ItemText(item.FilePath, std::size(item.FilePath));
    // The slash is added only where needed: "docs" and "docs/" with the name "one" both give
    // "docs/one". An empty folder stays empty, which leaves the bare name, relative to the working
    // directory.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    const std::string path = folder + ItemText(item.FileName, std::size(item.FileName));
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) {
        profile.RestoreToDefault();
        SaveRestoredProfile(index, path, [&] { return profile.SaveStreamToFile(path); });
        return;
    }
    // The two kinds of failure are kept apart: an exception means the file could not be read and
    // must not be overwritten, while false leads to the save attempt below.
    try {
        if (profile.LoadStreamFromFile(path)) {
            return;
        }
    } catch (const std::filesystem::filesystem_error& error) {
        profile.RestoreToDefault();
        ReportStoreProblem("profile " + std::to_string(index + 1) + ": its file " + path +
                           " cannot be read (" + error.code().message() +
                           "); the factory settings are used until it can");
        return;
    }
    // Something other than a regular file stands at the path (a folder, a pipe).
    profile.RestoreToDefault();
    SaveRestoredProfile(index, profile.FilePath() + profile.FileName(),
                        [&] { return profile.SaveStreamToFile(); });
}

void TDM::SaveRestoredProfile(int index, const std::string& path,
                              const std::function<bool()>& save) {
    // This reason stands when save returns false; an exception replaces it with the system's own
    // message. Either way the failure ends here as a report, so one profile that cannot be saved
    // does not stop the others from loading.
    std::string reason = "its folder cannot be created";
    try {
        if (save()) {
            return;
        }
    } catch (const std::filesystem::filesystem_error& error) {
        reason = error.code().message();
    }
    ReportStoreProblem("profile " + std::to_string(index + 1) + " could not be saved to " + path +
                       " (" + reason + "); it is kept in memory only");
}

// The list collects each message, even one that the notice does not show again.
void TDM::ReportStoreProblem(const std::string& message) {
    FStoreProblems.push_back(message);
    TellUserOnce("profile files", message);
}

bool TDM::IsProfileIndexInRange(int AProfileIndex) {
    return AProfileIndex >= 0 && AProfileIndex < ProfileCount;
}

bool TDM::IsProfileGroupIndexInRange(int AProfileGroupIndex) {
    return AProfileGroupIndex >= 0 && AProfileGroupIndex < ProfileGroupCount;
}

// Gives an index that is fit for the arrays even if FProfileIndex is not: 3 stays 3, -1 becomes 0.
int TDM::CurrentSlot() const {
    return IsProfileIndexInRange(FProfileIndex) ? FProfileIndex : 0;
}

// Access by index goes through here so that nobody reads or saves an emptied stream. The index
// must already be checked. LoadProfile works on FProfileGroup directly, so the reload does not
// come back into this method.
TuiProfile& TDM::ProfileStream(int index) {
    if (FStreamReleased[index]) {
        FStreamReleased[index] = false;
        LoadProfile(index);
    }
    return *FProfileGroup[index];
}

void TDM::ReleaseProfileStreams() {
    for (int index = 0; index < ProfileCount; ++index) {
        // A profile marked as changed keeps its stream, since loading it again from the store
        // would lose the edits.
        if (FProfileChanged[index] || FStreamReleased[index]) {
            continue;
        }
        // The stream trades its buffer for that of an empty temporary, which takes the old memory
        // with it at the end of the statement.
        TMemoryStream().swap(FProfileGroup[index]->Stream());
        FStreamReleased[index] = true;
    }
}

bool TDM::IsProfileStreamReleased(int AIndex) const {
    return IsProfileIndexInRange(AIndex) && FStreamReleased[AIndex];
}

bool TDM::SwitchToProfile(int AProfileIndex) {
    if (!IsProfileIndexInRange(AProfileIndex)) {
        return false;
    }
    // FCurrentProfileInfo is overwritten below, so edits to it must have gone through
    // SaveBackToCurrentProfileInfo before switching. CurrentGame follows in memory only, until
    // SaveBackAllProfileSettingInfo stores it.
    FProfileIndex = AProfileIndex;
    ReadInto(ProfileStream(AProfileIndex), FCurrentProfileInfo);
    FAllProfileSettingInfo.CurrentGame = static_cast<uint16_t>(AProfileIndex);
    return true;
}

bool TDM::SwitchToProfileGroup(int AProfileGroupIndex) {
    if (!IsProfileGroupIndexInRange(AProfileGroupIndex)) {
        return false;
    }
    // The number goes into the record first because AdoptGroupSelection derives the selection from
    // there. With entries {0, 3}, switching to group 1 makes profile index 3 current and loads its
    // record. The registry learns of it through SaveProfileGroupSettingInfoToRegistry.
    FProfileSettingGroup.CurrentProfileGroup = AProfileGroupIndex;
    AdoptGroupSelection();
    SwitchToProfile(FProfileIndex);
    return true;
}

bool TDM::ReadCurrentProfileInfo() {
    ReadInto(CurrentProfileStream(), FCurrentProfileInfo);
    return true;
}

bool TDM::ReadProfileInfo(TMouseProfileInfo& AProfileInfo, int AProfileIndex) {
    if (!IsProfileIndexInRange(AProfileIndex)) {
        return false;
    }
    ReadInto(ProfileStream(AProfileIndex), AProfileInfo);
    return true;
}

// Moves the edited record into its stream, which the file saves and the release logic work from.
// The mark keeps ReleaseProfileStreams from dropping the edit before it is stored.
void TDM::SaveBackToCurrentProfileInfo() {
    WriteFrom(CurrentProfileStream(), FCurrentProfileInfo);
    FProfileChanged[CurrentSlot()] = true;
}

bool TDM::SaveBackToProfileInfo(const TMouseProfileInfo& AProfileInfo, int AProfileIndex) {
    if (!IsProfileIndexInRange(AProfileIndex)) {
        return false;
    }
    WriteFrom(ProfileStream(AProfileIndex), AProfileInfo);
    return true;
}

void TDM::SaveCurrentProfileInfoToRegistry() {
    SaveBackToCurrentProfileInfo();
    CurrentProfileStream().SaveStreamToRegistry();
}

// Saves the stream as it stands. Edits still in FCurrentProfileInfo are not included unless
// SaveBackToCurrentProfileInfo ran first; the registry variant above does that itself.
void TDM::SaveCurrentProfileInfoToFile() {
    CurrentProfileStream().SaveStreamToFile();
}

void TDM::SaveCurrentProfileInfoToFile(const std::string& AFile) {
    CurrentProfileStream().SaveStreamToFile(AFile);
}

bool TDM::SaveProfileInfoToRegistry(int AProfileIndex) {
    if (!IsProfileIndexInRange(AProfileIndex)) {
        return false;
    }
    ProfileStream(AProfileIndex).SaveStreamToRegistry();
    return true;
}

void TDM::SaveBackAllProfileInfo() {
    SaveBackAllProfileInfoToRegistry();
}

// A released stream is loaded again before it is saved, so its stored record is not replaced by an
// empty one. Edits that are only in FCurrentProfileInfo are not picked up.
void TDM::SaveBackAllProfileInfoToRegistry() {
    for (int index = 0; index < ProfileCount; ++index) {
        ProfileStream(index).SaveStreamToRegistry();
    }
}

void TDM::SaveBackAllProfileInfoToFile() {
    for (int index = 0; index < ProfileCount; ++index) {
        ProfileStream(index).SaveStreamToFile();
    }
}

void TDM::SaveBackAllProfileSettingInfo() {
    // FProfileIndex is what counts as current, so the record is brought into line with it before
    // it is stored.
    FAllProfileSettingInfo.CurrentGame = static_cast<uint16_t>(FProfileIndex);
    WriteFrom(uiProfileAllSettingInfo, FAllProfileSettingInfo);
    uiProfileAllSettingInfo.SaveStreamToRegistry();
}

// Stops at the stream; SaveProfileGroupSettingInfoToRegistry does the same copy and then stores
// it.
void TDM::SaveBackToProfileGroupSettingInfo() {
    WriteFrom(uiProfileSettingGroup, FProfileSettingGroup);
}

void TDM::SaveProfileGroupSettingInfoToRegistry() {
    WriteFrom(uiProfileSettingGroup, FProfileSettingGroup);
    uiProfileSettingGroup.SaveStreamToRegistry();
}

// Reloads the settings shared by the profiles, not the profile streams. The current profile also
// stays as it is, even when the CurrentGame read here differs.
void TDM::LoadAllProfileInfoFromRegistry() {
    if (!uiProfileAllSettingInfo.LoadStreamFromRegistry()) {
        uiProfileAllSettingInfo.RestoreToDefault();
        uiProfileAllSettingInfo.SaveStreamToRegistry();
    }
    ReadInto(uiProfileAllSettingInfo, FAllProfileSettingInfo);
}

void TDM::LoadProfileGroupSettingInfoFromRegistry() {
    if (!uiProfileSettingGroup.LoadStreamFromRegistry()) {
        uiProfileSettingGroup.RestoreToDefault();
        uiProfileSettingGroup.SaveStreamToRegistry();
    }
    ReadInto(uiProfileSettingGroup, FProfileSettingGroup);
    // This can move FProfileIndex, but FCurrentProfileInfo still holds the earlier profile until
    // SwitchToProfile or ReadCurrentProfileInfo is called.
    AdoptGroupSelection();
}

bool TDM::LoadCurrentProfileInfoFromRegistry() {
    const bool loaded = CurrentProfileStream().LoadStreamFromRegistry();
    // Read back even after a failed load, so that the record agrees with whatever the stream now
    // holds.
    ReadInto(CurrentProfileStream(), FCurrentProfileInfo);
    return loaded;
}

bool TDM::LoadCurrentProfileInfoFromFile(const std::string& AFile) {
    const bool loaded = CurrentProfileStream().LoadStreamFromFile(AFile);
    // Here a failed load leaves the record alone, and a filesystem_error from the read passes on
    // to the caller.
    if (loaded) {
        ReadInto(CurrentProfileStream(), FCurrentProfileInfo);
    }
    return loaded;
}

// Only the bytes are exchanged; the profile keeps its key, file name and folder, so a later save
// goes to the same place.
void TDM::ReplaceCurrentProfileStream(TMemoryStream content) {
    CurrentProfileStream().Stream() = std::move(content);
    ReadInto(CurrentProfileStream(), FCurrentProfileInfo);
}

// Refreshes the stream only. If this is the current profile, ReadCurrentProfileInfo is needed to
// bring FCurrentProfileInfo up to date.
bool TDM::LoadProfileInfoFromRegistry(int AProfileIndex) {
    if (!IsProfileIndexInRange(AProfileIndex)) {
        return false;
    }
    return ProfileStream(AProfileIndex).LoadStreamFromRegistry();
}

// The defaults go to the stream through its handler and from there into the record. Nothing is
// stored yet, hence the changed mark.
void TDM::RestoreCurrentProfileInfoToDefault() {
    CurrentProfileStream().RestoreToDefault();
    ReadInto(CurrentProfileStream(), FCurrentProfileInfo);
    FProfileChanged[CurrentSlot()] = true;
}

void TDM::RestoreAllProfileInfoToDefault() {
    for (int index = 0; index < ProfileCount; ++index) {
        ProfileStream(index).RestoreToDefault();
        FProfileChanged[index] = true;
    }
    // One read after the loop is enough, as only the current profile has a copy in
    // FCurrentProfileInfo.
    ReadInto(CurrentProfileStream(), FCurrentProfileInfo);
}

bool TDM::RestoreProfileInfoToDefault(int AProfileIndex) {
    if (!IsProfileIndexInRange(AProfileIndex)) {
        return false;
    }
    ProfileStream(AProfileIndex).RestoreToDefault();
    FProfileChanged[AProfileIndex] = true;
    return true;
}

bool TDM::RestoreProfileGroupToDefault(int AProfileGroupIndex) {
    if (!IsProfileGroupIndexInRange(AProfileGroupIndex)) {
        return false;
    }
    const int index = FProfileSettingGroup.ProfileIndexOfProfileGroup[AProfileGroupIndex];
    // The current profile takes the longer way so that FCurrentProfileInfo follows its stream. An
    // entry outside the profile range restores nothing, yet the call still returns true, which
    // speaks for the group number only.
    if (index == FProfileIndex) {
        RestoreCurrentProfileInfoToDefault();
    } else if (IsProfileIndexInRange(index)) {
        ProfileStream(index).RestoreToDefault();
    }
    return true;
}

void TDM::RestoreProfileSettingGroupToDefault() {
    uiProfileSettingGroup.RestoreToDefault();
    uiProfileSettingGroup.SaveStreamToRegistry();
}

void TDM::RestoreToDefaultCPISetting() {
    // The zrv:: prefix is needed: inside the class the method's own name hides the free function.
    // Only FCurrentProfileInfo changes, so SaveBackToCurrentProfileInfo must follow for the stream
    // to get it.
    zrv::RestoreToDefaultCPISetting(FCurrentProfileInfo);
}

void TDM::RestoreToDefaultLightAndReportAdvancedSetting() {
    zrv::RestoreToDefaultLightAndReportAdvancedSetting(FCurrentProfileInfo);
}

void TDM::InitTestDefaultValue() {
    const struct {
        TuiProfile* profile;
        const char* valueName;
        TMouseProfileInfo* record;
    } images[] = {{&uiProfileTest, TestProfileValueName, &FTestProfileInfo},
                  {&uiProfileDefaultGame, DefaultProfileValueName, &FDefaultProfileInfo}};
    for (const auto& image : images) {
        image.profile->SetRootKey(HKEY_CURRENT_USER);
        image.profile->SetFileName(image.valueName);
        image.profile->SetKeyPath(FOptionsFromConfigFile.ProfileRegFolder);
        // The record is written first so the stream holds a whole record for the defaults to go
        // into; the result is then read back. Both images stay in memory, as nothing here saves
        // them.
        WriteFrom(*image.profile, *image.record);
        image.profile->RestoreToDefault();
        ReadInto(*image.profile, *image.record);
    }
}

// The save methods of this class leave the mark set, so a caller that has stored a profile clears
// it here. Until then ReleaseProfileStreams keeps that stream. An index out of range is ignored.
void TDM::SetProfileChanged(int AIndex, bool AIsChanged) {
    if (IsProfileIndexInRange(AIndex)) {
        FProfileChanged[AIndex] = AIsChanged;
    }
}

bool TDM::IsProfileChanged(int AIndex) const {
    return IsProfileIndexInRange(AIndex) && FProfileChanged[AIndex];
}

bool TDM::ChangeCurrentProfileFileNameAndPath(const std::string& AProfileFilePath) {
    std::string folder;
    std::string name;
    SplitFolderAndName(AProfileFilePath, folder, name);
    TuiProfile& profile = CurrentProfileStream();
    profile.SetFileName(name);
    profile.SetFilePath(folder);
    // The group entry must change along with the stream, because LoadProfile takes the name and
    // folder from the entry when it reloads a released stream. No file is moved, and the new
    // location lasts beyond this run only once the setting group is saved.
    TProfileSettingItem& item = FProfileSettingGroup.ProfileSettingList[CurrentSlot()];
    WriteFixedText(item.FileName, FromUtf8(name));
    WriteFixedText(item.FilePath, FromUtf8(folder));
    return true;
}

void TDM::SaveBackRecordMacroInfoToRegistry(const TMACROKEYINFO& ARecordMacroInfo) {
    WriteFrom(uiProfileRecordMacroInfo, ARecordMacroInfo);
    uiProfileRecordMacroInfo.SaveStreamToRegistry();
}

// SetUpComponents gives this stream no default handler, so unlike the other settings there is
// nothing to restore when no macro has been stored.
void TDM::LoadRecordMacroInfoFromRegistry() {
    uiProfileRecordMacroInfo.LoadStreamFromRegistry();
    ReadInto(uiProfileRecordMacroInfo, FRecordMacroInfo);
}

bool TDM::SaveActiveProfileId(int AProfileIndex) {
    const std::string& key = FOptionsFromConfigFile.ProfileRegFolder;
    // WriteDword would create a missing key by itself; opening without create first makes the call
    // fail instead when the profile key does not exist.
    if (!registry_->OpenKey(HKEY_CURRENT_USER, key, false)) {
        return false;
    }
    return registry_->WriteDword(HKEY_CURRENT_USER, key, ActiveProfileIdValueName,
                                 static_cast<uint32_t>(AProfileIndex));
}

// Windows always has the documents folder; a fresh Linux home may not, so it is created
// with its parents before the one-level profile folder.
std::string TDM::GetPersonalDocumentProfilePath() {
    const std::filesystem::path documents = DocumentsFolder();
    std::error_code ignored;
    // The error can be ignored because CreateFolderOrThrow fails below, with a message, if the
    // documents folder is still missing.
    std::filesystem::create_directories(documents, ignored);
    const std::filesystem::path folder = documents / FOptionsFromConfigFile.ProfileFolder;
    CreateFolderOrThrow(folder);
    std::string path = folder.string();
    // The slash lets callers append a file name directly. The path cannot be empty here, since
    // CreateFolderOrThrow would have thrown for it.
    if (path.back() != '/') {
        path += '/';
    }
    return path;
}

std::string TDM::GetPersonalDocumentMacroDatabasePath() {
    // Folders are made one level at a time, so the profile folder has to exist before the macro
    // folder inside it; the call sees to that.
    const std::filesystem::path folder = std::filesystem::path(GetPersonalDocumentProfilePath()) /
                                         FOptionsFromConfigFile.ProfileMacroFolder;
    CreateFolderOrThrow(folder);
    return (folder / MacroDatabaseFileName).string();
}

// Returns each macro index once, in the order first met: buttons using macros 4, 2 and 4 give {4,
// 2}. It reads the streams, so edits held only in FCurrentProfileInfo do not count. Released
// streams are loaded again on the way.
std::vector<int> TDM::GetAllProfilesMacroIndexList() {
    std::vector<int> indexes;
    // The record covers many pages of memory, so one is kept on the heap and reused for each
    // profile.
    auto profile = std::make_unique<TMouseProfileInfo>();
    for (int index = 0; index < ProfileCount; ++index) {
        // Cleared each time so that a short stream cannot leave the previous profile's buttons in
        // the record.
        std::memset(static_cast<void*>(profile.get()), 0, sizeof(TMouseProfileInfo));
        ReadInto(ProfileStream(index), *profile);
        // The count comes from stored data and is limited to the slots of the array: -3 becomes 0,
        // and a count too large becomes ProfileButtonSlots.
        const int buttons = std::clamp(profile->ConfigInfo.ButtonCount, 0, ProfileButtonSlots);
        for (int button = 0; button < buttons; ++button) {
            const TBUTTONFUNCINFO& entry = profile->ConfigInfo.ButtonFuncInfo[button];
            const int macro = entry.MacroKeyInfo.nMacroIndex;
            // nMacroIndex counts only for buttons of the macro class; for other buttons the number
            // is passed over.
            if (entry.FunctionClass == FunctionClassMacro &&
                std::find(indexes.begin(), indexes.end(), macro) == indexes.end()) {
                indexes.push_back(macro);
            }
        }
    }
    return indexes;
}

} // namespace zrv
