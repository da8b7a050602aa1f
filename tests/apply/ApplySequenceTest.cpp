// Apply against the virtual mouse: what lands in its memory, in which order, what is saved,
// and how an absent mouse, an encoder refusal and a second call during the pauses end.
#include "ApplyFixture.h"

#include "common/Messages.h"
#include "common/ProfileUID.h"
#include "device/DeviceFailure.h"
#include "device/DeviceMemoryMap.h"
#include "device/DeviceProtocol.h"
#include "device/DeviceWriter.h"
#include "device/EncoderError.h"
#include "device/VirtualTransport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace zrv::testing {
namespace {

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

template <size_t N> Bytes ToBytes(const std::array<uint8_t, N>& array) {
    return Bytes(array.begin(), array.end());
}

std::string Write(uint32_t address, uint32_t length) {
    return "write " + std::to_string(address) + " " + std::to_string(length);
}
std::string Read(uint32_t address, uint32_t length) {
    return "read " + std::to_string(address) + " " + std::to_string(length);
}

// The traffic of the part every Apply sends before the profiles: begin mark, time stamp and
// the two-pass reads of the active profile and its DPI table.
Lines Opening(int activeProfileInMouse) {
    const uint32_t dpi = activeProfileInMouse * 256 + 79;
    return {"update-mark 0", Write(16, 8), Read(67, 1), Read(67, 1), Read(dpi, 42), Read(dpi, 42)};
}

Lines ProfileWrites(int p) {
    return {Write(p * 256 + 144, 77), Write(p * 256 + 241, 10), Write(p * 256 + 79, 42),
            Write(72 + p, 1)};
}

Lines Closing() {
    return {Write(67, 1), "update-mark 1", "notify 1 0"};
}

Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

double LocalNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    return LocalSecondsToDateTime(std::chrono::duration<double>(now.time_since_epoch()).count() +
                                  static_cast<double>(local.tm_gmtoff));
}

void AssignMacro(TMouseProfileInfo& profile, int button, uint16_t macroIndex) {
    TBUTTONFUNCINFO& entry = profile.ConfigInfo.ButtonFuncInfo[button];
    entry.FunctionClass = FunctionClassMacro;
    entry.FunctionCode = 17;
    entry.MacroKeyInfo.nMacroIndex = macroIndex;
}

const TPointerSettingsBlock SomePointer{14, 5, 2};

// Waits until `done` holds; false when it still does not after ten seconds (a guard against
// hanging, not a measurement).
bool WaitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

using ApplyWrites = ApplyTest;

TEST_F(ApplyWrites, NothingChangedSendsOnlyTheFixedPart) {
    const double before = LocalNow();
    const ApplyResult result = apply_->ApplySettings(SomePointer, false);
    const double after = LocalNow();

    ASSERT_EQ(result.status, ApplyStatus::Written) << result.message;
    EXPECT_EQ(Log(), Join({Opening(0), Closing()}));
    EXPECT_TRUE(result.profilesWritten.empty());
    EXPECT_TRUE(result.macroSlotsWritten.empty());

    double stamp = 0;
    const Bytes stored = Dump(16, 8);
    ASSERT_EQ(stored.size(), 8u);
    std::memcpy(&stamp, stored.data(), 8);
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);

    EXPECT_EQ(savedCalls_, 1);
    EXPECT_EQ(progressInterval_, 100);
    EXPECT_EQ(messages_, (std::vector<MonitorMessage>{{MSG_MON_RELOAD_PROFILES, 1, 0}}));
    pointerWorker_->Wait();
    ASSERT_EQ(pointerSink_->Blocks().size(), 1u);
    EXPECT_EQ(pointerSink_->Blocks()[0].AccelerationLevel, 2);
    EXPECT_EQ(pointerSink_->Blocks()[0].PointerSpeed, 14);
    EXPECT_EQ(pointerSink_->Blocks()[0].WheelScrollLines, 5);
}

