// The profile record and the records stored beside it. The same bytes are the registry
// value, the .pfd file and the input of the device encoder, so every size, offset and pad
// byte here is a storage format; the static_asserts pin each one.
#pragma once

#include "common/MacroRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zrv {

constexpr int32_t ProfileFileVersion = 259; // written into every profile this system creates
constexpr int ProfileButtonSlots = 19;
constexpr int ProfileCount = 5;
constexpr int CpiStateSlots = 11;
constexpr int CpiLevelsUsed = 5;

// Device function codes: the byte the mouse receives for a button.
enum DeviceFunctionCode : int32_t {
    FunctionCodeLeftClick = 1,
    FunctionCodeRightClick = 2,
    FunctionCodeMiddleButton = 3,
    FunctionCodeBackward = 4,
    FunctionCodeForward = 5,
    FunctionCodeDpiSwitch = 8,
    FunctionCodeDpiDown = 9,
    FunctionCodeDpiUp = 10,
    FunctionCodeValue11 = 11, // carries FunctionValue; no menu entry
    FunctionCodeValue12 = 12, // carries FunctionValue; no menu entry
    FunctionCodeProfileSwitch = 13,
    FunctionCodeConsumerKey = 14, // usage 0 = button disabled
    FunctionCodeComboKey = 15,
    FunctionCodeSingleKey = 16,
    FunctionCodeMacro = 17,
    FunctionCodeFireKey = 18,
    FunctionCodeHostNotify = 19,
    FunctionCodeLightSwitch = 22,
    FunctionCodeReportRateUp = 23,
    FunctionCodeReportRateDown = 24,
};

// Kind of data a button entry carries (TBUTTONFUNCINFO::FunctionClass).
enum FunctionClassValue : uint8_t {
    FunctionClassBasic = 1, // mouse buttons, DPI, profile, report rate, light switch
    FunctionClassCombo = 3,
    FunctionClassMacro = 4,
    FunctionClassFire = 5,
    FunctionClassSingleKey = 8,
    FunctionClassConsumer = 10, // also "disable" (usage 0)
    FunctionClassHostNotify = 11,
};

#pragma pack(push, 1)

// The creation time stamp of a profile: one 8-byte value, read as raw bytes or as a
// date-time Double (days since 1899-12-30, fraction = time of day).
struct TProfileUIDData {
    uint8_t RawData[8];

    double DataTime() const {
        double value;
        std::memcpy(&value, RawData, sizeof value);
        return value;
    }
    void SetDataTime(double value) { std::memcpy(RawData, &value, sizeof value); }
};
static_assert(sizeof(TProfileUIDData) == 8);

struct TProfileHeader {
    int32_t FFileVersion;
    uint8_t FFileType[8];
    uint8_t FFileName[44];
    uint32_t FProfileSize;
    uint8_t Pad60[4];
    TProfileUIDData FProfileUID;
};
static_assert(sizeof(TProfileHeader) == 72);
static_assert(offsetof(TProfileHeader, FFileType) == 4);
static_assert(offsetof(TProfileHeader, FFileName) == 12);
static_assert(offsetof(TProfileHeader, FProfileSize) == 56);
static_assert(offsetof(TProfileHeader, FProfileUID) == 64);

struct TFUNCTIONLIST {
    uint8_t FunctionInfo[800];
};
static_assert(sizeof(TFUNCTIONLIST) == 800);

struct TSINGLEKEYINFO {
    uint16_t nKeyValue1;    // Windows virtual-key code
    uint16_t nKey1Extended; // 0/224 standard key, 1/225 extended key
    char16_t SingleKeyText[31];
};
static_assert(sizeof(TSINGLEKEYINFO) == 66);

struct TCOMBOKEYINFO {
    uint16_t nKeyValue1;
    uint16_t nKey1Extended;
    uint16_t nKeyValue2; // 0 when the combination has one key
    uint16_t nKey2Extended;
    uint16_t nModifier; // bit 0 Alt, bit 1 Ctrl, bit 2 Shift, bit 3 Win
    char16_t ComboKeyText[31];
};
static_assert(sizeof(TCOMBOKEYINFO) == 72);
static_assert(offsetof(TCOMBOKEYINFO, nModifier) == 8);
static_assert(offsetof(TCOMBOKEYINFO, ComboKeyText) == 10);

