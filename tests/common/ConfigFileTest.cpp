/*
 * Writes small configuration files into a temporary folder and checks what the option, id list,
 * device and help file readers make of them. Nearly every case comes down to one rule: a value
 * that is absent, malformed or refused gives its default, and the rest of the file still counts.
 * The readers are given a path and open the file anew on each call, so a test can replace the file
 * and read again. Other cases go to IniFile directly, for number parsing, section lookup and the
 * size limit, and one checks the folder where the program looks for its configuration.
 */
#include "common/ConfigFile.h"
#include "common/IniFile.h"
#include "common/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

using namespace zrv;
namespace fs = std::filesystem;

namespace {

class ConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and
        // pattern holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "zrv-config-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        FFolder = pattern;
    }
    void TearDown() override { fs::remove_all(FFolder); }

    // Every call replaces the same config.ini, so a path returned earlier then leads to the new
    // content. Read a file before writing the next one. The stream is a temporary that is closed
    // at the end of its statement, so the bytes are in the file before the path is returned.
    fs::path Write(const std::string& bytes) {
        const auto file = FFolder / "config.ini";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return file;
    }

    fs::path Missing() const { return FFolder / "absent.ini"; }

    fs::path FFolder;
};

// Puts the low byte of each unit first, as the FF FE mark announces. The unit 0x9F20, for example,
// becomes the bytes 20 9F.
std::string Utf16LeWithBom(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

} // namespace

TEST_F(ConfigFileTest, MissingFileGivesTheDefaults) {
    const auto options = ReadOptionsFromConfigFile(Missing());
    // The default path has the software part twice, while a configured name gets it once, as the
    // next test shows. Stored values are looked up under this path, so shortening it would lead to
    // a different key.
    EXPECT_EQ(options.ProfileRegFolder, "software\\software\\zrvgmmouse");
    EXPECT_EQ(options.ProfileFolder, "ZRVProfile");
    EXPECT_EQ(options.ProfileNamePrefix, "ZRVProfile");
    EXPECT_EQ(options.ProfileMacroFolder, "MacroDB");
    EXPECT_TRUE(ReadIdList(Missing(), IncludeHIDDeviceListSection).empty());
    EXPECT_TRUE(ReadIdList(Missing(), UsbDeviceListSection).empty());
    const auto other = ReadOtherConfigFromConfigFile(Missing());
    EXPECT_EQ(other.Nologo, 0);
    EXPECT_TRUE(other.HelpFile.empty());
    const auto device = ReadDeviceSection(Missing());
    EXPECT_EQ(device.InfFileName, "usbqrmt00001.inf");
    EXPECT_EQ(device.FileName, "usbqrmt00001.sys");
    EXPECT_EQ(device.DeviceName, "usbqrmt00001");
    EXPECT_EQ(device.ServiceNamex64, "usbqrmt00001");
    EXPECT_EQ(device.WHQL, 0);
    EXPECT_EQ(device.UpperFilter, 0);
}

TEST_F(ConfigFileTest, RegistryFolderGetsTheSoftwarePrefix) {
    const auto file = Write("[options]\nProfileRegFolder=zrvgmmouse\n");
    EXPECT_EQ(ReadOptionsFromConfigFile(file).ProfileRegFolder, "software\\zrvgmmouse");
}

// Ids are read as id1, id2 and so on until one is missing or empty. The empty id3 ends the first
// list although id4 has a value, and a section that starts at id2 gives no ids at all.
TEST_F(ConfigFileTest, IdListStopsAtTheFirstGap) {
    const auto file = Write("[IncludeHIDDeviceList]\n"
                            "id1=HID\\VID_1209&PID_0001&MI_00\n"
                            "id2=HID\\VID_1209&PID_0001&MI_01\n"
                            "id3=\n"
                            "id4=HID\\VID_1209&PID_0002&MI_00\n");
    EXPECT_EQ(
        ReadIdList(file, IncludeHIDDeviceListSection),
        (std::vector<std::string>{"HID\\VID_1209&PID_0001&MI_00", "HID\\VID_1209&PID_0001&MI_01"}));
    const auto skipped = Write("[devicelist]\nid2=second\n");
    EXPECT_TRUE(ReadIdList(skipped, DeviceListSection).empty());
}