TEST_F(ApplyWrites, ChangedProfilesGetTheirFourPiecesInOrder) {
    // Profile 2 with known values; profile 4 changed as it is.
    EditProfile(2, [](TMouseProfileInfo& profile) {
        profile.ConfigInfo.ReportRate = 1000;
        profile.ConfigInfo.ButtonCount = 6; // the mouse always takes fifteen entries
        TLEDCONFIG& led = profile.ConfigInfo.LEDConfig;
        led.R = 255;
        led.G = 0;
        led.B = 16;
        profile.ConfigInfo.CPIState[2] = {1000, 2000, 1, {0, 0}};
    });
    EditProfile(4, [](TMouseProfileInfo&) {});

    const ApplyResult result = apply_->ApplySettings(SomePointer, true);
    ASSERT_EQ(result.status, ApplyStatus::Written) << result.message;
    EXPECT_EQ(Log(), Join({Opening(0), ProfileWrites(2), ProfileWrites(4), Closing()}));
    EXPECT_EQ(result.profilesWritten, (std::vector<int>{2, 4}));
    EXPECT_EQ(progressInterval_, 200);

    auto stored = std::make_unique<TMouseProfileInfo>();
    ASSERT_TRUE(dm_->ReadProfileInfo(*stored, 2));
    stored->ConfigInfo.ButtonCount = 15;
    const Bytes buttons = Dump(2 * 256 + 144, 77);
    EXPECT_EQ(buttons[0], 15);
    EXPECT_EQ(buttons, ToBytes(EncodeButtonTable(*stored)));
    const Bytes led = Dump(2 * 256 + 241, 10);
    EXPECT_EQ(Bytes(led.begin(), led.begin() + 3), (Bytes{0x00, 0xFF, 0xEF}));
    const Bytes dpi = Dump(2 * 256 + 79, 42);
    EXPECT_EQ(Bytes(dpi.begin() + 18, dpi.begin() + 26),
              (Bytes{0x01, 0x14, 0x00, 0x28, 0x00, 0x03, 0x00, 0x00}));
    EXPECT_EQ(Dump(74, 1), Bytes{1});
    for (int p = 0; p < ProfileCount; ++p) {
        EXPECT_FALSE(dm_->IsProfileChanged(p)) << p;
    }
    // Untouched profile areas stay empty.
    EXPECT_EQ(Dump(3 * 256 + 144, 77), Bytes(77, 0));
}

TEST_F(ApplyWrites, TheCurrentProfileIsSavedAndWrittenWhenEdited) {
    dm_->SwitchToProfile(3);
    dm_->FCurrentProfileInfo.ConfigInfo.ReportRate = 500;
    dm_->SaveBackToCurrentProfileInfo(); // what every edit of the window does

    const ApplyResult result = apply_->ApplySettings(SomePointer, false);
    ASSERT_EQ(result.status, ApplyStatus::Written) << result.message;
    EXPECT_EQ(result.profilesWritten, std::vector<int>{3});
    EXPECT_EQ(Dump(75, 1), Bytes{2});
    EXPECT_EQ(Dump(67, 1), Bytes{3});
    EXPECT_EQ(messages_, (std::vector<MonitorMessage>{{MSG_MON_RELOAD_PROFILES, 1, 3}}));
    auto saved = std::make_unique<TMouseProfileInfo>();
    ASSERT_TRUE(ReloadedStore()->ReadProfileInfo(*saved, 3));
    EXPECT_EQ(saved->ConfigInfo.ReportRate, 500);
    // A second Apply has nothing left to write.
    const size_t before = Log().size();
    ASSERT_EQ(apply_->ApplySettings(SomePointer, false).status, ApplyStatus::Written);
    EXPECT_EQ(LogSince(before), Join({Opening(3), Closing()}));
}

TEST_F(ApplyWrites, ActiveLevelFromTheMouseIsStoredAndSentWithTheCurrentProfile) {
    for (int p = 0; p < ProfileCount; ++p) {
        dm_->SetProfileChanged(p, true);
    }
    ASSERT_EQ(apply_->ApplySettings(SomePointer, false).status, ApplyStatus::Written);
    // On the mouse itself: profile 2 becomes active and steps to its level 3.
    Bytes table = Dump(DpiTableAddress(2), DpiTableLength);
    ASSERT_EQ(table.size(), DpiTableLength);
    TDpiTableBytes stepped{};
    std::copy(table.begin(), table.end(), stepped.begin());
    stepped[1] = 3;
    ASSERT_EQ(WriteDpiTable(*hid_, 2, stepped), HidSuccess);
    ASSERT_EQ(WriteActiveProfile(*hid_, 2), HidSuccess);
    ASSERT_NE(dm_->FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex, 3);
    size_t before = Log().size();

    const ApplyResult result = apply_->ApplySettings(SomePointer, false);
    ASSERT_EQ(result.status, ApplyStatus::Written);
    EXPECT_EQ(result.dpiIndexReadBack, 3);
    // The current profile (0) takes the level and goes to the mouse with it.
    EXPECT_EQ(LogSince(before), Join({Opening(2), ProfileWrites(0), Closing()}));
    EXPECT_EQ(dm_->FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex, 3);
    EXPECT_EQ(ReloadedStore()->FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex, 3);
    EXPECT_EQ(Dump(DpiTableAddress(0) + 1, 1), Bytes{3});
    EXPECT_FALSE(dm_->IsProfileChanged(0));

    // The mouse and the store agree now: the level read back again changes nothing.
    before = Log().size();
    ASSERT_EQ(apply_->ApplySettings(SomePointer, false).status, ApplyStatus::Written);
    EXPECT_EQ(LogSince(before), Join({Opening(0), Closing()}));
}