struct TFIREKEYINFO {
    uint16_t nLoopCount; // clicks per press
    uint16_t DelyValue;  // delay between clicks
};
static_assert(sizeof(TFIREKEYINFO) == 4);

struct THID_CODE_INFO {
    uint16_t nKeyValue1;
    uint16_t nKeyValue2;
    uint16_t nModifier;
};
static_assert(sizeof(THID_CODE_INFO) == 6);

struct TBUTTONFUNCINFO {
    uint16_t Reserved0;
    TSINGLEKEYINFO SingleKeyInfo;
    TCOMBOKEYINFO ComboKeyInfo;
    THID_CODE_INFO ConsumerKeyInfo;
    uint8_t Reserved146[62];
    char16_t MacroSetName[31];
    char16_t MacroName[31];
    TMACROKEYINFO MacroKeyInfo;
    TFIREKEYINFO FireKeyInfo;
    uint8_t Reserved1232[4];
    int32_t FunctionValue;
    uint8_t Reserved1240[2820];
    uint8_t NotifyMask[3]; // 24-bit little-endian, one bit per button
    uint8_t Reserved4063;
    uint16_t ButtonIndex;
    uint16_t FunctionRowIndex;
    uint8_t FunctionClass;
    uint8_t Pad4069[3];
    int32_t FunctionCode;
    int32_t MenuItemID;
    uint8_t Reserved4080[4];
};
static_assert(sizeof(TBUTTONFUNCINFO) == 4084);
static_assert(offsetof(TBUTTONFUNCINFO, SingleKeyInfo) == 2);
static_assert(offsetof(TBUTTONFUNCINFO, ComboKeyInfo) == 68);
static_assert(offsetof(TBUTTONFUNCINFO, ConsumerKeyInfo) == 140);
static_assert(offsetof(TBUTTONFUNCINFO, MacroSetName) == 208);
static_assert(offsetof(TBUTTONFUNCINFO, MacroName) == 270);
static_assert(offsetof(TBUTTONFUNCINFO, MacroKeyInfo) == 332);
static_assert(offsetof(TBUTTONFUNCINFO, FireKeyInfo) == 1228);
static_assert(offsetof(TBUTTONFUNCINFO, FunctionValue) == 1236);
static_assert(offsetof(TBUTTONFUNCINFO, NotifyMask) == 4060);
static_assert(offsetof(TBUTTONFUNCINFO, ButtonIndex) == 4064);
static_assert(offsetof(TBUTTONFUNCINFO, FunctionRowIndex) == 4066);
static_assert(offsetof(TBUTTONFUNCINFO, FunctionClass) == 4068);
static_assert(offsetof(TBUTTONFUNCINFO, FunctionCode) == 4072);
static_assert(offsetof(TBUTTONFUNCINFO, MenuItemID) == 4076);

struct TCPISTATE {
    uint16_t X;
    uint16_t Y;
    uint16_t Enabled;
    uint16_t Reserved[2];
};
static_assert(sizeof(TCPISTATE) == 10);

// LIGHT_MODE values.
enum LightModeValue : uint8_t {
    LightModeOff = 1,
    LightModeStandard = 2,
    LightModeUpDown = 4,
    LightModeLeftRight = 8,
    LightModeCycle = 16,
    LightModeBreathing = 32,
};

struct TLEDCONFIG {
    uint8_t R;
    uint8_t G;
    uint8_t B;
    uint8_t BRIGHT_LEVEL; // 1 low, 2 middle, 3 high
    uint8_t BREATH_SPEED; // 0 full light, 1 high, 3 middle, 6 low
    uint8_t BREATH_SECOND;
    uint8_t LIGHT_MODE;       // LightModeValue
    uint8_t LIGHT_ID_1_ONOFF; // breathing
    uint8_t LIGHT_ID_2_ONOFF; // scroll-wheel light
    uint8_t LIGHT_ID_3_ONOFF; // light effects
};
static_assert(sizeof(TLEDCONFIG) == 10);