TEST_F(ConfigFileTest, IdListTakesAtMost101Entries) {
    std::string text = "[usbdevicelist]\n";
    for (int i = 1; i <= 120; ++i) {
        text += "id" + std::to_string(i) + "=USB\\VID_1209&PID_" + std::to_string(i) + "\n";
    }
    const auto ids = ReadIdList(Write(text), UsbDeviceListSection);
    // Counting starts at id1, so the 101 ids kept are id1 to id101, and the other 19 are dropped
    // without an error. The size is asserted first because back() needs a list that is not empty.
    ASSERT_EQ(ids.size(), 101u);
    EXPECT_EQ(ids.back(), "USB\\VID_1209&PID_101");
}

TEST_F(ConfigFileTest, HelpFilesKeepFileOrder) {
    const auto file = Write("[HelpFiles]\n0409=help/0409/index.html\n0804=help/0804/index.html\n"
                            "[OtherConfig]\nNoLogo=1\n");
    const auto other = ReadOtherConfigFromConfigFile(file);
    EXPECT_EQ(other.Nologo, 1);
    // The entries are pairs in a sequence, compared by position. The language keys stay text, so
    // "0409" keeps its leading zero.
    ASSERT_EQ(other.HelpFile.size(), 2u);
    EXPECT_EQ(other.HelpFile[0],
              (std::pair<std::string, std::string>{"0409", "help/0409/index.html"}));
    EXPECT_EQ(other.HelpFile[1],
              (std::pair<std::string, std::string>{"0804", "help/0804/index.html"}));
}

TEST_F(ConfigFileTest, InitializationFileRules) {
    // Names of sections and keys match without regard to case, and blanks around them, around
    // values and inside the brackets are dropped, as is the carriage return. The first occurrence
    // of a key wins, even over a later section of the same name, so ProfileFolder is "My
    // Profiles". That later section still adds keys not seen before, such as profileMacroFolder. A
    // semicolon starts a comment only at the beginning of a line, and quotes around a value are
    // removed.
    const auto file = Write("; a comment line\n"
                            "stray=before any section\n"
                            "  [ Options ]  \r\n"
                            "   PROFILEFOLDER   =   My Profiles   \r\n"
                            "profilefolder=second occurrence\r\n"
                            ";profilePrefix=commented out\n"
                            "no equals sign here\n"
                            "profilePrefix=\"Quoted\"\n"
                            "[OPTIONS]\n"
                            "profileMacroFolder=Macros ; not a comment\n"
                            "profileFolder=later section\n");
    const auto options = ReadOptionsFromConfigFile(file);
    EXPECT_EQ(options.ProfileFolder, "My Profiles");
    EXPECT_EQ(options.ProfileNamePrefix, "Quoted");
    EXPECT_EQ(options.ProfileMacroFolder, "Macros ; not a comment");
    const auto ini = IniFile::Load(file);
    // A key ahead of the first section is dropped altogether and cannot be reached through an
    // empty section name either.
    EXPECT_FALSE(ini.Value("", "stray").has_value());
    EXPECT_TRUE(ini.HasSection("options"));
}