TEST_F(ApplyWrites, AProfileWhoseWriteFailedIsWrittenAgain) {
    EditProfile(2, [](TMouseProfileInfo& profile) { profile.ConfigInfo.ReportRate = 500; });
    // The first pause of the device part is the one before profile 2's writes: its button
    // table write fails.
    bool injected = false;
    duringPauses_ = [&] {
        if (!injected) {
            injected = true;
            ASSERT_EQ(Control({"fail-next", "1", "5"}).exitStatus, 0);
        }
    };
    const ApplyResult failed = apply_->ApplySettings(SomePointer, false);
    duringPauses_ = nullptr;
    // The rest was sent, but the result says the mouse did not take everything, and what.
    ASSERT_EQ(failed.status, ApplyStatus::NotAllWritten);
    EXPECT_EQ(failed.message, MouseDidNotTakeAllSettingsText);
    const std::vector<ApplyStep> failedSteps = failed.failedSteps();
    ASSERT_EQ(failedSteps.size(), 1u);
    EXPECT_EQ(failedSteps[0].what, "buttons of profile 2");
    EXPECT_EQ(failedSteps[0].result, 5u);
    EXPECT_EQ(failed.steps.back().what, "notify 0");
    ASSERT_EQ(failed.profilesWritten, std::vector<int>{2});
    EXPECT_FALSE(dm_->IsProfileChanged(2));

    const size_t before = Log().size();
    const ApplyResult again = apply_->ApplySettings(SomePointer, false);
    ASSERT_EQ(again.status, ApplyStatus::Written);
    EXPECT_EQ(again.profilesWritten, std::vector<int>{2});
    EXPECT_EQ(LogSince(before), Join({Opening(0), ProfileWrites(2), Closing()}));
    EXPECT_EQ(ProfileTablesInMouse(2), ProfileTablesOfStore(*dm_, 2));
}

TEST_F(ApplyWrites, FailedReadBackKeepsTheStoredLevel) {
    dm_->FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex = 3;
    ASSERT_EQ(WriteDeviceByte(*hid_, 67, 9), HidSuccess); // no such profile
    const ApplyResult result = apply_->ApplySettings(SomePointer, false);
    ASSERT_EQ(result.status, ApplyStatus::NotAllWritten);
    EXPECT_NE(result.dpiReadResult, HidSuccess);
    EXPECT_EQ(result.dpiIndexReadBack, 0);
    EXPECT_EQ(dm_->FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex, 3);
    EXPECT_EQ(ReloadedStore()->FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex, 3);
}