struct TSENSORLIFT {
    uint8_t SensorLift; // 0..32
};
static_assert(sizeof(TSENSORLIFT) == 1);

struct TPROFILE_MACRO_PATH {
    char16_t FilePath[513];
};
static_assert(sizeof(TPROFILE_MACRO_PATH) == 1026);

struct TMACROINFOLIST_TO_DEVICE {
    uint8_t MacroInfos[4480];
    uint16_t nMacroInfoCount;
    uint8_t Pad4482[2];
};
static_assert(sizeof(TMACROINFOLIST_TO_DEVICE) == 4484);

// The stored copy of the installation options. Its HelpFile slot was a reference in memory
// and means nothing on disk; it is carried as 4 raw bytes.
struct TOtherConfig {
    int32_t ShowNumLock;
    int32_t ShowCapsLock;
    int32_t ShowScrollLock;
    int32_t ShowLockStatePop;
    uint32_t HelpFile;
    int32_t Nologo;
};
static_assert(sizeof(TOtherConfig) == 24);

struct TMOUSECONFIGINFO {
    TBUTTONFUNCINFO ButtonFuncInfo[ProfileButtonSlots];
    TBUTTONFUNCINFO VWheelButtonFuncInfo[2];
    TBUTTONFUNCINFO HWheelButtonFuncInfo[2];
    uint16_t VWheelType;
    uint16_t HWheelType;
    uint16_t VWheelSpeed; // wheel scroll lines
    uint16_t HWheelSpeed;
    uint16_t DoubleClickSpeed; // ms
    uint16_t PointerSpeed;
    uint16_t PointerAcceleration; // 0..3
    uint16_t UseSystemPointerSpeedSetting;
    uint16_t ReportRate; // Hz: 125, 250, 500, 1000
    uint8_t Pad93950[2];
    int32_t CurrentCPIIndex;
    uint16_t CurrentCPIX;
    uint16_t CurrentCPIY;
    uint16_t MinCPI;
    uint16_t MaxCPI;
    uint16_t UseDiffentXY[CpiStateSlots]; // 1 = the level's "LINK XY" box is checked
    uint16_t UseCPIOnScreenFlyShow;
    TCPISTATE CPIState[CpiStateSlots];
    uint16_t CPILevel;
    uint16_t AutoSwitchProfileWhenAppRun;
    uint8_t ApplicationList[10260];
    TLEDCONFIG LEDConfig;
    TSENSORLIFT Sensorlift;
    uint8_t Pad104373[3];
    int32_t ButtonCount;
    TPROFILE_MACRO_PATH ProfilePath;
    TPROFILE_MACRO_PATH MacroPath;
    int32_t FireKeySpeed;
    int32_t FireKeyCount;
    int32_t lightEffectOnoff;
    int32_t scrollingLightOnoff;
    int32_t breathingLightOnoff;
};
static_assert(sizeof(TMOUSECONFIGINFO) == 106452);
static_assert(offsetof(TMOUSECONFIGINFO, VWheelButtonFuncInfo) == 77596);
static_assert(offsetof(TMOUSECONFIGINFO, HWheelButtonFuncInfo) == 85764);
static_assert(offsetof(TMOUSECONFIGINFO, VWheelType) == 93932);
static_assert(offsetof(TMOUSECONFIGINFO, VWheelSpeed) == 93936);
static_assert(offsetof(TMOUSECONFIGINFO, DoubleClickSpeed) == 93940);
static_assert(offsetof(TMOUSECONFIGINFO, PointerSpeed) == 93942);
static_assert(offsetof(TMOUSECONFIGINFO, PointerAcceleration) == 93944);
static_assert(offsetof(TMOUSECONFIGINFO, ReportRate) == 93948);
static_assert(offsetof(TMOUSECONFIGINFO, CurrentCPIIndex) == 93952);
static_assert(offsetof(TMOUSECONFIGINFO, UseDiffentXY) == 93964);
static_assert(offsetof(TMOUSECONFIGINFO, UseCPIOnScreenFlyShow) == 93986);
static_assert(offsetof(TMOUSECONFIGINFO, CPIState) == 93988);
static_assert(offsetof(TMOUSECONFIGINFO, CPILevel) == 94098);
static_assert(offsetof(TMOUSECONFIGINFO, ApplicationList) == 94102);
static_assert(offsetof(TMOUSECONFIGINFO, LEDConfig) == 104362);
static_assert(offsetof(TMOUSECONFIGINFO, Sensorlift) == 104372);
static_assert(offsetof(TMOUSECONFIGINFO, ButtonCount) == 104376);
static_assert(offsetof(TMOUSECONFIGINFO, ProfilePath) == 104380);
static_assert(offsetof(TMOUSECONFIGINFO, MacroPath) == 105406);
static_assert(offsetof(TMOUSECONFIGINFO, FireKeySpeed) == 106432);
static_assert(offsetof(TMOUSECONFIGINFO, lightEffectOnoff) == 106440);
static_assert(offsetof(TMOUSECONFIGINFO, scrollingLightOnoff) == 106444);
static_assert(offsetof(TMOUSECONFIGINFO, breathingLightOnoff) == 106448);

