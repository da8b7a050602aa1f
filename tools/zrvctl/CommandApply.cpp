// zrvctl apply: the configuration program's Apply without its window, on the user's store.
// Saves the profiles and the macro database, sets the desktop's pointer settings from the
// current profile, writes what is due into the mouse and tells a running zrvmon to reload.
#include "Commands.h"

#include "app/ApplySequence.h"
#include "common/Messages.h"
#include "device/HidAccess.h"
#include "device/TuiHIDData.h"
#include "macros/TuiMacroSetClass.h"
#include "platform/MessageBus.h"
#include "platform/PointerSettings.h"
#include "profiles/TDM.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

namespace zrvctl {

namespace {

// Turns the command line into one ApplySettings call and its result into printed lines and an exit
// status. RunApply deals with help and bad options before anything is opened, and catches what the
// rest throws. RunApplySequence builds the store, macros, device, optional pointer worker and
// message bus, which must all outlive the sequence that uses them. Report then maps the status to
// an exit code, listing the commands sent where there are any to show.
constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitNoDevice = 2;
// What the window's warning says when the mouse is absent, said the same way here.
constexpr const char* MouseAbsentText =
    "PLEASE CONNECT YOUR MOUSE DEVICE BEFORE APPLY NEW SETTINGS!";
// zrvctl sends only; the name is never listened on.
constexpr const char* OwnMessageClass = "ZRVCTL";

const char* const Usage =
    "usage: zrvctl apply [--all] [--no-pointer]\n"
    "\n"
    "Saves the five profiles and the macro database, sets the desktop's pointer speed,\n"
    "acceleration and wheel lines from the current profile, and writes into the mouse the\n"
    "profiles that differ from what Apply last wrote of them (all five the first time), the\n"
    "macros that buttons use and the active profile; then a running zrvmon reloads the\n"
    "profiles. Prints every command sent.\n"
    "\n"
    "  --all         write all five profiles, changed or not\n"
    "  --no-pointer  leave the desktop's pointer settings alone\n"
    "\n"
    "Exit status: 0 written, 1 bad input, a value the mouse cannot take or a failed save,\n"
    "2 no mouse, or a mouse this user may not open (the profiles are saved all the same).\n";

// The defaults are a plain "apply": only profiles marked as changed, with the pointer settings
// included.
struct ApplyOptions {
    bool all = false;
    bool pointer = true;
};

bool ParseOptions(const Args& args, ApplyOptions& options) {
    for (const auto& arg : args) {
        if (arg == "--all") {
            options.all = true;
        } else if (arg == "--no-pointer") {
            options.pointer = false;
        } else {
            std::fprintf(stderr, "zrvctl apply: unknown argument '%s'\n%s", arg.c_str(), Usage);
            return false;
        }
    }
    return true;
}

// The names differ between the two sides: the wheel lines come from VWheelSpeed, the acceleration
// level from PointerAcceleration.
zrv::TPointerSettingsBlock PointerBlockOf(const zrv::TMouseProfileInfo& profile) {
    zrv::TPointerSettingsBlock block;
    block.PointerSpeed = profile.ConfigInfo.PointerSpeed;
    block.WheelScrollLines = profile.ConfigInfo.VWheelSpeed;
    block.AccelerationLevel = profile.ConfigInfo.PointerAcceleration;
    return block;
}

void PrintSteps(const zrv::ApplyResult& result) {
    for (const auto& step : result.steps) {
        std::printf("%-28s", step.what.c_str());
        // The address and length take 4 + 5 + 2 + 3 + 6 = 20 characters, so a step without data
        // prints 20 blanks to keep the outcome column aligned.
        if (step.length > 0) {
            std::printf(" at %5u, %3u bytes", step.address, step.length);
        } else {
            std::printf("%20s", "");
        }
        if (step.result == 0) {
            std::printf("  ok\n");
        } else {
            std::printf("  failed (%s)\n", std::strerror(static_cast<int>(step.result)));
        }
    }
    std::printf("active DPI level of the mouse: %d\n", result.dpiIndexReadBack);
}

int Report(const zrv::ApplyResult& result) {
    switch (result.status) {
    case zrv::ApplyStatus::Written:
        PrintSteps(result);
        return ExitOk;
    case zrv::ApplyStatus::MouseAbsent:
        std::fprintf(stderr, "zrvctl apply: %s\n", MouseAbsentText);
        return ExitNoDevice;
    case zrv::ApplyStatus::EncoderRefused:
        // The steps done before the refusal are listed first, so the user can see how far the
        // writing got.
        PrintSteps(result);
        std::fprintf(stderr, "zrvctl apply: stopped, %s\n", result.message.c_str());
        return ExitFailure;
    case zrv::ApplyStatus::SaveFailed:
        std::fprintf(stderr, "zrvctl apply: saving failed: %s\n", result.message.c_str());
        return ExitFailure;
    // Busy prints nothing and shares the return below. Without a default label, compilers can warn
    // when a new status is not handled here.
    case zrv::ApplyStatus::Busy:
        break;
    }
    return ExitFailure;
}

int RunApplySequence(const ApplyOptions& options) {
    zrv::TDM dm;
    zrv::TuiMacroSetClass macros;
    macros.OpenDefaultMacroSet(dm.GetPersonalDocumentMacroDatabasePath());
    // The marks have to be set before ApplySettings runs, since they are what makes an unchanged
    // profile count as due.
    if (options.all) {
        for (int p = 0; p < zrv::ProfileCount; ++p) {
            dm.SetProfileChanged(p, true);
        }
    }
    zrv::TuiHIDData hid;
    // Stays null with --no-pointer, and the sequence is then handed a null pointer.
    std::unique_ptr<zrv::PointerSettingsWorker> pointerWorker;
    if (options.pointer) {
        pointerWorker =
            std::make_unique<zrv::PointerSettingsWorker>(zrv::PointerSettings::ForRunningDesktop());
    }
    zrv::MessageBus bus(OwnMessageClass);
    zrv::ApplyHooks hooks;
    // The lambda holds bus by reference; bus is declared before apply and so is still alive when
    // apply is destroyed.
    hooks.sendToMonitor = [&bus](uint32_t message, int64_t wParam, int64_t lParam) {
        bus.send(zrv::MonitorWindowClass, message, wParam, lParam);
    };
    zrv::ApplySequence apply(hid, dm, macros, pointerWorker.get(), std::move(hooks));
    const zrv::ApplyResult result =
        apply.ApplySettings(PointerBlockOf(dm.FCurrentProfileInfo), false);
    // Waits whatever the status was, so the worker's part is over before the outcome is reported.
    if (pointerWorker) {
        pointerWorker->Wait();
    }
    // The status can be Written even though the commands failed, so this test must come before
    // Report, which would return ExitOk for it.
    if (result.status == zrv::ApplyStatus::Written && zrv::MouseAccessDenied(hid)) {
        // Every command failed for want of permission: one sentence says why.
        std::fprintf(stderr, "zrvctl apply: %s\n", zrv::MouseAccessDeniedText);
        return ExitNoDevice;
    }
    return Report(result);
}

} // namespace

int RunApply(const Args& args) {
    // Help comes first because ParseOptions would refuse --help as an unknown argument.
    if (WantsHelp(args)) {
        std::printf("%s", Usage);
        return ExitOk;
    }
    ApplyOptions options;
    // ParseOptions has already printed the offending word and the usage, so only the status is
    // left to return.
    if (!ParseOptions(args, options)) {
        return ExitFailure;
    }
    // An exception from opening the store or from the sequence itself ends as one line on stderr
    // and the same status as a failed save.
    try {
        return RunApplySequence(options);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zrvctl apply: %s\n", failure.what());
        return ExitFailure;
    }
}

} // namespace zrvctl