// The mouse goes away, or stops answering, right before profile 2 is written: the sequence
// ends at the first command that finds it so, says what happened, and the store and the
// monitor are as after a whole Apply.
TEST_F(ApplyWrites, AMouseThatIsGoneOrSilentEndsTheSequenceAtOnce) {
    const struct {
        const char* name;
        std::vector<std::string> fault;
        ApplyStatus status;
        const char* message;
        uint32_t lastResult;
    } cases[] = {
        {"unplugged",
         {"unplug"},
         ApplyStatus::MouseDisconnected,
         MouseDisconnectedText,
         HidErrorNoMatchingDevice},
        {"too slow",
         {"delay", "1500"},
         ApplyStatus::MouseNotAnswering,
         MouseStoppedAnsweringText,
         static_cast<uint32_t>(ETIMEDOUT)},
    };
    const std::string lateWrite = Write(2 * 256 + 144, 77);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Lines logBefore = Log();
        const auto writesBefore = std::count(logBefore.begin(), logBefore.end(), lateWrite);
        EditProfile(2, [](TMouseProfileInfo& profile) { profile.ConfigInfo.PointerSpeed = 3; });
        messages_.clear();
        bool injected = false;
        duringPauses_ = [&] {
            if (!injected) {
                injected = true;
                ASSERT_EQ(Control(c.fault).exitStatus, 0);
            }
        };
        const ApplyResult result = apply_->ApplySettings(SomePointer, false);
        duringPauses_ = nullptr;
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.message, c.message);
        ASSERT_FALSE(result.steps.empty());
        EXPECT_EQ(result.steps.back().what, "buttons of profile 2");
        EXPECT_EQ(result.steps.back().result, c.lastResult);
        EXPECT_TRUE(result.deviceFailed());
        EXPECT_EQ(messages_, (std::vector<MonitorMessage>{{MSG_MON_RELOAD_PROFILES, 1, 0}}));
        EXPECT_EQ(ReloadedStore()->uiProfileGame3.Stream(), dm_->uiProfileGame3.Stream());

        // Back to a mouse that answers: the program starts again, with no profile marked, and
        // the next Apply writes profile 2 whole, since part of it may be in the mouse. A slow
        // mouse still carries out the write it answered too late; that comes first.
        ASSERT_EQ(Control({"delay", "0"}).exitStatus, 0);
        if (c.status == ApplyStatus::MouseNotAnswering) {
            ASSERT_TRUE(WaitUntil([&] {
                const Lines log = Log();
                return std::count(log.begin(), log.end(), lateWrite) > writesBefore;
            }));
        }
        ASSERT_EQ(Control({"plug"}).exitStatus, 0);
        StartProgram();
        const ApplyResult again = apply_->ApplySettings(SomePointer, false);
        ASSERT_EQ(again.status, ApplyStatus::Written) << again.message;
        EXPECT_EQ(again.profilesWritten, std::vector<int>{2});
        EXPECT_EQ(ProfileTablesInMouse(2), ProfileTablesOfStore(*dm_, 2));
    }
}

TEST_F(ApplyWrites, OnlyMacrosInUseAreWritten) {
    // The set holds Macro1 (index 0) and Macro2 (index 1); only Macro2 is on a button, of
    // a profile that an earlier Apply wrote and that has not changed since.
    auto profile = std::make_unique<TMouseProfileInfo>();
    ASSERT_TRUE(dm_->ReadProfileInfo(*profile, 4));
    AssignMacro(*profile, 3, 1);
    ASSERT_TRUE(dm_->SaveBackToProfileInfo(*profile, 4));
    RecordStoredProfilesAsWritten();
    macros_->CurrentMacroClass().SetMacroLoopValue(1, 0, 7);

    const ApplyResult result = apply_->ApplySettings(SomePointer, false);
    ASSERT_EQ(result.status, ApplyStatus::Written);
    EXPECT_EQ(Log(), Join({Opening(0), {Write(1480, 3)}, Closing()}));
    EXPECT_EQ(result.macroSlotsWritten, std::vector<int>{1});
    EXPECT_EQ(Dump(1480, 3), (Bytes{0x07, 0x07, 0x00}));
    EXPECT_EQ(Dump(1280, 3), Bytes(3, 0));
}

TEST_F(ApplyWrites, ReloadMessageCarriesTheCurrentProfile) {
    for (int index : {0, 4}) {
        messages_.clear();
        ASSERT_TRUE(dm_->SwitchToProfile(index));
        ASSERT_EQ(apply_->ApplySettings(SomePointer, false).status, ApplyStatus::Written);
        EXPECT_EQ(messages_, (std::vector<MonitorMessage>{{MSG_MON_RELOAD_PROFILES, 1, index}}));
    }
}

// Counts the files renamed into a folder (how the store replaces a file), by name.
class FileReplacements {
public:
    explicit FileReplacements(const std::filesystem::path& folder)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO), 0) << folder;
    }
    ~FileReplacements() { close(fd_); }
    std::map<std::string, int> Counts() {
        std::map<std::string, int> counts;
        alignas(inotify_event) char buffer[16384];
        ssize_t got = 0;
        while ((got = read(fd_, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                ++counts[event->name];
                at += sizeof(inotify_event) + event->len;
            }
        }
        return counts;
    }

private:
    int fd_;
};

