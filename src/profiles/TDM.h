// TDM, the profile manager: the single owner of every persistent setting of a program. It
// holds the five profiles, the profile-group record, the all-settings record and the
// installation options, loads them when created, keeps one profile as the working copy
// that the user interface edits, and offers write-back, save, restore and switch.
// UI-free: no operation shows anything or talks to the mouse.
#pragma once

#include "common/ConfigFile.h"
#include "common/ProfileRecords.h"
#include "profiles/TuiProfile.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zrv {

inline constexpr const char* AllSettingsValueName = "allsettings.pfd";
inline constexpr const char* ProfileSettingGroupValueName = "ProfileSettingGroup.pfd";
inline constexpr const char* RecordMacroValueName = "RecordRPROFILE.pfd";
inline constexpr const char* TestProfileValueName = "K5130ProfileTest.pfd";
inline constexpr const char* DefaultProfileValueName = "K5130ProfileDef.pfd";
inline constexpr const char* ActiveProfileIdValueName = "ProfileID";
inline constexpr const char* MacroDatabaseFileName = "MacroSet.MSDB";
constexpr int ProfileGroupCount = 2;

class TDM {
public:
    // Runs the start-up sequence: reads config.ini, then loads (or creates with their
    // defaults) the group record, the all-settings record and the five profiles, and
    // switches to the stored current profile. Throws std::filesystem::filesystem_error when
    // the profile folders cannot be created.
    explicit TDM(const std::filesystem::path& configFile = ConfigFilePath(),
                 std::shared_ptr<RegistryStore> registry = nullptr);
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    TuiProfile uiProfileAllSettingInfo;
    TuiProfile uiProfileGame1;
    TuiProfile uiProfileGame2;
    TuiProfile uiProfileGame3;
    TuiProfile uiProfileGame4;
    TuiProfile uiProfileGame5;
    TuiProfile uiProfileSettingGroup;
    TuiProfile uiProfileDefaultGame;
    TuiProfile uiProfileTest;
    TuiProfile uiProfileRecordMacroInfo;

    // The records are packed; their UTF-16 fields sit at even offsets, so the records are
    // kept aligned for those fields to be read in place.
    alignas(8) TALLGAMESINFO FAllProfileSettingInfo{};
    std::array<TuiProfile*, 6> FProfileGroup{}; // entry 5 stays unassigned
    std::array<bool, ProfileCount> FProfileChanged{};
    alignas(8) TProfileSettingGroup FProfileSettingGroup{};
    int FProfileGroupIndex = 0;
    int FProfileIndex = 0;
    alignas(8) TMouseProfileInfo FCurrentProfileInfo{};
    TOtherConfigValues FOtherConfig;
    alignas(8) TMouseProfileInfo FDefaultProfileInfo{};
    alignas(8) TMouseProfileInfo FTestProfileInfo{};
    alignas(8) TMACROKEYINFO FRecordMacroInfo{};
    TOptionsFromConfigFile FOptionsFromConfigFile;

    static bool IsProfileIndexInRange(int AProfileIndex);
    static bool IsProfileGroupIndexInRange(int AProfileGroupIndex);

    bool SwitchToProfile(int AProfileIndex);
    bool SwitchToProfileGroup(int AProfileGroupIndex);
    bool ReadCurrentProfileInfo();
    bool ReadProfileInfo(TMouseProfileInfo& AProfileInfo, int AProfileIndex);

    void SaveBackToCurrentProfileInfo();
    bool SaveBackToProfileInfo(const TMouseProfileInfo& AProfileInfo, int AProfileIndex);
    void SaveCurrentProfileInfoToRegistry();
    void SaveCurrentProfileInfoToFile();
    void SaveCurrentProfileInfoToFile(const std::string& AFile);
    bool SaveProfileInfoToRegistry(int AProfileIndex);
    void SaveBackAllProfileInfo();
    void SaveBackAllProfileInfoToRegistry();
    void SaveBackAllProfileInfoToFile();
    void SaveBackAllProfileSettingInfo();
    void SaveBackToProfileGroupSettingInfo();
    void SaveProfileGroupSettingInfoToRegistry();

