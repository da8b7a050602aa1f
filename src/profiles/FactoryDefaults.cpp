/*
 * Builds the default contents of the mouse profiles, the all-settings record and the profile
 * setting group. The fill functions write into a typed record, and the stream functions run them
 * on raw bytes through EditRecordInStream, so both routes give the same values. A profile is put
 * together in layers: button data is cleared, the shared buttons are set, then the button table
 * and colour chosen by profile number, then pointer and light values. The small setters write just
 * their own fields, so the clearing has to come first. Outside the test profile, fields that no
 * step names keep their old content.
 */
#include "profiles/FactoryDefaults.h"

#include "common/FunctionTable.h"
#include "common/ProfileUID.h"
#include "common/TextFields.h"
#include "input/PredefinedKeys.h"
#include "profiles/TuiProfile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <type_traits>

namespace zrv {

namespace {

// Menu IDs of the entries the default button tables use.
enum DefaultMenuID : int32_t {
    // IDs 1 to 5 have to stay consecutive and in this order, because FillTestProfileDefaults
    // computes them as button + 1.
    MenuClick = 1,
    MenuRightClick = 2,
    MenuMiddleButton = 3,
    MenuForward = 4,
    MenuBackward = 5,
    MenuSingleKey = 6,
    MenuComboKey = 7,
    MenuFireKey = 12,
    MenuCloseWindow = 902,
    MenuShowDesktop = 905,
    MenuBrowserBackward = 908,
    MenuBrowserForward = 909,
    MenuBrowserRefresh = 911,
    MenuPlayPause = 1001,
    MenuPreviousTrack = 1003,
    MenuNextTrack = 1004,
    MenuVolumeUp = 1005,
    MenuVolumeDown = 1006,
    MenuMute = 1007,
    MenuDpiUp = 1302,
    MenuDpiDown = 1303,
    MenuReportRateUp = 1501,
    MenuReportRateDown = 1502,
};

// These bases turn a menu ID into the index a preset lookup takes: 911 - 907 gives browser key 4,
// 1007 - 1001 gives media key 6, and 905 - 901 gives combination 4.
constexpr int FirstBrowserMenuID = 907;
constexpr int FirstMediaMenuID = 1001;
constexpr int FirstAdvancedComboMenuID = 901;

// Virtual-key codes of the default single keys and combinations.
constexpr uint16_t VkTab = 9;
constexpr uint16_t VkLeft = 37;
constexpr uint16_t VkRight = 39;
constexpr uint16_t VkLShift = 160;
constexpr uint16_t VkLControl = 162;
constexpr uint16_t VkLMenu = 164;

// The bytes of an entry that lie ahead of ButtonIndex. Clearing this many leaves ButtonIndex and
// whatever follows it in place.
constexpr size_t ButtonEntryDataBytes = offsetof(TBUTTONFUNCINFO, ButtonIndex); // 4064

// Runs `edit` on the record held at the front of `stream`; the stream's size never changes.
template <typename Record, typename Edit>
void EditRecordInStream(std::vector<uint8_t>& stream, Edit edit) {
    // Trivially copyable lets the record be moved as plain bytes, and an alignment of 1 lets it
    // lie at any address, so the vector's buffer can hold it directly.
    static_assert(std::is_trivially_copyable_v<Record> && alignof(Record) == 1);
    if (stream.size() >= sizeof(Record)) {
        // Edited where it lies: a profile is 140 KB, and every start restores the profiles
        // the user never saved. Moving the bytes onto themselves makes them a Record the
        // edit may use (memmove creates the object it copies into).
        edit(*static_cast<Record*>(std::memmove(stream.data(), stream.data(), sizeof(Record))));
        // Bytes behind the record, if the stream is longer, are left untouched.
        return;
    }
    // A shorter stream: a copy, zeros for what it lacks, and back only the bytes it has.
    auto record = std::make_unique_for_overwrite<Record>();
    auto* bytes = reinterpret_cast<unsigned char*>(record.get());
    const size_t present = std::min(stream.size(), sizeof(Record));
    if (present > 0) {
        std::memcpy(bytes, stream.data(), present);
    }
    // With a stream of 100 bytes, 100 are copied in, the rest of the record is zeroed, and only
    // the first 100 go back after the edit. With an empty stream both copies are skipped, but the
    // edit still runs on the scratch record, so its side effects still happen.
    std::memset(bytes + present, 0, sizeof(Record) - present);
    edit(*record);
    if (present > 0) {
        std::memcpy(stream.data(), record.get(), present);
    }
}

// Row, class, code and menu ID of an entry chosen from the function menu.
void SetMenuFunction(TBUTTONFUNCINFO& entry, int button, int32_t menuId, uint8_t functionClass) {
    // The row is used directly as an index into FunctionTable, so menuId must be one that has a
    // row there.
    const int row = FunctionRowOfMenuID(menuId);
    entry.ButtonIndex = static_cast<uint16_t>(button);
    entry.FunctionRowIndex = static_cast<uint16_t>(row);
    entry.FunctionClass = functionClass;
    // The code is read from the same row that is stored in the entry, so the two cannot disagree.
    entry.FunctionCode = FunctionTable()[static_cast<size_t>(row)].FunctionCode;
    entry.MenuItemID = menuId;
}

// For functions that need no key data. Data already in the entry stays, which is why the tables
// are filled after ClearButtonData or on a zeroed record.
void SetBasic(TMOUSECONFIGINFO& config, int button, int32_t menuId) {
    SetMenuFunction(config.ButtonFuncInfo[button], button, menuId, FunctionClassBasic);
}

// Splits the preset's 16-bit usage into its low and high byte: 0x0223 would be stored as 0x23 in
// nKeyValue1 and 0x02 in nKeyValue2.
void SetConsumerUsage(TBUTTONFUNCINFO& entry, const THID_CODE_INFO& preset) {
    entry.ConsumerKeyInfo.nKeyValue1 = preset.nKeyValue1 & 0xFF;
    entry.ConsumerKeyInfo.nKeyValue2 = static_cast<uint16_t>(preset.nKeyValue1 >> 8);
    entry.ConsumerKeyInfo.nModifier = 0;
}

// The menu ID serves twice: it selects the function row, and its distance from FirstMediaMenuID
// selects the preset, so MenuMute (1007) takes preset 6. The preset starts zeroed, so a field the
// lookup does not set counts as 0.
void SetMediaKey(TMOUSECONFIGINFO& config, int button, int32_t menuId) {
    TBUTTONFUNCINFO& entry = config.ButtonFuncInfo[button];
    SetMenuFunction(entry, button, menuId, FunctionClassConsumer);
    THID_CODE_INFO preset{};
    GetConsumerMediaKey(menuId - FirstMediaMenuID, preset);
    SetConsumerUsage(entry, preset);
}

// Works like SetMediaKey, but with the browser presets: MenuBrowserBackward (908) takes preset 1.
void SetBrowserKey(TMOUSECONFIGINFO& config, int button, int32_t menuId) {
    TBUTTONFUNCINFO& entry = config.ButtonFuncInfo[button];
    SetMenuFunction(entry, button, menuId, FunctionClassConsumer);
    THID_CODE_INFO preset{};
    GetConsumerBrowserKey(menuId - FirstBrowserMenuID, preset);
    SetConsumerUsage(entry, preset);
}

// The lookup writes straight into the entry's ComboKeyInfo: MenuCloseWindow (902) takes preset 1
// and MenuShowDesktop (905) takes preset 4.
void SetPresetCombination(TMOUSECONFIGINFO& config, int button, int32_t menuId) {
    TBUTTONFUNCINFO& entry = config.ButtonFuncInfo[button];
    SetMenuFunction(entry, button, menuId, FunctionClassCombo);
    GetComboKeyB(menuId - FirstAdvancedComboMenuID, entry.ComboKeyInfo);
}

// These combinations share the one menu ID MenuComboKey, so the entries differ only in their key
// data and label, not in their function row.
void SetTabCombination(TMOUSECONFIGINFO& config, int button, int tableDRow,
                       std::u16string_view text) {
    TBUTTONFUNCINFO& entry = config.ButtonFuncInfo[button];
    SetMenuFunction(entry, button, MenuComboKey, FunctionClassCombo);
    GetComboKeyD(tableDRow, entry.ComboKeyInfo);
    // Must follow the lookup, so that these zeros and the label below replace anything it put
    // there. The result has no second key.
    entry.ComboKeyInfo.nKey1Extended = 0;
    entry.ComboKeyInfo.nKeyValue2 = 0;
    entry.ComboKeyInfo.nKey2Extended = 0;
    WriteFixedText(entry.ComboKeyInfo.ComboKeyText, text);
}

// The selector is stored as nKey1Extended: 1 for the arrow keys of table A, 0 for the left-hand
// modifier keys of table C.
void SetSingleKey(TMOUSECONFIGINFO& config, int button, uint16_t virtualKey, uint16_t selector,
                  std::u16string_view text) {
    TBUTTONFUNCINFO& entry = config.ButtonFuncInfo[button];
    SetMenuFunction(entry, button, MenuSingleKey, FunctionClassSingleKey);
    entry.SingleKeyInfo.nKeyValue1 = virtualKey;
    entry.SingleKeyInfo.nKey1Extended = selector;
    WriteFixedText(entry.SingleKeyInfo.SingleKeyText, text);
}

// Buttons of profile 1. Like the other two tables it sets exactly buttons 3 to 12;
// FillSharedButtons handles the rest.
void FillButtonTableA(TMOUSECONFIGINFO& config) {
    SetMediaKey(config, 3, MenuMute);
    SetMediaKey(config, 4, MenuVolumeUp);
    SetMediaKey(config, 5, MenuVolumeDown);
    SetSingleKey(config, 6, VkRight, 1, u"FAST FORWARD");
    SetSingleKey(config, 7, VkLeft, 1, u"REWIND");
    SetMediaKey(config, 8, MenuNextTrack);
    SetMediaKey(config, 9, MenuPreviousTrack);
    SetMediaKey(config, 10, MenuPlayPause);
    SetPresetCombination(config, 11, MenuCloseWindow);
    SetPresetCombination(config, 12, MenuShowDesktop);
}

// Buttons of profile 2. Buttons 3 to 7 take rows 0 to 4 of the combination table, and each label
// has to match the keys of its row.
void FillButtonTableB(TMOUSECONFIGINFO& config) {
    SetTabCombination(config, 3, 0, u"CLOSE TAB");
    SetTabCombination(config, 4, 1, u"ZOOM IN");
    SetTabCombination(config, 5, 2, u"ZOOM OUT");
    SetTabCombination(config, 6, 3, u"PREVIOUS TAB");
    SetTabCombination(config, 7, 4, u"NEXT TAB");
    SetBrowserKey(config, 8, MenuBrowserForward);
    SetBrowserKey(config, 9, MenuBrowserBackward);
    SetBrowserKey(config, 10, MenuBrowserRefresh);
    SetPresetCombination(config, 11, MenuCloseWindow);
    SetPresetCombination(config, 12, MenuShowDesktop);
}

// Buttons of profile 3, also used for higher profile numbers, which LookOfProfile clamps to 3.
void FillButtonTableC(TMOUSECONFIGINFO& config) {
    TBUTTONFUNCINFO& fire = config.ButtonFuncInfo[3];
    SetMenuFunction(fire, 3, MenuFireKey, FunctionClassFire);
    fire.FireKeyInfo.nLoopCount = 3;
    fire.FireKeyInfo.DelyValue = 1;
    SetBasic(config, 4, MenuReportRateUp);
    SetBasic(config, 5, MenuReportRateDown);
    SetBasic(config, 6, MenuDpiUp);
    SetBasic(config, 7, MenuDpiDown);
    SetSingleKey(config, 8, VkLMenu, 0, u"");
    SetSingleKey(config, 9, VkLControl, 0, u"");
    SetSingleKey(config, 10, VkLShift, 0, u"");
    SetBasic(config, 11, MenuForward);
    SetBasic(config, 12, MenuBackward);
}

// Buttons 0..2 and the two fixed buttons 13 (profile switch) and 14 (light switch), whose
// row and menu ID are left as they were.
void FillSharedButtons(TMOUSECONFIGINFO& config) {
    SetBasic(config, 0, MenuClick);
    SetBasic(config, 1, MenuRightClick);
    SetBasic(config, 2, MenuMiddleButton);
    const struct {
        int button;
        int32_t code;
    } fixedButtons[] = {{13, FunctionCodeProfileSwitch}, {14, FunctionCodeLightSwitch}};
    // The function codes are constants here and do not go through FunctionTable, so no row is
    // looked up for these two.
    for (const auto& fixed : fixedButtons) {
        TBUTTONFUNCINFO& entry = config.ButtonFuncInfo[fixed.button];
        entry.ButtonIndex = static_cast<uint16_t>(fixed.button);
        entry.FunctionClass = FunctionClassBasic;
        entry.FunctionCode = fixed.code;
    }
}

// Keeps the data of a former function from surviving a restore, for instance the keys of a
// combination on a button that becomes a plain click. It covers all slots, including those no
// table fills.
void ClearButtonData(TMOUSECONFIGINFO& config) {
    for (auto& entry : config.ButtonFuncInfo) {
        std::memset(static_cast<void*>(&entry), 0, ButtonEntryDataBytes);
    }
}

// Enables the first `levels` levels and zeroes the remaining ones. With 4, the levels 1000 to 8200
// are on, and the one for 16400 is off with X and Y at 0.
void SetDefaultCpiLevels(TMOUSECONFIGINFO& config, int levels) {
    static const uint16_t dpi[CpiLevelsUsed] = {1000, 2000, 4000, 8200, 16400};
    for (int level = 0; level < CpiLevelsUsed; ++level) {
        TCPISTATE& state = config.CPIState[level];
        state.X = 0;
        state.Y = 0;
        state.Enabled = 0;
        if (level < levels) {
            state.X = dpi[level];
            state.Y = dpi[level];
            state.Enabled = 1;
        }
    }
}

// Switches all three lights on in breathing mode at brightness 2. Only the colour and the
// breathing speed differ between callers.
void SetLights(TMOUSECONFIGINFO& config, uint8_t r, uint8_t g, uint8_t b, uint8_t breathSpeed) {
    TLEDCONFIG& led = config.LEDConfig;
    led.R = r;
    led.G = g;
    led.B = b;
    led.BRIGHT_LEVEL = 2;
    led.BREATH_SPEED = breathSpeed;
    led.LIGHT_MODE = LightModeBreathing;
    led.LIGHT_ID_1_ONOFF = 1;
    led.LIGHT_ID_2_ONOFF = 1;
    led.LIGHT_ID_3_ONOFF = 1;
}

// Leaves CurrentCPIIndex alone: the caller has to set it, since the starting level depends on the
// profile.
void SetPointerDefaults(TMOUSECONFIGINFO& config, uint16_t reportRate) {
    config.VWheelSpeed = 3;
    config.DoubleClickSpeed = 550;
    config.PointerSpeed = 10;
    config.PointerAcceleration = 0;
    config.ReportRate = reportRate;
    config.CPILevel = CpiLevelsUsed;
    SetDefaultCpiLevels(config, CpiLevelsUsed);
    for (int level = 0; level < CpiLevelsUsed; ++level) {
        config.UseDiffentXY[level] = 1;
    }
}

// The UID is made anew on each call, so a restored profile does not keep its former one.
void SetNewProfileHeader(TMouseProfileInfo& profile) {
    profile.ProfileHeader.FFileVersion = ProfileFileVersion;
    NowAsProfileUID(profile.ProfileHeader.FProfileUID);
}

struct ProfileLook {
    uint8_t r, g, b;
    void (*buttons)(TMOUSECONFIGINFO&);
};

// Numbers outside 1 to 3 are clamped: 0 gets the first look, 4 and 5 the third. The table is
// static, so the returned reference stays valid.
const ProfileLook& LookOfProfile(int profileNumber) {
    static const ProfileLook looks[] = {
        {255, 255, 0, FillButtonTableA},
        {0, 255, 0, FillButtonTableB},
        {0, 0, 255, FillButtonTableC},
    };
    return looks[std::clamp(profileNumber, 1, 3) - 1];
}

} // namespace

// Macros are not touched here, unlike in FillTestProfileDefaults, which zeroes the whole record
// first.
void FillProfileDefaults(TMouseProfileInfo& profile, int profileNumber) {
    TMOUSECONFIGINFO& config = profile.ConfigInfo;
    SetNewProfileHeader(profile);
    ClearButtonData(config);
    FillSharedButtons(config);
    const ProfileLook& look = LookOfProfile(profileNumber);
    look.buttons(config);
    // Counts buttons 0 to 12. The fixed buttons 13 and 14 are filled in but lie beyond this count.
    config.ButtonCount = 13;
    SetPointerDefaults(config, 500);
    SetLights(config, look.r, look.g, look.b, 3);
    config.lightEffectOnoff = 1;
    config.scrollingLightOnoff = 1;
    config.breathingLightOnoff = 1;
    // Profiles 4 and 5 are profile 3 starting on their own DPI level.
    config.CurrentCPIIndex = std::clamp(profileNumber, 1, ProfileCount) - 1;
}

void RestoreProfileStreamToDefault(std::vector<uint8_t>& stream, int profileNumber) {
    EditRecordInStream<TMouseProfileInfo>(
        stream, [&](TMouseProfileInfo& profile) { FillProfileDefaults(profile, profileNumber); });
}

void FillTestProfileDefaults(TMouseProfileInfo& profile) {
    // Clears the entire record, macros included, so no separate ClearButtonData is needed and
    // fields not set below are 0.
    std::memset(static_cast<void*>(&profile), 0, sizeof profile);
    SetNewProfileHeader(profile);
    TMOUSECONFIGINFO& config = profile.ConfigInfo;
    config.ButtonCount = ProfileButtonSlots;
    for (int button = 0; button < 5; ++button) {
        // Button 0 gets ID 1 (MenuClick), and so on up to button 4 with ID 5 (MenuBackward).
        SetBasic(config, button, button + 1);
    }
    // Buttons 5..18 notify the host; row 14 is what this image has always carried.
    for (int button = 5; button < ProfileButtonSlots; ++button) {
        TBUTTONFUNCINFO& entry = config.ButtonFuncInfo[button];
        entry.ButtonIndex = static_cast<uint16_t>(button);
        entry.FunctionClass = FunctionClassHostNotify;
        entry.FunctionRowIndex = 14;
        entry.FunctionCode = FunctionCodeHostNotify;
        const auto mask = GetNotifyMask(button);
        // Copies the whole mask, so NotifyMask needs room for as many elements as GetNotifyMask
        // returns.
        std::copy(mask.begin(), mask.end(), entry.NotifyMask);
    }
    SetPointerDefaults(config, 125);
    config.CurrentCPIIndex = 0;
    SetLights(config, 255, 0, 0, 2);
    profile.MacroKeyInfoList.nMacroInfoCount = 0;
}

void RestoreTestProfileStreamToDefault(std::vector<uint8_t>& stream) {
    // An empty stream could take nothing back, so the scratch record is not even built.
    if (stream.empty()) {
        return;
    }
    EditRecordInStream<TMouseProfileInfo>(
        stream, [](TMouseProfileInfo& profile) { FillTestProfileDefaults(profile); });
}

// Compares the text exactly, as four digits with the leading zero. 0804 and 0404 are the Windows
// language IDs for Chinese in China and in Taiwan; anything else falls back to 0.
uint8_t LanguageIndexOfLanguageId(const std::string& shortId) {
    if (shortId == "0804") {
        return 1;
    }
    if (shortId == "0404") {
        return 2;
    }
    return 0;
}

void FillAllSettingsDefaults(TALLGAMESINFO& settings, const std::string& systemLanguageId) {
    for (auto& item : settings.Allgameset) {
        item.ItemFlag = 0;
        item.UseFile = 0;
        WriteFixedText(item.FilePath, u"");
    }
    settings.CurrentGame = 0;
    // Has to come after the loop, which clears this flag too. Item 0 is the one CurrentGame points
    // at.
    settings.Allgameset[0].ItemFlag = 1;
    settings.CurrentLanguage = LanguageIndexOfLanguageId(systemLanguageId);
}

void RestoreAllSettingsStreamToDefault(std::vector<uint8_t>& stream,
                                       const std::string& systemLanguageId) {
    EditRecordInStream<TALLGAMESINFO>(stream, [&](TALLGAMESINFO& settings) {
        FillAllSettingsDefaults(settings, systemLanguageId);
    });
}

// Shortens the prefix, never the number or extension, so names of different profiles stay
// distinct. Lengths count UTF-16 units: "1.pfd" takes 5, which leaves ProfileFileNameLimit - 5 for
// the prefix.
std::u16string DefaultProfileFileName(const std::string& prefix, int profileNumber) {
    const std::u16string tail = FromUtf8(std::to_string(profileNumber) + ".pfd");
    std::u16string head = FromUtf8(prefix);
    // The comparison comes before the subtraction because that is unsigned and would wrap to a
    // huge value if the tail were longer than the limit.
    const size_t room = ProfileFileNameLimit > static_cast<int>(tail.size())
                            ? ProfileFileNameLimit - tail.size()
                            : 0;
    if (head.size() > room) {
        head.resize(room);
        // Never keep half of a surrogate pair.
        if (!head.empty() && head.back() >= 0xD800 && head.back() <= 0xDBFF) {
            head.pop_back();
        }
    }
    return head + tail;
}

// Folder "/p", prefix "Game" and number 2 give "/p/Game2_Macros". The prefix is not shortened here
// as it is for the file name.
std::string DefaultMacroFolder(const std::string& profileFolder, const std::string& prefix,
                               int profileNumber) {
    return profileFolder + "/" + prefix + std::to_string(profileNumber) + "_Macros";
}

namespace {

void CreateFolderOrThrow(const std::string& folder) {
    if (!EnsureFolderOneLevel(folder)) {
        // EnsureFolderOneLevel reports only success or failure, so the error code is a fixed one
        // and does not tell the actual cause.
        throw std::filesystem::filesystem_error(
            "cannot create folder", folder,
            std::make_error_code(std::errc::no_such_file_or_directory));
    }
}

} // namespace

// Besides filling the record this creates folders on disk, and it throws if one cannot be made.
// The items share KeyPath and FilePath; the file name and macro folder carry the profile number.
void FillProfileSettingGroupDefaults(TProfileSettingGroup& group,
                                     const ProfileLocationDefaults& locations) {
    const std::u16string keyPath = FromUtf8(locations.ProfileRegFolder);
    const std::u16string profileFolder = FromUtf8(locations.ProfileFolder);
    for (int index = 0; index < ProfileCount; ++index) {
        const int number = index + 1;
        const std::string macroFolder =
            DefaultMacroFolder(locations.ProfileFolder, locations.ProfileNamePrefix, number);
        TProfileSettingItem& item = group.ProfileSettingList[index];
        item.ItemFlag = 0;
        item.UseFile = 0;
        WriteFixedText(item.FileName, DefaultProfileFileName(locations.ProfileNamePrefix, number));
        WriteFixedText(item.KeyPath, keyPath);
        WriteFixedText(item.FilePath, profileFolder);
        WriteFixedText(item.MacroFolder, FromUtf8(macroFolder));
        // The profile folder comes first because the macro folder lies inside it and only one
        // level is created at a time. Later passes ask for it again, so an existing folder has to
        // count as success.
        CreateFolderOrThrow(locations.ProfileFolder);
        CreateFolderOrThrow(macroFolder);
    }
    group.CurrentProfileGroup = 0;
    // Group 0 starts on the first profile and group 1 on the second; the stored indexes count from
    // 0.
    group.ProfileIndexOfProfileGroup[0] = 0;
    group.ProfileIndexOfProfileGroup[1] = 1;
}

void RestoreProfileSettingGroupStreamToDefault(std::vector<uint8_t>& stream,
                                               const ProfileLocationDefaults& locations) {
    // The folders are created even when the stream is empty or too short to hold the record.
    EditRecordInStream<TProfileSettingGroup>(stream, [&](TProfileSettingGroup& group) {
        FillProfileSettingGroupDefaults(group, locations);
    });
}

// Not the same as a full restore: four levels are enabled instead of all, the second (2000) is the
// current one, and UseDiffentXY is cleared for those four.
void RestoreToDefaultCPISetting(TMouseProfileInfo& profile) {
    TMOUSECONFIGINFO& config = profile.ConfigInfo;
    SetDefaultCpiLevels(config, 4);
    config.CurrentCPIIndex = 1;
    for (int level = 0; level < 4; ++level) {
        config.UseDiffentXY[level] = 0;
    }
}

// Resets only the report rate and the lights. The colour is red whatever the profile number, so
// the profile's own colour from LookOfProfile does not come back here.
void RestoreToDefaultLightAndReportAdvancedSetting(TMouseProfileInfo& profile) {
    profile.ConfigInfo.ReportRate = 125;
    SetLights(profile.ConfigInfo, 255, 0, 0, 3);
}

} // namespace zrv