TEST_F(ConfigFileTest, IntegersAcceptDecimalAndHex) {
    // The default of 5 is none of the valid results, so a fallback cannot be mistaken for a parsed
    // number. The whole text has to be a number: "12abc" gives 5 and not 12. 99999999999 is above
    // 2147483647, the largest 32-bit value, and gives the default instead of a cut-off number.
    const auto ini = IniFile::Parse("[n]\na=42\nb=-7\nc=0x1F\nd=$10\ne=12abc\nf=\ng=99999999999\n");
    EXPECT_EQ(ini.ReadInteger("n", "a", 5), 42);
    EXPECT_EQ(ini.ReadInteger("n", "b", 5), -7);
    EXPECT_EQ(ini.ReadInteger("n", "c", 5), 31);
    EXPECT_EQ(ini.ReadInteger("n", "d", 5), 16);
    EXPECT_EQ(ini.ReadInteger("n", "e", 5), 5);
    EXPECT_EQ(ini.ReadInteger("n", "f", 5), 5);
    EXPECT_EQ(ini.ReadInteger("n", "g", 5), 5);
    EXPECT_EQ(ini.ReadInteger("n", "missing", 5), 5);
}

TEST_F(ConfigFileTest, ReadsUtf8WithBomAndUtf16) {
    // The byte order mark stands directly before the first section header. If it were left in the
    // text, that line would no longer start with a bracket and the section would not be found.
    const auto utf8 = Write("\xEF\xBB\xBF[options]\nprofilePrefix=Maus\xC3\xA4\n");
    EXPECT_EQ(ReadOptionsFromConfigFile(utf8).ProfileNamePrefix, "Maus\xC3\xA4");

    const auto utf16 = Write(Utf16LeWithBom(u"[options]\r\nprofilePrefix=鼠标\r\n"
                                            u"[HelpFiles]\r\n0804=help/0804/index.html\r\n"));
    // Values come out as UTF-8 whatever the file's encoding: the two UTF-16 units of this prefix
    // become six bytes.
    EXPECT_EQ(ReadOptionsFromConfigFile(utf16).ProfileNamePrefix, "\xE9\xBC\xA0\xE6\xA0\x87");
    EXPECT_EQ(ReadOtherConfigFromConfigFile(utf16).HelpFile.size(), 1u);
}

TEST_F(ConfigFileTest, GarbageReadsAsDefaults) {
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 noise(11);
    std::string bytes(64 * 1024, '\0');
    for (auto& b : bytes) {
        b = static_cast<char>(noise());
    }
    // The inserted text is 11 characters long and replaces 11, so the size stays at 64 KiB.
    bytes.replace(100, 11, "\n[options\n="); // an unclosed section header among the noise
    const auto file = Write(bytes);
    const auto options = ReadOptionsFromConfigFile(file);
    EXPECT_EQ(options.ProfileFolder, "ZRVProfile");
    EXPECT_EQ(ReadDeviceSection(file).DeviceName, "usbqrmt00001");
    // An odd-length UTF-16 file and a lone BOM are no problem either.
    EXPECT_EQ(ReadOptionsFromConfigFile(Write("\xFF\xFE[\0o")).ProfileFolder, "ZRVProfile");
    EXPECT_EQ(ReadOptionsFromConfigFile(Write("\xEF\xBB\xBF")).ProfileFolder, "ZRVProfile");
}

