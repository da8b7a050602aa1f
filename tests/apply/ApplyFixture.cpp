/*
 * Runs the settings store, the macro set and the apply sequence together against the virtual
 * mouse, as one program in a test home. StartProgram builds them and records what the hooks report
 * in members that tests can check. Other helpers edit profiles and produce the tables of the mouse
 * and of the store in one common layout for comparison.
 */
#include "ApplyFixture.h"

#include "device/DeviceMemoryMap.h"

namespace zrv::testing {

void ApplyTest::SetUp() {
    home_ = std::make_unique<zrv::testing::TestHome>();
    // A fatal failure in the base set-up only returns from that function, so without this macro
    // the program would be started on a half-made fixture.
    ASSERT_NO_FATAL_FAILURE(VirtualMouseTest::SetUp());
    pointerSink_ = std::make_shared<RecordingPointerSink>();
    pointerWorker_ = std::make_unique<PointerSettingsWorker>(pointerSink_);
    StartProgram();
    if (StartsInStepWithTheMouse()) {
        RecordStoredProfilesAsWritten();
    }
}

void ApplyTest::StartProgram() {
    // Everything old goes before anything new is made, users before what they use. Assigning a new
    // TDM directly would have two of them alive on the same store for a moment. Calling this again
    // in a test acts as a restart of the program.
    apply_.reset();
    macros_.reset();
    dm_.reset();
    dm_ = std::make_unique<TDM>(home_->ConfigFile());
    macros_ = std::make_unique<TuiMacroSetClass>();
    macros_->OpenDefaultMacroSet(dm_->GetPersonalDocumentMacroDatabasePath());

    ApplyHooks hooks;
    hooks.processEvents = [this] {
        // Looked up at each call, so a test can set or clear it after the program has started.
        if (duringPauses_) {
            duringPauses_();
        }
    };
    hooks.sendToMonitor = [this](uint32_t message, int64_t wParam, int64_t lParam) {
        messages_.push_back({message, wParam, lParam});
    };
    hooks.onSaved = [this] { ++savedCalls_; };
    hooks.onDeviceWritesStarted = [this](int interval) { progressInterval_ = interval; };
    apply_ = std::make_unique<ApplySequence>(*hid_, *dm_, *macros_, pointerWorker_.get(),
                                             std::move(hooks));
}

// Stores a digest of each profile's tables, as if they had already been written to the mouse.
void ApplyTest::RecordStoredProfilesAsWritten() {
    ProfileWriteRecord record(dm_->Registry(), dm_->FOptionsFromConfigFile.ProfileRegFolder);
    auto profile = std::make_unique<TMouseProfileInfo>();
    for (int p = 0; p < ProfileCount; ++p) {
        ASSERT_TRUE(dm_->ReadProfileInfo(*profile, p));
        // ProfileTablesOfStore sets the same count before encoding; the two must agree, or equal
        // profiles would give different tables.
        profile->ConfigInfo.ButtonCount = 15;
        record.Remember(p, DigestOf(EncodeProfileTables(*profile)));
    }
}

std::vector<uint8_t> ApplyTest::ProfileTablesInMouse(int p) {
    std::vector<uint8_t> pieces;
    using Piece = std::pair<uint32_t, size_t>;
    // Buttons, LED, DPI and then the single report rate byte: the same order as in
    // ProfileTablesOfStore, so that the two results can be compared byte by byte.
    for (const auto& [address, length] :
         {Piece{ButtonTableAddress(p), ButtonTableLength},
          Piece{LedBlockAddress(p), LedBlockLength}, Piece{DpiTableAddress(p), DpiTableLength},
          Piece{ReportRateCodeAddress(p), 1}}) {
        const std::vector<uint8_t> piece = Dump(address, length);
        pieces.insert(pieces.end(), piece.begin(), piece.end());
    }
    return pieces;
}

std::vector<uint8_t> ApplyTest::ProfileTablesOfStore(TDM& dm, int p) {
    auto profile = std::make_unique<TMouseProfileInfo>();
    EXPECT_TRUE(dm.ReadProfileInfo(*profile, p));
    profile->ConfigInfo.ButtonCount = 15;
    const TEncodedProfileTables tables = EncodeProfileTables(*profile);
    std::vector<uint8_t> pieces(tables.Buttons.begin(), tables.Buttons.end());
    pieces.insert(pieces.end(), tables.Led.begin(), tables.Led.end());
    pieces.insert(pieces.end(), tables.Dpi.begin(), tables.Dpi.end());
    pieces.push_back(tables.ReportRateCode);
    return pieces;
}

// The apply sequence goes first because it was given the mouse, the store, the macros and the
// worker; the home folder outlasts them all.
void ApplyTest::TearDown() {
    apply_.reset();
    pointerWorker_.reset();
    macros_.reset();
    dm_.reset();
    VirtualMouseTest::TearDown();
    home_.reset();
}

// A fresh manager reads from the store, so it shows only what was really saved.
std::unique_ptr<TDM> ApplyTest::ReloadedStore() const {
    return std::make_unique<TDM>(home_->ConfigFile());
}

std::vector<std::string> ApplyTest::LogSince(size_t skip) {
    std::vector<std::string> lines = Log();
    // Limited to the size of the log: skipping 5 of 3 lines gives an empty list, not an iterator
    // past the end.
    lines.erase(lines.begin(),
                lines.begin() + static_cast<std::ptrdiff_t>(std::min(skip, lines.size())));
    return lines;
}

void ApplyTest::EditProfile(int p, const std::function<void(TMouseProfileInfo&)>& edit) {
    // The current profile is edited through the working copy, because a later write-back of that
    // copy would overwrite a change made only to its stream.
    if (p == dm_->FProfileIndex) {
        edit(dm_->FCurrentProfileInfo);
        dm_->SaveBackToCurrentProfileInfo();
        return;
    }
    auto profile = std::make_unique<TMouseProfileInfo>();
    ASSERT_TRUE(dm_->ReadProfileInfo(*profile, p));
    edit(*profile);
    ASSERT_TRUE(dm_->SaveBackToProfileInfo(*profile, p));
    // Marked by hand here, so that the edit counts as unsaved.
    dm_->SetProfileChanged(p, true);
}

} // namespace zrv::testing