    void LoadAllProfileInfoFromRegistry();
    void LoadProfileGroupSettingInfoFromRegistry();
    bool LoadCurrentProfileInfoFromRegistry();
    bool LoadCurrentProfileInfoFromFile(const std::string& AFile);
    bool LoadProfileInfoFromRegistry(int AProfileIndex);
    // Puts bytes already read (and checked) into the current stream and reads the working
    // copy from it; the current profile changes all at once or not at all.
    void ReplaceCurrentProfileStream(TMemoryStream content);

    void RestoreCurrentProfileInfoToDefault();
    void RestoreAllProfileInfoToDefault();
    bool RestoreProfileInfoToDefault(int AProfileIndex);
    bool RestoreProfileGroupToDefault(int AProfileGroupIndex);
    void RestoreProfileSettingGroupToDefault();
    void RestoreToDefaultCPISetting();
    void RestoreToDefaultLightAndReportAdvancedSetting();
    void InitTestDefaultValue();

    void SetProfileChanged(int AIndex, bool AIsChanged);
    bool IsProfileChanged(int AIndex) const;
    bool ChangeCurrentProfileFileNameAndPath(const std::string& AProfileFilePath);

    void SaveBackRecordMacroInfoToRegistry(const TMACROKEYINFO& ARecordMacroInfo);
    void LoadRecordMacroInfoFromRegistry();

    // Opens the profile registry key without creating it and, if it exists, writes
    // "ProfileID" := AProfileIndex. False when the key is missing or the write failed.
    bool SaveActiveProfileId(int AProfileIndex);

    // <documents>/<ProfileFolder>/, created when missing.
    std::string GetPersonalDocumentProfilePath();
    // <documents>/<ProfileFolder>/<ProfileMacroFolder>/MacroSet.MSDB; both folders are
    // created when missing. This is the file the macro set database loads and saves.
    std::string GetPersonalDocumentMacroDatabasePath();
    // Each macro index that a macro button of any profile uses, once, in order of first use.
    std::vector<int> GetAllProfilesMacroIndexList();

    // The store's problems met since this object was created (a profile file that cannot be
    // read or saved), in the words told to the user.
    const std::vector<std::string>& StoreProblems() const { return FStoreProblems; }

    // Gives back the memory of the five profile streams (140 KB each) for a program that
    // keeps only the current profile's record; a profile with unsaved changes keeps its
    // stream. An operation that needs a released stream first reads it again from the
    // store, as at start.
    void ReleaseProfileStreams();
    bool IsProfileStreamReleased(int AIndex) const;

    // The stream of the current profile.
    TuiProfile& CurrentProfileStream() { return ProfileStream(CurrentSlot()); }
    RegistryStore& Registry() { return *registry_; }

private:
    void SetUpComponents();
    void LoadProfileSettingGroup();
    void LoadAllSettings();
    void LoadProfile(int index);
    void LoadProfileFromFile(int index, const TProfileSettingItem& item);
    void AdoptGroupSelection();
    int CurrentSlot() const;
    // The stream of a profile slot, read again from the store when it was released.
    TuiProfile& ProfileStream(int index);
    void SizeStream(TuiProfile& profile, size_t size);
    void PrepareRegistryStream(TuiProfile& profile, const char* valueName, size_t size);
    // Runs `save` for restored defaults; a failure (false or a file system error) is reported.
    void SaveRestoredProfile(int index, const std::string& path, const std::function<bool()>& save);
    void ReportStoreProblem(const std::string& message);

    std::shared_ptr<RegistryStore> registry_;
    std::vector<std::string> FStoreProblems;
    std::array<bool, ProfileCount> FStreamReleased{};
};

} // namespace zrv
