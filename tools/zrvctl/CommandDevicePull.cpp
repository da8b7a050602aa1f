// zrvctl device pull [N] and device diff: the mouse's memory read back as profiles, printed
// as profile documents or compared with the stored profiles.
#include "Commands.h"

#include "device/DeviceFailure.h"
#include "device/DeviceMemoryMap.h"
#include "device/EncoderError.h"
#include "device/ProfileDecoder.h"
#include "device/TuiHIDData.h"
#include "macros/TuiMacroSetClass.h"
#include "profile_json/DeviceProfileImage.h"
#include "profile_json/ProfileJson.h"
#include "profile_json/ProfileJsonDiff.h"
#include "profiles/TDM.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace zrvctl {

namespace {

// Reads profiles out of the mouse and either prints them as JSON or compares them with the stored
// ones. Both commands go through PulledDocument, which reads one profile image, decodes it and
// renders it in the Device view. For diff, StoredDocument sends the stored profile through the
// same image and decoder, so that two documents of the same kind are compared. Profile indexes
// count from 0 inside and are shown from 1. Failures travel as exit statuses, except encoder and
// other exceptions, which RunDeviceDiff catches.
constexpr int ExitFailure = 1;
constexpr int ExitNoDevice = 2;
// Kept apart from 1 so that a script can tell "the profiles differ" from "the comparison failed".
constexpr int ExitDifferent = 3;

int Fail(const char* subcommand, const std::string& message) {
    std::fprintf(stderr, "zrvctl device %s: %s\n", subcommand, message.c_str());
    return ExitFailure;
}

// Takes the zero-based index and prints it plus one, so index 0 is reported as profile 1. A mouse
// that has gone gives status 2, other read errors give 1.
int ReadFailure(const char* subcommand, int profile, uint32_t result) {
    std::fprintf(stderr, "zrvctl device %s: reading profile %d failed: %s (error %u)\n", subcommand,
                 profile + 1, zrv::DeviceFailureText(result).c_str(), result);
    return zrv::IsMouseGone(result) ? ExitNoDevice : ExitFailure;
}

// The document of what the mouse holds of profile `index`; `status` says why there is none.
std::optional<std::string> PulledDocument(zrv::TuiHIDData& hid, int index, const char* subcommand,
                                          int& status) {
    // `status` is written only on the paths that return nullopt; on success the caller's value
    // stays untouched.
    zrv::TDeviceProfileImage image;
    if (const uint32_t result = zrv::ReadDeviceProfileImage(hid, index, image)) {
        status = ReadFailure(subcommand, index, result);
        return std::nullopt;
    }
    // A read can succeed and still deliver bytes that do not decode. That case ends as a message
    // with status 1 instead of an exception leaving the function.
    try {
        return zrv::ProfileToJson(*zrv::ProfileOfDeviceImage(image), zrv::ProfileJsonView::Device);
    } catch (const zrv::DecoderError& error) {
        status =
            Fail(subcommand, "profile " + std::to_string(index + 1) +
                                 " in the mouse is no profile of this program: " + error.what());
        return std::nullopt;
    }
}

// What the stored profile `index` looks like in the mouse after an Apply, as a document.
std::string StoredDocument(zrv::TDM& dm, const zrv::TuiMacroSetClass& macros, int index) {
    auto profile = std::make_unique<zrv::TMouseProfileInfo>();
    dm.ReadProfileInfo(*profile, index);
    // The stored profile is encoded and decoded again instead of being printed directly. What the
    // mouse's memory cannot hold is thereby lost on both sides and does not show up as a
    // difference. An EncoderError from this step is left to RunDeviceDiff.
    const zrv::TDeviceProfileImage image = zrv::DeviceImageOfProfile(*profile, macros);
    return zrv::ProfileToJson(*zrv::ProfileOfDeviceImage(image), zrv::ProfileJsonView::Device);
}

} // namespace

int RunDevicePull(const Args& args) {
    if (args.size() > 1) {
        return Fail("pull", "takes at most one profile number");
    }
    std::optional<int> only;
    // The assignment inside the condition keeps the parsed number in `only`, which is compared
    // with the zero-based loop index below. An empty `only` means all profiles.
    if (!args.empty() && !(only = ParseProfileNumber(args[0]))) {
        return Fail("pull", "'" + args[0] + "' is not a profile number 1..5");
    }
    zrv::TuiHIDData hid;
    if (!DeviceMouseReady(hid)) {
        return ExitNoDevice;
    }
    // The text is collected in full before anything is printed, so a failure at a later profile
    // leaves stdout empty instead of holding half an array.
    std::string output = only ? "" : "[\n";
    for (int index = 0; index < zrv::ProfileCount; ++index) {
        if (only && index != *only) {
            continue;
        }
        int status = 0;
        const auto document = PulledDocument(hid, index, "pull", status);
        if (!document) {
            return status;
        }
        if (!only) {
            // The comma goes before each document but the first. Two documents A and B would give
            // "[", A, a comma, B and "]", with line breaks between them and no trailing comma,
            // which JSON forbids.
            output += index == 0 ? "" : ",\n";
            output += document->substr(0, document->size() - 1); // without its newline
        } else {
            output += *document;
        }
    }
    if (!only) {
        output += "\n]\n";
    }
    std::fwrite(output.data(), 1, output.size(), stdout);
    // stdout is buffered, so a write error may surface only when flushing; without this check a
    // failed redirection would still end with status 0.
    return std::fflush(stdout) == 0 ? 0 : ExitFailure;
}

int RunDeviceDiff(const Args& args) {
    if (!args.empty()) {
        return Fail("diff", "takes no arguments");
    }
    zrv::TuiHIDData hid;
    if (!DeviceMouseReady(hid)) {
        return ExitNoDevice;
    }
    try {
        // The stored profiles and the macro set are opened once and serve all profiles of the
        // loop. Their construction stands inside the try block so that its exceptions are reported
        // as well.
        zrv::TDM dm;
        zrv::TuiMacroSetClass macros;
        macros.OpenDefaultMacroSet(dm.GetPersonalDocumentMacroDatabasePath());
        int differences = 0;
        for (int index = 0; index < zrv::ProfileCount; ++index) {
            int status = 0;
            const auto mouse = PulledDocument(hid, index, "diff", status);
            if (!mouse) {
                // Differences of earlier profiles have been printed by now, but the failure status
                // wins over ExitDifferent, since the comparison is incomplete.
                return status;
            }
            const std::string stored = StoredDocument(dm, macros, index);
            // The argument order fixes the labels: the stored document is the left side and the
            // mouse's the right, matching the words in the printf below.
            for (const auto& difference : zrv::DiffProfileJson(stored, *mouse)) {
                std::printf("profile %d %s: stored %s, mouse %s\n", index + 1,
                            difference.path.c_str(), difference.left.c_str(),
                            difference.right.c_str());
                ++differences;
            }
        }
        if (differences == 0) {
            std::printf("the mouse holds the stored profiles\n");
        }
        std::fflush(stdout);
        return differences == 0 ? 0 : ExitDifferent;
    } catch (const zrv::EncoderError& error) {
        return Fail("diff",
                    std::string("a stored profile cannot be sent to the mouse: ") + error.what());
    } catch (const std::exception& error) {
        return Fail("diff", error.what());
    }
}

} // namespace zrvctl