TEST_F(ApplyWrites, EachChangedFileIsWrittenOnceAndOneAsBeforeNotAtAll) {
    const auto fileOf = [&](int p) { return dm_->FProfileGroup[p]->FileName(); };
    const std::filesystem::path macroFolder =
        std::filesystem::path(dm_->GetPersonalDocumentMacroDatabasePath()).parent_path();
    // The first Apply writes the files that do not exist yet.
    ASSERT_EQ(apply_->ApplySettings(SomePointer, false).status, ApplyStatus::Written);
    const auto newRate = [](TMouseProfileInfo& p) {
        p.ConfigInfo.ReportRate = p.ConfigInfo.ReportRate == 125 ? 1000 : 125;
    };
    EditProfile(dm_->FProfileIndex, newRate);
    EditProfile(3, newRate);
    {
        FileReplacements profiles(home_->ProfileFolder());
        FileReplacements macros(macroFolder);
        ASSERT_EQ(apply_->ApplySettings(SomePointer, false).status, ApplyStatus::Written);
        EXPECT_EQ(profiles.Counts(),
                  (std::map<std::string, int>{{fileOf(dm_->FProfileIndex), 1}, {fileOf(3), 1}}));
        EXPECT_EQ(macros.Counts(), (std::map<std::string, int>{}));
    }
    // Nothing changed since: nothing is written, and the mouse is not looked for again.
    FileReplacements profiles(home_->ProfileFolder());
    auto& link = dynamic_cast<VirtualTransport&>(hid_->Transport());
    const uint64_t enumerations = hid_->EnumerationCount();
    const uint64_t connections = link.RequestConnectionCount();
    ASSERT_EQ(apply_->ApplySettings(SomePointer, false).status, ApplyStatus::Written);
    EXPECT_EQ(profiles.Counts(), (std::map<std::string, int>{}));
    EXPECT_EQ(hid_->EnumerationCount(), enumerations);
    EXPECT_EQ(link.RequestConnectionCount(), connections);
}

// No record of earlier writes: a new installation, or a store from before the records.
class FirstApply : public ApplyTest {
protected:
    bool StartsInStepWithTheMouse() const override { return false; }
};

TEST_F(FirstApply, WritesEveryProfileOnceThenOnlyTheFixedPart) {
    const ApplyResult first = apply_->ApplySettings(SomePointer, false);
    ASSERT_EQ(first.status, ApplyStatus::Written) << first.message;
    EXPECT_EQ(first.profilesWritten, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Log(), Join({Opening(0), ProfileWrites(0), ProfileWrites(1), ProfileWrites(2),
                           ProfileWrites(3), ProfileWrites(4), Closing()}));
    for (int p = 0; p < ProfileCount; ++p) {
        EXPECT_EQ(ProfileTablesInMouse(p), ProfileTablesOfStore(*dm_, p)) << p;
    }

    // Also in a later run of the program.
    StartProgram();
    const size_t before = Log().size();
    const ApplyResult second = apply_->ApplySettings(SomePointer, false);
    ASSERT_EQ(second.status, ApplyStatus::Written);
    EXPECT_TRUE(second.profilesWritten.empty());
    EXPECT_EQ(LogSince(before), Join({Opening(0), Closing()}));
}

TEST_F(FirstApply, AProfileSavedByAnotherRunWithoutApplyIsWritten) {
    ASSERT_EQ(apply_->ApplySettings(SomePointer, false).status, ApplyStatus::Written);
    // Another run changes profile 3 and saves it, without Apply.
    {
        auto other = ReloadedStore();
        auto profile = std::make_unique<TMouseProfileInfo>();
        ASSERT_TRUE(other->ReadProfileInfo(*profile, 3));
        profile->ConfigInfo.LEDConfig.R =
            static_cast<uint8_t>(profile->ConfigInfo.LEDConfig.R ^ 0x5A);
        ASSERT_TRUE(other->SaveBackToProfileInfo(*profile, 3));
        ASSERT_TRUE(other->SaveProfileInfoToRegistry(3));
    }
    StartProgram();
    ASSERT_FALSE(dm_->IsProfileChanged(3));
    const size_t before = Log().size();

    const ApplyResult result = apply_->ApplySettings(SomePointer, false);
    ASSERT_EQ(result.status, ApplyStatus::Written);
    EXPECT_EQ(result.profilesWritten, std::vector<int>{3});
    EXPECT_EQ(LogSince(before), Join({Opening(0), ProfileWrites(3), Closing()}));
    EXPECT_EQ(ProfileTablesInMouse(3), ProfileTablesOfStore(*dm_, 3));
}

