// zrvctl apply: the configuration program's Apply without its window, on the user's store.
// Saves the profiles and the macro database, sets the desktop's pointer settings from the
// current profile, writes what is due into the mouse and tells a running zrvmon to reload.
#include "Commands.h"

#include "app/ApplySequence.h"
#include "common/Messages.h"
#include "device/DeviceFailure.h"
#include "device/HidAccess.h"
#include "device/TuiHIDData.h"
#include "macros/TuiMacroSetClass.h"
#include "platform/MessageBus.h"
#include "platform/PointerSettings.h"
#include "profiles/TDM.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace zrvctl {

namespace {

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
    "Each call to the mouse has one second; the first that misses it ends the sequence.\n"
    "\n"
    "Exit status: 0 written, 1 bad input, a value the mouse cannot take, a failed save,\n"
    "commands the mouse did not take (they are named) or a mouse that stopped answering,\n"
    "2 no mouse, a mouse that was disconnected, or a mouse this user may not open (the\n"
    "profiles are saved all the same).\n";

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
        if (step.length > 0) {
            std::printf(" at %5u, %3u bytes", step.address, step.length);
        } else {
            std::printf("%20s", "");
        }
        if (step.result == 0) {
            std::printf("  ok\n");
        } else {
            std::printf("  failed (%s)\n", zrv::DeviceFailureText(step.result).c_str());
        }
    }
    std::printf("active DPI level of the mouse: %d\n", result.dpiIndexReadBack);
}

// "buttons of profile 2 (Input/output error), macro slot 1 (...)"
std::string FailedStepsText(const std::vector<zrv::ApplyStep>& failed) {
    std::string text;
    for (const auto& step : failed) {
        text += (text.empty() ? "" : ", ") + step.what + " (" +
                zrv::DeviceFailureText(step.result) + ")";
    }
    return text;
}

// A sequence that ended at its last step: what happened, where, and what had failed before.
void ReportStop(const zrv::ApplyResult& result) {
    std::vector<zrv::ApplyStep> failed = result.failedSteps();
    const std::string where = result.steps.empty() ? std::string() : result.steps.back().what;
    if (!failed.empty()) {
        failed.pop_back(); // the step that ended the sequence
    }
    std::fprintf(stderr,
                 "zrvctl apply: %s at \"%s\"; nothing was sent after it, so the mouse did not "
                 "take all settings\n",
                 result.message.c_str(), where.c_str());
    if (!failed.empty()) {
        std::fprintf(stderr, "zrvctl apply: failed before: %s\n", FailedStepsText(failed).c_str());
    }
}

int Report(const zrv::ApplyResult& result) {
    switch (result.status) {
    case zrv::ApplyStatus::Written:
        PrintSteps(result);
        return ExitOk;
    case zrv::ApplyStatus::NotAllWritten:
        PrintSteps(result);
        std::fprintf(stderr, "zrvctl apply: %s; failed: %s\n", result.message.c_str(),
                     FailedStepsText(result.failedSteps()).c_str());
        return ExitFailure;
    case zrv::ApplyStatus::MouseDisconnected:
        PrintSteps(result);
        ReportStop(result);
        return ExitNoDevice;
    case zrv::ApplyStatus::MouseNotAnswering:
        PrintSteps(result);
        ReportStop(result);
        return ExitFailure;
    case zrv::ApplyStatus::MouseAbsent:
        std::fprintf(stderr, "zrvctl apply: %s\n", MouseAbsentText);
        return ExitNoDevice;
    case zrv::ApplyStatus::EncoderRefused:
        PrintSteps(result);
        std::fprintf(stderr, "zrvctl apply: stopped, %s\n", result.message.c_str());
        return ExitFailure;
    case zrv::ApplyStatus::SaveFailed:
        std::fprintf(stderr, "zrvctl apply: saving failed: %s\n", result.message.c_str());
        return ExitFailure;
    case zrv::ApplyStatus::Busy:
        break;
    }
    return ExitFailure;
}

int RunApplySequence(const ApplyOptions& options) {
    zrv::TDM dm;
    zrv::TuiMacroSetClass macros;
    macros.OpenDefaultMacroSet(dm.GetPersonalDocumentMacroDatabasePath());
    if (options.all) {
        for (int p = 0; p < zrv::ProfileCount; ++p) {
            dm.SetProfileChanged(p, true);
        }
    }
    zrv::TuiHIDData hid;
    std::unique_ptr<zrv::PointerSettingsWorker> pointerWorker;
    if (options.pointer) {
        pointerWorker =
            std::make_unique<zrv::PointerSettingsWorker>(zrv::PointerSettings::ForRunningDesktop());
    }
    zrv::MessageBus bus(OwnMessageClass);
    zrv::ApplyHooks hooks;
    hooks.sendToMonitor = [&bus](uint32_t message, int64_t wParam, int64_t lParam) {
        bus.send(zrv::MonitorWindowClass, message, wParam, lParam);
    };
    zrv::ApplySequence apply(hid, dm, macros, pointerWorker.get(), std::move(hooks));
    const zrv::ApplyResult result =
        apply.ApplySettings(PointerBlockOf(dm.FCurrentProfileInfo), false);
    if (pointerWorker) {
        pointerWorker->Wait();
    }
    if (result.deviceFailed() && zrv::MouseAccessDenied(hid)) {
        // Every command failed for want of permission: one sentence says why.
        std::fprintf(stderr, "zrvctl apply: %s\n", zrv::MouseAccessDeniedText);
        return ExitNoDevice;
    }
    return Report(result);
}

} // namespace

int RunApply(const Args& args) {
    if (WantsHelp(args)) {
        std::printf("%s", Usage);
        return ExitOk;
    }
    ApplyOptions options;
    if (!ParseOptions(args, options)) {
        return ExitFailure;
    }
    try {
        return RunApplySequence(options);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zrvctl apply: %s\n", failure.what());
        return ExitFailure;
    }
}

} // namespace zrvctl
