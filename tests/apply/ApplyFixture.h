// One Apply set-up per test: a fresh virtual mouse, a throw-away home with its own registry,
// profile files and macro database, and an ApplySequence whose hooks record what the window
// would see (messages to the monitor, the saved signal, the progress interval).
#pragma once

#include "../profiles/TestHome.h"
#include "VirtualMouseFixture.h"

#include "app/ApplySequence.h"
#include "macros/TuiMacroSetClass.h"
#include "profiles/TDM.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zrv::testing {

struct MonitorMessage {
    uint32_t message;
    int64_t wParam;
    int64_t lParam;
    bool operator==(const MonitorMessage&) const = default;
};

// Stands in for the desktop: remembers every block it was given.
class RecordingPointerSink : public PointerSettingsSink {
public:
    void ApplyPointerSettings(const TPointerSettingsBlock& block) override {
        std::lock_guard lock(mutex_);
        blocks_.push_back(block);
    }
    std::vector<TPointerSettingsBlock> Blocks() {
        std::lock_guard lock(mutex_);
        return blocks_;
    }

private:
    std::mutex mutex_;
    std::vector<TPointerSettingsBlock> blocks_;
};

class ApplyTest : public VirtualMouseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Whether the test starts as if an earlier Apply had written every stored profile into
    // the mouse (their write records match; the mouse's memory itself stays empty). Tests of
    // the first Apply and of the records themselves start without any record.
    virtual bool StartsInStepWithTheMouse() const { return true; }
    // The store, the macro set and Apply as a (re)started program creates them: whatever
    // was stored before is loaded, nothing is marked changed.
    void StartProgram();
    // Records every stored profile as written, as Apply does after writing it.
    void RecordStoredProfilesAsWritten();

    // Reloads the stores as the monitor would after MSG_MON_RELOAD_PROFILES.
    std::unique_ptr<TDM> ReloadedStore() const;
    // The log lines that came after the first `skip` lines.
    std::vector<std::string> LogSince(size_t skip);
    // The button table, LED block, DPI table and report-rate code of profile p in the mouse.
    std::vector<uint8_t> ProfileTablesInMouse(int p);
    // The same four pieces as Apply would write them for the stored profile p.
    std::vector<uint8_t> ProfileTablesOfStore(TDM& dm, int p);
    // Changes profile p in the store and marks it changed, as an edit of the window would.
    void EditProfile(int p, const std::function<void(TMouseProfileInfo&)>& edit);

    std::unique_ptr<zrv::testing::TestHome> home_;
    std::unique_ptr<TDM> dm_;
    std::unique_ptr<TuiMacroSetClass> macros_;
    std::shared_ptr<RecordingPointerSink> pointerSink_;
    std::unique_ptr<PointerSettingsWorker> pointerWorker_;
    std::unique_ptr<ApplySequence> apply_;

    std::vector<MonitorMessage> messages_;
    int savedCalls_ = 0;
    int progressInterval_ = 0;
    std::function<void()> duringPauses_; // what the "window" does when it gets the event loop
};

} // namespace zrv::testing