using ApplyWithoutMouse = ApplyTest;

TEST_F(ApplyWithoutMouse, SavesAndSetsPointerButSendsNothing) {
    ASSERT_EQ(Control({"unplug"}).exitStatus, 0);
    dm_->FCurrentProfileInfo.ConfigInfo.VWheelSpeed = 9; // edited, not yet written back
    ASSERT_TRUE(macros_->CreateNewMacro(u"Saved by apply"));

    const ApplyResult result = apply_->ApplySettings(SomePointer, false);
    EXPECT_EQ(result.status, ApplyStatus::MouseAbsent);
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(savedCalls_, 1);
    pointerWorker_->Wait();
    EXPECT_EQ(pointerSink_->Blocks().size(), 1u);

    // Saved to the registry and to the profile file; the macro database on disk.
    EXPECT_EQ(ReloadedStore()->FCurrentProfileInfo.ConfigInfo.VWheelSpeed, 9);
    EXPECT_TRUE(std::filesystem::exists(home_->ProfileFolder() / "ZRVProfile1.pfd"));
    TuiMacroSetClass reread;
    reread.OpenDefaultMacroSet(dm_->GetPersonalDocumentMacroDatabasePath());
    EXPECT_TRUE(reread.CurrentMacroClass().MacroExists(u"Saved by apply"));

    // The edit was not sent, so it is still due once the mouse is back.
    EXPECT_TRUE(dm_->IsProfileChanged(0));
    ASSERT_EQ(Control({"plug"}).exitStatus, 0);
    const ApplyResult again = apply_->ApplySettings(SomePointer, false);
    ASSERT_EQ(again.status, ApplyStatus::Written);
    EXPECT_EQ(again.profilesWritten, std::vector<int>{0});
}

TEST_F(ApplyWithoutMouse, UnwritableMacroDatabaseEndsBeforeTheMouse) {
    // A folder where the database file should be: the save cannot replace it.
    const std::string database = dm_->GetPersonalDocumentMacroDatabasePath();
    std::filesystem::remove(database);
    std::filesystem::create_directories(std::filesystem::path(database) / "blocked");

    const ApplyResult result = apply_->ApplySettings(SomePointer, false);
    EXPECT_EQ(result.status, ApplyStatus::SaveFailed);
    EXPECT_FALSE(result.message.empty());
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(apply_->IsRunning());
}

using ApplyRefusal = ApplyTest;

TEST_F(ApplyRefusal, EncoderRefusalEndsTheSequenceWithItsField) {
    EditProfile(1, [](TMouseProfileInfo& profile) { profile.ConfigInfo.CPILevel = 300; });
    EditProfile(3, [](TMouseProfileInfo&) {});

    const ApplyResult result = apply_->ApplySettings(SomePointer, false);
    EXPECT_EQ(result.status, ApplyStatus::EncoderRefused);
    EXPECT_EQ(result.refusedField, "CPILevel");
    EXPECT_EQ(result.refusedValue, 300);
    EXPECT_NE(result.message.find("CPILevel"), std::string::npos);
    // Nothing after the read-back: no piece of profile 1, nothing of profile 3, no end mark.
    EXPECT_EQ(Log(), Opening(0));
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(dm_->IsProfileChanged(1));
    EXPECT_TRUE(dm_->IsProfileChanged(3));
}

TEST_F(ApplyRefusal, MacroRefusalStopsBeforeTheActiveProfile) {
    auto profile = std::make_unique<TMouseProfileInfo>();
    ASSERT_TRUE(dm_->ReadProfileInfo(*profile, 0));
    AssignMacro(*profile, 2, 0);
    dm_->FCurrentProfileInfo = *profile;
    dm_->SaveBackToCurrentProfileInfo();
    // A loop count the mouse cannot hold.
    macros_->CurrentMacroClass().SetMacroLoopValue(0, 0, 300);

    const ApplyResult result = apply_->ApplySettings(SomePointer, false);
    EXPECT_EQ(result.status, ApplyStatus::EncoderRefused);
    EXPECT_FALSE(result.refusedField.empty());
    const Lines log = Log();
    EXPECT_EQ(Lines(log.end() - 4, log.end()), ProfileWrites(0)) << "profile 0 went first";
    EXPECT_TRUE(messages_.empty());
}

