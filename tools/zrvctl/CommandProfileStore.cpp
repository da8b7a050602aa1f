// zrvctl profile list|show|switch|export|import|reset|default: the user's profile store,
// through the same profile manager the two programs use.
#include "Commands.h"
#include "ProfilePrinter.h"

#include "common/ProfileRecords.h"
#include "common/TextFields.h"
#include "profiles/FactoryDefaults.h"
#include "profiles/ProfileFiles.h"
#include "profiles/TDM.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>

namespace zrvctl {

namespace {

// Printed by RunProfileStore for help and for mistakes. The subcommands have no usage text of
// their own, so a change to one of them must be reflected here.
void PrintUsage(FILE* out) {
    std::fprintf(
        out, "usage: zrvctl profile list\n"
             "       zrvctl profile show [N]\n"
             "       zrvctl profile switch N\n"
             "       zrvctl profile export N FILE\n"
             "       zrvctl profile import FILE\n"
             "       zrvctl profile export --json N FILE\n"
             "       zrvctl profile import --json FILE [N]\n"
             "       zrvctl profile reset N|all\n"
             "       zrvctl profile default N FILE\n\n"
             "N is a profile number 1..5 (decimal or 0x-hex).\n\n"
             "list      the five profiles: number, where each is stored, whether it changed since\n"
             "          this program started, and which is current\n"
             "show      print profile N (default: the current one) as 'profile decode' does\n"
             "switch    make profile N current and save that (also as \"ProfileID\")\n"
             "export    write profile N's stored image to FILE\n"
             "import    replace the current profile with FILE (version 259, a regular file of\n"
             "          at most 1 MiB) and save it\n"
             "--json    export and import profile N (import: the current one when N is not\n"
             "          given) as a JSON document with names (data/profile.schema.json); the\n"
             "          macros of its buttons travel in it. FILE '-' is standard output or\n"
             "          input. Import stores nothing unless the whole document is sound.\n"
             "reset     restore profile N, or all five, to the factory defaults and save\n"
             "default   write the factory defaults of profile N to FILE\n\n"
             "Settings live in $XDG_CONFIG_HOME/zrv/registry.sqlite (~/.config when unset);\n"
             "profile files in the documents folder ($XDG_DOCUMENTS_DIR, ~/Documents).\n");
}

// Gives the failure status back, so that "return Fail(...)" both reports and ends a subcommand.
int Fail(const char* subcommand, const std::string& message) {
    std::fprintf(stderr, "zrvctl profile %s: %s\n", subcommand, message.c_str());
    return 1;
}

// Prints the error itself when the word is no profile number, so callers just return 1 on an empty
// result. The word "3" gives index 2.
std::optional<int> ProfileArgument(const char* subcommand, const std::string& word) {
    auto index = ParseProfileNumber(word);
    if (!index) {
        Fail(subcommand, "'" + word + "' is not a profile number 1..5");
    }
    return index;
}

// Each subcommand opens its own store and holds it until it returns. An exception thrown while
// opening is caught in RunProfileStore.
std::unique_ptr<zrv::TDM> OpenStore() {
    return std::make_unique<zrv::TDM>();
}

// Describes the place for the "stored in" column of the list. `index` is used as a subscript
// without a check, so it must be 0..4.
std::string StoredWhere(const zrv::TDM& dm, int index) {
    const zrv::TProfileSettingItem& item = dm.FProfileSettingGroup.ProfileSettingList[index];
    const zrv::TuiProfile& stream = *dm.FProfileGroup[index];
    if (item.UseFile == 1) {
        // Folder and name are joined with nothing between them, so FilePath has to bring its own
        // trailing separator.
        return "file " + zrv::ReadFixedTextUtf8(item.FilePath) +
               zrv::ReadFixedTextUtf8(item.FileName);
    }
    return "registry " + stream.KeyPath() + "\\" + stream.FileName();
}

// Prints one line for each profile slot, numbered from 1, with the current one found by comparing
// the slot index with FProfileIndex.
int RunList(const Args& args) {
    if (!args.empty()) {
        return Fail("list", "takes no arguments");
    }
    auto dm = OpenStore();
    std::printf("%-6s %-8s %-8s %s\n", "number", "current", "changed", "stored in");
    for (int index = 0; index < zrv::ProfileCount; ++index) {
        std::printf("%-6d %-8s %-8s %s\n", index + 1, index == dm->FProfileIndex ? "yes" : "no",
                    dm->IsProfileChanged(index) ? "yes" : "no", StoredWhere(*dm, index).c_str());
    }
    return 0;
}

// Prints through the same PrintProfile as "profile decode", but takes the record from the store
// instead of a file.
int RunShow(const Args& args) {
    if (args.size() > 1) {
        return Fail("show", "takes at most one profile number");
    }
    auto dm = OpenStore();
    // The store is opened before the argument is parsed because the default, the current profile,
    // is known only from it.
    int index = dm->FProfileIndex;
    if (!args.empty()) {
        const auto chosen = ProfileArgument("show", args[0]);
        if (!chosen) {
            return 1;
        }
        index = *chosen;
    }
    auto profile = std::make_unique<zrv::TMouseProfileInfo>();
    dm->ReadProfileInfo(*profile, index);
    PrintProfile(*profile, std::cout);
    return std::cout.flush() ? 0 : 1;
}

// Changes the current profile in memory, saves the profile settings, then stores the active
// number. Success is printed only after that last write, which decides the exit status.
int RunSwitch(const Args& args) {
    if (args.size() != 1) {
        return Fail("switch", "needs one profile number");
    }
    const auto index = ProfileArgument("switch", args[0]);
    if (!index) {
        return 1;
    }
    auto dm = OpenStore();
    dm->SwitchToProfile(*index);
    dm->SaveBackAllProfileSettingInfo();
    // The monitor follows "ProfileID"; a switch it never sees is no switch.
    if (!dm->SaveActiveProfileId(*index)) {
        return Fail("switch", "cannot store the current profile in the settings database");
    }
    // The index goes back to the number the user typed: index 0 is shown as profile 1.
    std::printf("profile %d is current\n", *index + 1);
    return 0;
}

// Writes the stored image; the JSON form of export is sent to RunProfileJson before this handler
// could be chosen.
int RunExport(const Args& args) {
    if (args.size() != 2) {
        return Fail("export", "needs a profile number and a file");
    }
    const auto index = ProfileArgument("export", args[0]);
    if (!index) {
        return 1;
    }
    auto dm = OpenStore();
    dm->SwitchToProfile(*index); // in memory only; export writes the current profile
    // ExportProfileFile has no parameter for a profile number, which is why the switch above must
    // come first. No settings are saved here, so the user's stored choice of current profile stays
    // as it was.
    if (zrv::ExportProfileFile(*dm, args[1]) != zrv::ProfileExported) {
        return Fail("export", std::string(zrv::NoPermissionToSaveText) + " (" + args[1] + ")");
    }
    return 0;
}

// There is no profile number to give: the file replaces the profile that is current in the newly
// opened store.
int RunImport(const Args& args) {
    if (args.size() != 1) {
        return Fail("import", "needs one file");
    }
    auto dm = OpenStore();
    // Filled by the import and read only when the result is not ProfileImported.
    zrv::ProfileImportProblem problem;
    if (zrv::ImportProfileFile(*dm, args[0], &problem) != zrv::ProfileImported) {
        // The window shows its one version message for every file it cannot take; here the
        // message says what is wrong with the file.
        if (problem.Problem == zrv::ProfileFileProblem::WrongVersion) {
            return Fail("import",
                        std::string(zrv::ProfileVersionIncorrectText) + " (" + problem.Text + ")");
        }
        // For the other problems the text alone is the message; a wrong version above gets the
        // version message with the text in brackets.
        return Fail("import", problem.Text);
    }
    std::printf("imported into profile %d\n", dm->FProfileIndex + 1);
    return 0;
}

// Saves a restored profile where the programs keep it: the registry, and its own file.
void SaveRestored(zrv::TDM& dm, int index) {
    dm.SaveProfileInfoToRegistry(index);
    // Profiles that live only in the registry have UseFile other than 1 and need no second write.
    if (dm.FProfileSettingGroup.ProfileSettingList[index].UseFile == 1) {
        dm.FProfileGroup[index]->SaveStreamToFile();
    }
}

// Resets one profile or all of them. The argument is checked completely before the store is
// opened, so a mistyped number changes nothing.
int RunReset(const Args& args) {
    if (args.size() != 1) {
        return Fail("reset", "needs a profile number or 'all'");
    }
    // Left empty, this stands for "all"; the branch below relies on that.
    std::optional<int> index;
    // The && keeps "all" away from the number parser. For "2" the assignment stores index 1 and
    // the condition is false; for "9" ProfileArgument prints the error, the index stays empty and
    // the function returns.
    if (args[0] != "all" && !(index = ProfileArgument("reset", args[0]))) {
        return 1;
    }
    auto dm = OpenStore();
    if (index) {
        dm->RestoreProfileInfoToDefault(*index);
        SaveRestored(*dm, *index);
    } else {
        dm->RestoreAllProfileInfoToDefault();
        // Each profile is saved separately, since a profile may have a file of its own beside its
        // registry entry.
        for (int each = 0; each < zrv::ProfileCount; ++each) {
            SaveRestored(*dm, each);
        }
    }
    return 0;
}

// Builds the defaults in a separate TuiProfile and never opens the user's store, so the user's own
// profiles play no part in the result.
int RunDefault(const Args& args) {
    if (args.size() != 2) {
        return Fail("default", "needs a profile number and a file");
    }
    const auto index = ProfileArgument("default", args[0]);
    if (!index) {
        return 1;
    }
    zrv::TuiProfile image;
    // The stream is given the size of one full record before the defaults are put into it;
    // "profile decode" accepts a file of exactly that size only.
    image.SetSize(sizeof(zrv::TMouseProfileInfo));
    // This call takes the profile number, not the index: the word "3" was parsed to index 2 and is
    // passed on as 3.
    zrv::RestoreProfileStreamToDefault(image.Stream(), *index + 1);
    // Here the target path is passed in; the other calls of SaveStreamToFile use the profile's own
    // file.
    if (!image.SaveStreamToFile(args[1])) {
        return Fail("default", "cannot create the folder of '" + args[1] + "'");
    }
    return 0;
}

// Pairs a command word with its handler. The handler gets the words after that name, so its
// args[0] is the first real argument.
struct Subcommand {
    const char* name;
    int (*run)(const Args&);
};

// The dispatch loop in RunProfileStore searches this table, so a new store subcommand needs an
// entry here and a line in the usage text. "decode" is absent because RunProfile handles it
// earlier.
const Subcommand Subcommands[] = {
    {"list", RunList},     {"show", RunShow},   {"switch", RunSwitch},   {"export", RunExport},
    {"import", RunImport}, {"reset", RunReset}, {"default", RunDefault},
};

} // namespace

// Sorts out the JSON forms first, then help, then looks the subcommand up in the table. The order
// matters: the table's export and import would take "--json" for an ordinary argument.
int RunProfileStore(const Args& args) {
    // The JSON forms of export and import (CommandProfileJson.cpp).
    if (args.size() >= 2 && (args[0] == "export" || args[0] == "import") && args[1] == "--json" &&
        !WantsHelp(args)) {
        // Drops both the subcommand and "--json": "export --json 2 out.json" arrives as "2" and
        // "out.json". The option is recognised only directly after the subcommand.
        return RunProfileJson(args[0], Args(args.begin() + 2, args.end()));
    }
    if (args.empty() || WantsHelp(args)) {
        // Help that was asked for goes to stdout with status 0; a missing subcommand gives the
        // same text on stderr with status 1.
        PrintUsage(args.empty() ? stderr : stdout);
        return args.empty() ? 1 : 0;
    }
    for (const auto& subcommand : Subcommands) {
        if (args.front() != subcommand.name) {
            continue;
        }
        try {
            // Exceptions from the handlers are caught at this one place, so the message can carry
            // the subcommand's name and the program still returns a status.
            return subcommand.run(Args(args.begin() + 1, args.end()));
        } catch (const std::exception& error) {
            return Fail(subcommand.name, error.what());
        }
    }
    // Reached only when no table entry matched, because a match always returns from inside the
    // loop.
    std::fprintf(stderr, "zrvctl profile: unknown subcommand '%s'\n", args.front().c_str());
    PrintUsage(stderr);
    return 1;
}

} // namespace zrvctl
