#include "ApplyFixture.h"

namespace zrv::testing {

void ApplyTest::SetUp() {
    home_ = std::make_unique<zrv::testing::TestHome>();
    ASSERT_NO_FATAL_FAILURE(VirtualMouseTest::SetUp());
    dm_ = std::make_unique<TDM>(home_->ConfigFile());
    macros_ = std::make_unique<TuiMacroSetClass>();
    macros_->OpenDefaultMacroSet(dm_->GetPersonalDocumentMacroDatabasePath());
    pointerSink_ = std::make_shared<RecordingPointerSink>();
    pointerWorker_ = std::make_unique<PointerSettingsWorker>(pointerSink_);

    ApplyHooks hooks;
    hooks.processEvents = [this] {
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

void ApplyTest::TearDown() {
    apply_.reset();
    pointerWorker_.reset();
    macros_.reset();
    dm_.reset();
    VirtualMouseTest::TearDown();
    home_.reset();
}

std::unique_ptr<TDM> ApplyTest::ReloadedStore() const {
    return std::make_unique<TDM>(home_->ConfigFile());
}

std::vector<std::string> ApplyTest::LogSince(size_t skip) {
    std::vector<std::string> lines = Log();
    lines.erase(lines.begin(),
                lines.begin() + static_cast<std::ptrdiff_t>(std::min(skip, lines.size())));
    return lines;
}

void ApplyTest::EditProfile(int p, const std::function<void(TMouseProfileInfo&)>& edit) {
    if (p == dm_->FProfileIndex) {
        edit(dm_->FCurrentProfileInfo);
        dm_->SaveBackToCurrentProfileInfo();
        return;
    }
    auto profile = std::make_unique<TMouseProfileInfo>();
    ASSERT_TRUE(dm_->ReadProfileInfo(*profile, p));
    edit(*profile);
    ASSERT_TRUE(dm_->SaveBackToProfileInfo(*profile, p));
    dm_->SetProfileChanged(p, true);
}

} // namespace zrv::testing