using ApplyReentry = ApplyTest;

TEST_F(ApplyReentry, CallsDuringThePausesAreRefused) {
    EditProfile(1, [](TMouseProfileInfo&) {});
    std::vector<ApplyStatus> nested;
    std::vector<uint32_t> quick;
    duringPauses_ = [&] {
        if (nested.empty()) {
            nested.push_back(apply_->ApplySettings(SomePointer, false).status);
            quick.push_back(apply_->WriteDpiNow(TDpiTableBytes{}, 0));
            quick.push_back(apply_->NotifyProfileWritten());
        }
    };
    EXPECT_TRUE(apply_->ApplySettings(SomePointer, false).written());
    EXPECT_EQ(nested, std::vector<ApplyStatus>{ApplyStatus::Busy});
    EXPECT_EQ(quick, (std::vector<uint32_t>{ApplyErrorBusy, ApplyErrorBusy}));
    EXPECT_EQ(Log(), Join({Opening(0), ProfileWrites(1), Closing()}));
    EXPECT_FALSE(apply_->IsRunning());
}

using QuickWrites = ApplyTest;

TEST_F(QuickWrites, LedAndDpiAreFollowedByNotifyAndReload) {
    ASSERT_TRUE(dm_->SwitchToProfile(2));
    const TLEDCONFIG led{255, 0, 16, 3, 6, 0, 32, 1, 0, 1};
    EXPECT_EQ(apply_->WriteLedNow(led, 2), HidSuccess);
    TDpiTableBytes table{};
    table[1] = 3;
    EXPECT_EQ(apply_->WriteDpiNow(table, 2), HidSuccess);

    EXPECT_EQ(Log(), (Lines{Write(753, 10), "notify 1 0", Write(591, 42), "notify 1 0"}));
    EXPECT_EQ(Dump(753, 10), (Bytes{0x00, 0xFF, 0xEF, 3, 6, 0, 32, 1, 0, 1}));
    EXPECT_EQ(Dump(591, 42), ToBytes(table));
    EXPECT_EQ(messages_, (std::vector<MonitorMessage>{{MSG_MON_RELOAD_PROFILES, 1, 2},
                                                      {MSG_MON_RELOAD_PROFILES, 1, 2}}));
}

TEST_F(QuickWrites, ALightingChangeNotKeptIsUndoneByTheNextApply) {
    // The lighting page writes a new LED block at once; the change is then dropped, the store
    // keeps the old one.
    const TLEDCONFIG led{1, 2, 3, 3, 6, 0, 32, 1, 0, 1};
    ASSERT_EQ(apply_->WriteLedNow(led, 1), HidSuccess);
    ASSERT_NE(ProfileTablesInMouse(1), ProfileTablesOfStore(*dm_, 1));
    const size_t before = Log().size();

    const ApplyResult result = apply_->ApplySettings(SomePointer, false);
    ASSERT_EQ(result.status, ApplyStatus::Written);
    EXPECT_EQ(LogSince(before), Join({Opening(0), ProfileWrites(1), Closing()}));
    EXPECT_EQ(ProfileTablesInMouse(1), ProfileTablesOfStore(*dm_, 1));
}

TEST_F(QuickWrites, DpiOfProfileWritesWithoutNotify) {
    auto profile = std::make_unique<TMouseProfileInfo>();
    ASSERT_TRUE(dm_->ReadProfileInfo(*profile, 3));
    EXPECT_EQ(apply_->WriteDpiOfProfile(*profile, 3), HidSuccess);
    EXPECT_EQ(Log(), Lines{Write(3 * 256 + 79, 42)});
    EXPECT_EQ(Dump(3 * 256 + 79, 42), ToBytes(EncodeDpiTable(*profile)));
    EXPECT_TRUE(messages_.empty());

    profile->ConfigInfo.CPILevel = 256;
    EXPECT_THROW(apply_->WriteDpiOfProfile(*profile, 3), EncoderError);
    EXPECT_EQ(Log().size(), 1u);
}

} // namespace
} // namespace zrv::testing