TEST_F(ConfigFileTest, PathsThatLeaveTheirFolderAreRefused) {
    struct Case {
        const char* key;
        const char* value;
        bool accepted;
    };
    // A folder is refused if any of its parts is "..", with either kind of slash. That includes
    // "a\..\b", which would end up inside again. "..hidden" is accepted because only a whole part
    // counts. A prefix is a piece of a file name and may hold no separator at all, whereas the
    // registry folder may have backslashes.
    const Case cases[] = {
        {"profileFolder", "Profiles/Mouse", true},
        {"profileFolder", "..", false},
        {"profileFolder", "../../etc", false},
        {"profileFolder", "a/../../b", false},
        {"profileFolder", "a\\..\\b", false},
        {"profileFolder", "/etc", false},
        {"profileFolder", "\\\\server\\share", false},
        {"profileFolder", "C:\\Profiles", false},
        {"profileMacroFolder", "../MacroDB", false},
        {"profileMacroFolder", "..hidden", true},
        {"profilePrefix", "Mouse", true},
        {"profilePrefix", "a/b", false},
        {"profilePrefix", "a\\b", false},
        {"profilePrefix", "..", false},
        {"ProfileRegFolder", "vendor\\zrv", true},
        {"ProfileRegFolder", "..\\..\\other", false},
    };
    // Taken from the reader itself and not spelled out, so this test keeps working when a default
    // changes.
    const auto defaults = ReadOptionsFromConfigFile(Missing());
    for (const auto& c : cases) {
        const auto options =
            ReadOptionsFromConfigFile(Write(std::string("[options]\n") + c.key + "=" + c.value));
        // Both point into options and defaults, which outlive their use in this pass of the loop.
        const std::string* result = nullptr;
        const std::string* fallback = nullptr;
        std::string expected = c.value;
        if (std::string(c.key) == "profileFolder") {
            result = &options.ProfileFolder;
            fallback = &defaults.ProfileFolder;
        } else if (std::string(c.key) == "profileMacroFolder") {
            result = &options.ProfileMacroFolder;
            fallback = &defaults.ProfileMacroFolder;
        } else if (std::string(c.key) == "profilePrefix") {
            result = &options.ProfileNamePrefix;
            fallback = &defaults.ProfileNamePrefix;
        } else {
            result = &options.ProfileRegFolder;
            fallback = &defaults.ProfileRegFolder;
            // Only an accepted value gets the prefix added here. The fallback was read through the
            // same function and is already a complete path.
            expected = "software\\" + expected;
        }
        EXPECT_EQ(*result, c.accepted ? expected : *fallback) << c.key << "=" << c.value;
    }
}

TEST_F(ConfigFileTest, DeviceSectionOverridesAndRefusals) {
    const auto file = Write("[device]\nDeviceName=../../dev/sda\nServiceName=zrvfilter\n"
                            "WHQL=1\nupperfilter=1\n");
    const auto device = ReadDeviceSection(file);
    // Refusal works key by key: the device name falls back to its default, while the service name
    // and the two flags from the same section are still taken.
    EXPECT_EQ(device.DeviceName, "usbqrmt00001");
    EXPECT_EQ(device.ServiceName, "zrvfilter");
    EXPECT_EQ(device.WHQL, 1);
    EXPECT_EQ(device.X32WHQL, 0);
    EXPECT_EQ(device.UpperFilter, 1);
}

TEST(ProgramFolder, BuildTreeUsesTheExecutablesFolder) {
    // The test binaries have no ../share/zrv beside them.
    const auto executable = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(ProgramFolder(), executable.parent_path());
    EXPECT_EQ(ConfigFilePath(), executable.parent_path() / "config.ini");
}

// The file is read in pieces up to its first MaxBytes: a value that ends within them is read
// whole (also across a piece's end), one past them is not there.
TEST_F(ConfigFileTest, LoadReadsTheFirstMegabyteOnly) {
    struct Case {
        size_t padding; // comment bytes before the value's line
        bool found;
    };
    const std::string line = "key=value\n";
    // The value's line starts at padding + 6, after the section line, the semicolon and the line
    // end. With 4090 it starts at byte 4096 exactly. In the third case the file ends 26 bytes
    // below MaxBytes, and in the last the line starts 6 bytes past it, so the key is not there
    // although its section is.
    for (const Case& c :
         {Case{0, true}, Case{4090, true}, Case{IniFile::MaxBytes - 32 - line.size(), true},
          Case{IniFile::MaxBytes, false}}) {
        std::string bytes = "[s]\n;" + std::string(c.padding, 'x') + "\n" + line;
        const IniFile ini = IniFile::Load(Write(bytes));
        EXPECT_EQ(ini.Value("s", "key").has_value(), c.found) << "padding " << c.padding;
        if (c.found) {
            EXPECT_EQ(ini.Value("s", "key").value_or(""), "value") << "padding " << c.padding;
        }
    }
}