struct TMouseProfileInfo {
    TProfileHeader ProfileHeader;
    TFUNCTIONLIST FunctionList;
    TMOUSECONFIGINFO ConfigInfo;
    TFUNCTIONLIST HWheelFunctionList;
    TFUNCTIONLIST VWheelFunctionList;
    TMACROKEYINFOLIST MacroKeyInfoList;
    TMACROINFOLIST_TO_DEVICE MacroInfoToDevice;
    TOtherConfig OtherConfig;
    uint8_t Pad140316[4];
};
static_assert(sizeof(TMouseProfileInfo) == 140320);
static_assert(offsetof(TMouseProfileInfo, FunctionList) == 72);
static_assert(offsetof(TMouseProfileInfo, ConfigInfo) == 872);
static_assert(offsetof(TMouseProfileInfo, HWheelFunctionList) == 107324);
static_assert(offsetof(TMouseProfileInfo, VWheelFunctionList) == 108124);
static_assert(offsetof(TMouseProfileInfo, MacroKeyInfoList) == 108924);
static_assert(offsetof(TMouseProfileInfo, MacroInfoToDevice) == 135808);
static_assert(offsetof(TMouseProfileInfo, OtherConfig) == 140292);

struct TProfileSettingItem {
    uint16_t ItemFlag;
    char16_t FilePath[1024];    // folder of the profile file
    char16_t KeyPath[1024];     // registry key of the profile
    char16_t FileName[21];      // prefix, number, ".pfd"
    char16_t MacroFolder[1024]; // folder of the profile's macro files
    uint8_t UseFile;            // 0 registry, 1 file FilePath + FileName
    uint8_t Pad6189;
};
static_assert(sizeof(TProfileSettingItem) == 6190);
static_assert(offsetof(TProfileSettingItem, FilePath) == 2);
static_assert(offsetof(TProfileSettingItem, KeyPath) == 2050);
static_assert(offsetof(TProfileSettingItem, FileName) == 4098);
static_assert(offsetof(TProfileSettingItem, MacroFolder) == 4140);
static_assert(offsetof(TProfileSettingItem, UseFile) == 6188);

struct TALLGAMESINFO {
    TProfileSettingItem Allgameset[ProfileCount];
    uint16_t CurrentGame;    // active profile 0..4
    uint8_t CurrentLanguage; // index into the language list
    uint8_t Pad30953;
};
static_assert(sizeof(TALLGAMESINFO) == 30954);
static_assert(offsetof(TALLGAMESINFO, CurrentGame) == 30950);
static_assert(offsetof(TALLGAMESINFO, CurrentLanguage) == 30952);

struct TProfileSettingGroup {
    int32_t CurrentProfileGroup;
    int32_t ProfileIndexOfProfileGroup[2];
    TProfileSettingItem ProfileSettingList[ProfileCount];
    uint8_t Pad30962[2];
};
static_assert(sizeof(TProfileSettingGroup) == 30964);
static_assert(offsetof(TProfileSettingGroup, ProfileSettingList) == 12);

#pragma pack(pop)

} // namespace zrv
