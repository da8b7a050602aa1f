// zrvctl profile export --json N FILE, import --json FILE [N]: one profile as a JSON
// document people can read and keep in version control.
#include "Commands.h"

#include "common/OutsideFile.h"
#include "macros/MacroDatabaseError.h"
#include "macros/TuiMacroSetClass.h"
#include "profile_json/ProfileJson.h"
#include "profile_json/ProfileJsonMacros.h"
#include "profiles/AtomicFile.h"
#include "profiles/TDM.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

namespace zrvctl {

namespace {

// 1 << 20 is 1048576 bytes, the limit for a named file and for standard input alike.
constexpr size_t MaxDocumentBytes = 1 << 20;

// Returns the failure status itself, so a caller can report and leave in one statement.
int Fail(const char* subcommand, const std::string& message) {
    std::fprintf(stderr, "zrvctl profile %s --json: %s\n", subcommand, message.c_str());
    return 1;
}

// The database path comes from the TDM, so a TDM has to exist before the macros can be opened.
void OpenMacros(zrv::TDM& dm, zrv::TuiMacroSetClass& macros) {
    macros.OpenDefaultMacroSet(dm.GetPersonalDocumentMacroDatabasePath());
}

// Reads the chosen profile into a local record, brings its macros in from the macro database and
// writes the result as text. Nothing in this function saves the profile or the macro set back.
int RunExportJson(const Args& args) {
    if (args.size() != 2) {
        return Fail("export", "needs a profile number and a file");
    }
    const auto index = ParseProfileNumber(args[0]);
    if (!index) {
        return Fail("export", "'" + args[0] + "' is not a profile number 1..5");
    }
    zrv::TDM dm;
    auto profile = std::make_unique<zrv::TMouseProfileInfo>();
    dm.ReadProfileInfo(*profile, *index);
    zrv::TuiMacroSetClass macros;
    OpenMacros(dm, macros);
    // This has to come before ProfileToJson, which sees only the record and not the macro set.
    zrv::RefreshMacroCopies(profile->ConfigInfo, macros);
    const std::string text = zrv::ProfileToJson(*profile, zrv::ProfileJsonView::Stored);
    // "-" is tested before the word is used as a path. No message goes to stdout in this branch,
    // so the output holds the document alone.
    if (args[1] == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    try {
        // Caught here rather than in RunProfileJson, so that the message can name the file that
        // could not be written.
        zrv::WriteFileAtomically(args[1], bytes);
    } catch (const std::exception& error) {
        return Fail("export", "cannot write " + args[1] + ": " + error.what());
    }
    return 0;
}

// The document: a regular file of at most 1 MiB, or standard input for "-".
std::optional<std::string> ReadDocument(const std::string& path, std::string& problem) {
    if (path == "-") {
        // Standard input is read to its end before its size is compared; a text of exactly 1048576
        // bytes still passes.
        std::string text(std::istreambuf_iterator<char>(std::cin), {});
        if (text.size() > MaxDocumentBytes) {
            problem = "the document is larger than 1 MiB";
            return std::nullopt;
        }
        return text;
    }
    const zrv::OutsideFileContent read = zrv::ReadOutsideFile(path, MaxDocumentBytes);
    // The Read case returns the text. Each other case sets `problem` and breaks to the empty
    // result at the end, so a caller that gets nothing has a message to print.
    switch (read.Status) {
    case zrv::OutsideFileStatus::Read:
        return std::string(read.Bytes.begin(), read.Bytes.end());
    case zrv::OutsideFileStatus::NotFound:
        problem = path + ": not found";
        break;
    case zrv::OutsideFileStatus::NotRegularFile:
        problem = path + ": not a regular file";
        break;
    case zrv::OutsideFileStatus::TooLarge:
        problem = path + ": larger than 1 MiB";
        break;
    case zrv::OutsideFileStatus::Unreadable:
        problem = path + ": cannot be read (" + std::strerror(read.Error) + ")";
        break;
    }
    return std::nullopt;
}

// Works in stages: read the document, choose the target profile, parse, link the macros, report
// errors, and only then save. A new check belongs before the first save call, or the "nothing was
// stored" message would no longer hold.
int RunImportJson(const Args& args) {
    if (args.empty() || args.size() > 2) {
        return Fail("import", "needs a file and at most one profile number");
    }
    std::string problem;
    const auto text = ReadDocument(args[0], problem);
    if (!text) {
        return Fail("import", problem);
    }
    zrv::TDM dm;
    // Without a number the target is the store's current profile. Indexes are 0..4 here, and
    // messages add 1.
    int index = dm.FProfileIndex;
    if (args.size() == 2) {
        const auto chosen = ParseProfileNumber(args[1]);
        if (!chosen) {
            return Fail("import", "'" + args[1] + "' is not a profile number 1..5");
        }
        index = *chosen;
    }
    auto base = std::make_unique<zrv::TMouseProfileInfo>();
    // The record already stored at the target is read first, because ProfileFromJson takes it as
    // its base along with the text.
    dm.ReadProfileInfo(*base, index);
    zrv::ProfileJsonReadResult read = zrv::ProfileFromJson(*text, *base);
    zrv::TuiMacroSetClass macros;
    OpenMacros(dm, macros);
    zrv::MacroLinkResult linked;
    // Macros are linked only for a document that was read without errors. Otherwise `linked` keeps
    // its empty lists, and the code below can use them without a further test.
    if (read.errors.empty()) {
        linked = zrv::LinkImportedMacros(macros, read);
    }
    // Both error lists are joined so that the user sees every collected problem in one run, each
    // on its own line with the file name.
    std::vector<std::string> errors = read.errors;
    errors.insert(errors.end(), linked.errors.begin(), linked.errors.end());
    if (!errors.empty()) {
        for (const auto& error : errors) {
            std::fprintf(stderr, "zrvctl profile import --json: %s: %s\n", args[0].c_str(),
                         error.c_str());
        }
        std::fprintf(stderr, "zrvctl profile import --json: nothing was stored\n");
        return 1;
    }
    // The macros first: a profile whose macro could not be saved would name a missing one.
    if (!linked.changes.empty()) {
        macros.SaveMacroSetDB();
    }
    // The || stops at the first failure, so the registry is written only after the TDM has
    // accepted the record. Index 2 is reported as profile 3.
    if (!dm.SaveBackToProfileInfo(*read.profile, index) || !dm.SaveProfileInfoToRegistry(index)) {
        return Fail("import", "cannot store profile " + std::to_string(index + 1));
    }
    // A profile with UseFile set to 1 also has a file of its own, which must be saved as well or
    // it would keep the old contents.
    if (dm.FProfileSettingGroup.ProfileSettingList[index].UseFile == 1 &&
        !dm.FProfileGroup[index]->SaveStreamToFile()) {
        return Fail("import", "cannot save the file of profile " + std::to_string(index + 1));
    }
    // The macro changes are printed only after each save has succeeded, so a failed import does
    // not announce them.
    for (const auto& change : linked.changes) {
        std::printf("%s\n", change.c_str());
    }
    std::printf("imported into profile %d\n", index + 1);
    return 0;
}

} // namespace

// Any subcommand other than "export" runs the import; RunProfileStore calls this with just those
// two words. Exceptions from either path end here as a message and status 1.
int RunProfileJson(const std::string& subcommand, const Args& args) {
    try {
        return subcommand == "export" ? RunExportJson(args) : RunImportJson(args);
    } catch (const zrv::MacroDatabaseError& error) {
        // This handler stands before the general one because the first matching handler is taken;
        // it adds that the macro database was the trouble.
        return Fail(subcommand.c_str(),
                    std::string("cannot use the macro database ") + error.what());
    } catch (const std::exception& error) {
        return Fail(subcommand.c_str(), error.what());
    }
}

} // namespace zrvctl
