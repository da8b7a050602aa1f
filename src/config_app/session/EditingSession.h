// The editing session of zrvcfg: the one way the pages and the messages from zrvmon change
// the current profile. It reads and writes TDM's working copy (FCurrentProfileInfo), keeps
// the two changed flags (the close prompt's SettingsChanged and Apply's ReportRateChanged)
// and the copies of the active profile's lighting and pointer settings that the lighting
// page and Apply work from.
//
// UI-free: it shows nothing and talks to no device; whoever calls it refreshes the part of
// the window it answers.
#pragma once

#include "common/ProfileRecords.h"
#include "config_app/session/ProfilePart.h"
#include "platform/PointerSettingsBlock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zrv {

class TDM;

// What an edit marks besides saving the working copy back into the profile's stream.
struct EditMarks {
    bool settingsChanged = true;    // CANCEL then asks whether to save
    bool reportRateChanged = false; // Apply then runs its progress at the slower pace
};

class EditingSession {
public:
    // `dm` must outlive the session. Both flags start cleared and the lighting and pointer
    // copies are taken from the current profile.
    explicit EditingSession(TDM& dm);
    EditingSession(const EditingSession&) = delete;
    EditingSession& operator=(const EditingSession&) = delete;

    // The working copy of the current profile, as the pages show it.
    const TMouseProfileInfo& Profile() const;
    int ProfileIndex() const;

    // A page's edit: `change` edits the working copy, which is then saved back into the
    // current profile's stream (so a profile switch keeps it and the next Apply sends the
    // profile), and the flags of `marks` are set.
    void Edit(const std::function<void(TMouseProfileInfo&)>& change, EditMarks marks = {});

    // What the mouse reports through zrvmon after one of its buttons changed a setting. All
    // three follow one rule: a value out of range changes nothing and answers nothing;
    // otherwise the value goes into the working copy and is saved back like a page's edit,
    // the flags the matching page edit sets are set (only the report rate sets any: both),
    // and the part to show again is answered.
    std::optional<ProfilePart> TakeDpiIndexFromMouse(int64_t index);
    // `code` is the mouse's report-rate code (1, 2, 4, 8; anything else counts as 250 Hz).
    std::optional<ProfilePart> TakeReportRateFromMouse(int64_t code);
    std::optional<ProfilePart> TakeLightModeFromMouse(int64_t mode);

    // The window's own changes of the profile data.
    // Makes profile `index` current, stores the all-settings record and takes the lighting
    // and pointer copies from it. False (nothing changed) for an index out of range.
    bool SwitchToProfile(int index);
    // The current profile back to its factory values; counts as a change.
    void RestoreCurrentProfile();
    // Every profile back to its factory values (the caller then switches to one).
    void RestoreAllProfiles();
    // Replaces the current profile with a .pfd file (ProfileImportResult). Throws
    // std::filesystem::filesystem_error when the file exists but cannot be read.
    int ImportProfile(const std::string& path);
    // Stores the chosen language's index in the all-settings record; counts as a change.
    void SetLanguage(int languageIndex);
    // Stores everything: the settings, the current profile and every profile's file. What a
    // confirmed save prompt does.
    void SaveAll();

    bool SettingsChanged() const { return settingsChanged_; }
    void MarkSettingsChanged() { settingsChanged_ = true; }
    // Apply, once its saves are done.
    void ClearSettingsChanged() { settingsChanged_ = false; }
    bool ReportRateChanged() const { return reportRateChanged_; }
    // When the window is shown.
    void ClearReportRateChanged() { reportRateChanged_ = false; }

    // The lighting page builds its device commands in this copy before it copies it back.
    TLEDCONFIG& LedShadow() { return ledShadow_; }
    const TLEDCONFIG& LedShadow() const { return ledShadow_; }
    // Pointer speed, wheel lines and acceleration level, handed to the desktop by Apply.
    TPointerSettingsBlock& PointerSettings() { return pointerSettings_; }
    const TPointerSettingsBlock& PointerSettings() const { return pointerSettings_; }

private:
    void TakeCopiesFromProfile();

    TDM& dm_;
    bool settingsChanged_ = false;
    bool reportRateChanged_ = false;
    TLEDCONFIG ledShadow_{};
    TPointerSettingsBlock pointerSettings_{};
};

} // namespace zrv
