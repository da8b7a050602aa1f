// zrvctl macro: the macros of the user's macro database, as the configuration program keeps
// them (the set "DefaultMacroSet").
#include "Commands.h"

#include "common/MacroRecords.h"
#include "common/TextFields.h"
#include "input/KeyNames.h"
#include "macros/MacroDatabaseCheck.h"
#include "macros/MacroDatabaseError.h"
#include "macros/MacroDatabaseFile.h"
#include "macros/TuiActionsClass.h"
#include "macros/TuiMacroSetClass.h"
#include "profiles/TDM.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

namespace zrvctl {

namespace {

// Lists, shows and edits the macros in a macro database file. RunMacro splits off --db, and
// RunMacroCommand checks the command and its names before it settles the path and calls the
// handler. List and show load the file through LoadForReading, which changes nothing on disk; new,
// delete and rename open it through OpenForEditing, change the set in memory and then save it.
// Names pass through MacroNameArgument first, so lookups compare them in their stored form.
// Database and folder errors arrive as exceptions and are reported in RunMacro.
const char* const Usage = R"(usage: zrvctl macro COMMAND [--db FILE]

commands:
  list              every macro set and macro: index, action count, total delay,
                    error mark ("!" and the error count when the down/up pairs are broken)
  show NAME         the actions of a macro in playback order, delays in ms
  new NAME          create an empty macro
  delete NAME       delete a macro
  rename OLD NEW    give a macro a new name

Macro names are compared exactly (letter case counts) and cut to 50 characters.
The commands work on the set "DefaultMacroSet" of the user's macro database
(<documents>/<profileFolder>/<profileMacroFolder>/MacroSet.MSDB); new, delete and
rename create the database with that set when it is missing. --db FILE uses another
database file.

A file that cannot be a macro database of this program (too short, names that are no
text, counts or actions out of range) is reported by list and show and left as it is;
new, delete and rename keep it as FILE.broken-<time> and start a fresh database.
)";

struct MacroCommandLine {
    std::string databasePath; // empty: the user's database
    Args words;               // the command and its names
};

// Separates the option from the words wherever it stands: "show --db F A" gives the path F and the
// words "show" and "A". When --db is repeated, the last file counts.
bool ParseCommandLine(const Args& args, MacroCommandLine& line) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--db") {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "zrvctl macro: --db needs a file\n");
                return false;
            }
            // The increment also skips the file name, which would otherwise be taken for a command
            // or macro name on the next pass.
            line.databasePath = args[++i];
        } else {
            line.words.push_back(args[i]);
        }
    }
    return true;
}

// The user's database, where the profile manager keeps it; the profile manager creates the
// folders when they are missing, as the configuration program does at its start.
std::string UserMacroDatabasePath() {
    zrv::TDM dm;
    return dm.GetPersonalDocumentMacroDatabasePath();
}

std::string DatabasePath(const MacroCommandLine& line) {
    // The profile manager is constructed only when no file was given, so with --db the user's
    // folders are not touched.
    return line.databasePath.empty() ? UserMacroDatabasePath() : line.databasePath;
}

// A name from the command line as stored: at most 50 UTF-16 units, control characters
// replaced.
std::u16string MacroNameArgument(const std::string& word) {
    const std::u16string given = zrv::FromUtf8(word);
    // Cutting the argument as the database does lets a 60-character name find the macro stored
    // under its first 50.
    const std::u16string name = zrv::StoredMacroName(given);
    // Only a shortened name is announced; replaced control characters keep the length and give no
    // message.
    if (name.size() < given.size()) {
        std::fprintf(stderr, "zrvctl macro: name cut to %d characters: %s\n", zrv::MacroNameLength,
                     zrv::ToUtf8(name).c_str());
    }
    return name;
}

std::string KeyName(int32_t code, int32_t extended) {
    std::string name = zrv::GetKeyDescription(code, extended);
    // Codes without a description still need a readable name, for example "VK 0x07". Even a full
    // 32-bit code fits the 16 bytes.
    if (name.empty()) {
        char fallback[16];
        std::snprintf(fallback, sizeof(fallback), "VK 0x%02X", code);
        name = fallback;
    }
    return name;
}

std::string DescribeAction(const zrv::TMACROKEY& action) {
    // Any state other than KEY_STATE_DOWN is shown as "up".
    const char* state = action.nKeyState == zrv::KEY_STATE_DOWN ? "down" : "up";
    char text[160];
    switch (action.nKeyType) {
    case zrv::MACRO_ACTION_KEY:
        std::snprintf(text, sizeof(text), "key %-5s %s", state,
                      KeyName(action.nKeyValue, action.nKeyExtended).c_str());
        break;
    case zrv::MACRO_ACTION_MOUSE:
        // Mouse actions keep their code in another field than keys do and are looked up with
        // selector 0.
        std::snprintf(text, sizeof(text), "mouse %-4s %s", state,
                      KeyName(action.MouseKeyValue, 0).c_str());
        break;
    case zrv::MACRO_ACTION_MEDIA:
        std::snprintf(text, sizeof(text), "media %-4s 0x%04X", state, action.actionKeyCode());
        break;
    case zrv::MACRO_ACTION_DELAY:
        std::snprintf(text, sizeof(text), "delay      %u ms", unsigned{action.delayMs()});
        break;
    default:
        // An unknown action type is printed with its raw values instead of being skipped, so the
        // line numbers in show still match the positions in the macro.
        std::snprintf(text, sizeof(text), "type %u     0x%02X 0x%02X", unsigned{action.nKeyType},
                      unsigned{action.VALUE1}, unsigned{action.VALUE2});
        break;
    }
    return text;
}

std::string ErrorMark(const zrv::TMACROKEYINFO& macro) {
    // Gives "!3" for a macro with three errors and an empty string otherwise, which still fills
    // its column through the caller's width.
    return macro.HaveErrors >= 1 ? "!" + std::to_string(macro.ErrorCount) : "";
}

void PrintMacroRow(const zrv::TMACROKEYINFO& macro, int index) {
    // An editor of the record (attached to no list) reads the actions as the windows do.
    const zrv::TuiActionsClass actions(macro, nullptr, -1);
    std::printf("  %5d  %7d  %9u  %-6s %s\n", index, actions.GetCount(), actions.TotalDelay(),
                ErrorMark(macro).c_str(), zrv::ToUtf8(zrv::MacroNameOf(macro)).c_str());
}

// Damaged has already been reported by LoadForReading, so callers just return 1. Missing has not:
// list treats it as a normal state with status 0, while show ends in its "no macro named" message.
enum class DatabaseOnDisk { Missing, Loaded, Damaged };

// The database as it is on disk, for the commands that only read it: a file that cannot be a
// macro database is reported and left as it is (the editing commands keep it aside and start
// a fresh one).
DatabaseOnDisk LoadForReading(zrv::TuiMacroSetClass& database, const std::string& path) {
    std::unique_ptr<zrv::TuiMacroSetDb> image;
    size_t found = 0;
    // An empty reason means the file is acceptable. Both a short file and a complete image with
    // implausible contents fill it, so they share the message below.
    std::string reason;
    switch (zrv::ReadMacroDatabaseImage(path, image, &found)) {
    case zrv::MacroDatabaseReadResult::Missing:
        return DatabaseOnDisk::Missing;
    case zrv::MacroDatabaseReadResult::TooShort:
        reason = "it holds " + std::to_string(found) + " bytes; a macro database has " +
                 std::to_string(sizeof(zrv::TuiMacroSetDb));
        break;
    case zrv::MacroDatabaseReadResult::Loaded:
        // The right size alone proves nothing, so the contents are checked too; no value from the
        // check means no objection.
        reason = zrv::ForeignMacroDatabaseReason(*image).value_or("");
        break;
    }
    if (!reason.empty()) {
        std::fprintf(stderr,
                     "zrvctl macro: %s is not a macro database of this program (%s); it was "
                     "left as it is\n",
                     path.c_str(), reason.c_str());
        return DatabaseOnDisk::Damaged;
    }
    // The image reaches the database object only after the checks, so the callers' loops over sets
    // and macros work on accepted counts.
    database.LoadMacroSetImage(*image);
    return DatabaseOnDisk::Loaded;
}

int ListMacros(const std::string& path) {
    zrv::TuiMacroSetClass database;
    switch (LoadForReading(database, path)) {
    case DatabaseOnDisk::Missing:
        std::printf("no macro database yet (%s)\n", path.c_str());
        return 0;
    case DatabaseOnDisk::Damaged:
        return 1;
    case DatabaseOnDisk::Loaded:
        break;
    }
    std::printf("%s\n", path.c_str());
    for (const auto& set : database.MacroSetList()) {
        std::printf("set \"%s\": %u macros\n", zrv::ReadFixedTextUtf8(set.MacroSetName).c_str(),
                    unsigned{set.MacroArrayCount});
        std::printf("  index  actions  delay(ms)  errors name\n");
        for (int i = 0; i < set.MacroArrayCount; ++i) {
            PrintMacroRow(set.MacroArrays[i], i);
        }
    }
    return 0;
}

int ShowMacro(const std::string& path, const std::u16string& name) {
    zrv::TuiMacroSetClass database;
    switch (LoadForReading(database, path)) {
    case DatabaseOnDisk::Damaged:
        return 1;
    case DatabaseOnDisk::Loaded:
        // Loading the image is followed by choosing the default set, because show looks only
        // there, while list walks through all sets.
        database.SwitchToMacroSet(zrv::DefaultMacroSetName);
        break;
    case DatabaseOnDisk::Missing:
        break;
    }
    const zrv::TuiMacroClass& macros = database.CurrentMacroClass();
    const int32_t index =
        database.CurrentMacroSetName().empty() ? -1 : macros.IndexOfMacroName(name);
    if (index < 0) {
        std::fprintf(stderr, "zrvctl macro: no macro named '%s'\n", zrv::ToUtf8(name).c_str());
        return 1;
    }
    const zrv::TMACROKEYINFO& macro = macros.MacroKeyInfoList()[index];
    const zrv::TuiActionsClass actions(macro, nullptr, -1);
    std::printf("%s: %d actions, total delay %u ms", zrv::ToUtf8(name).c_str(), actions.GetCount(),
                actions.TotalDelay());
    // A macro that repeats while held has no fixed number of runs, so the loop count is printed
    // only for the others.
    if (macro.nLoopRunWhenPressed != 0) {
        std::printf(", repeats while the button is held");
    } else {
        std::printf(", runs %u times", unsigned{macro.nLoopCount});
    }
    if (macro.HaveErrors >= 1) {
        std::printf(", %d pairing errors", macro.ErrorCount);
    }
    std::printf("\n");
    for (int i = 0; i < actions.GetCount(); ++i) {
        std::printf("  %3d  %s\n", i, DescribeAction(actions.Actions()[i]).c_str());
    }
    return 0;
}

// The database as the configuration program opens it, the default set current.
void OpenForEditing(zrv::TuiMacroSetClass& database, const std::string& path) {
    database.OpenDefaultMacroSet(path);
}

int NewMacro(const std::string& path, const std::u16string& name) {
    zrv::TuiMacroSetClass database;
    OpenForEditing(database, path);
    zrv::TuiMacroClass& macros = database.CurrentMacroClass();
    // Tested before the limit, so a name already present in a full list is reported as a duplicate
    // and not as a lack of room.
    if (macros.MacroExists(name)) {
        std::fprintf(stderr, "zrvctl macro: a macro named '%s' exists already\n",
                     zrv::ToUtf8(name).c_str());
        return 1;
    }
    // CreateNewMacro is called only when a slot is free; the check has to stay ahead of it.
    if (macros.IsFull()) {
        std::fprintf(stderr, "zrvctl macro: too many macros (%d at most)\n", zrv::MacroListSlots);
        return 1;
    }
    database.CreateNewMacro(name);
    // The changes so far exist only in the object; this call writes them to the file. The success
    // message follows it, so an exception while saving prevents a false report.
    database.SaveMacroSetDB();
    std::printf("created macro '%s'\n", zrv::ToUtf8(name).c_str());
    return 0;
}

int DeleteMacro(const std::string& path, const std::u16string& name) {
    zrv::TuiMacroSetClass database;
    OpenForEditing(database, path);
    // Checked first so that an unknown name gives status 1 and no save, instead of a success
    // message for nothing.
    if (!database.CurrentMacroClass().MacroExists(name)) {
        std::fprintf(stderr, "zrvctl macro: no macro named '%s'\n", zrv::ToUtf8(name).c_str());
        return 1;
    }
    database.DeleteMacro(name);
    database.SaveMacroSetDB();
    std::printf("deleted macro '%s'\n", zrv::ToUtf8(name).c_str());
    return 0;
}

int RenameMacro(const std::string& path, const std::u16string& oldName,
                const std::u16string& newName) {
    zrv::TuiMacroSetClass database;
    OpenForEditing(database, path);
    const zrv::TuiMacroClass& macros = database.CurrentMacroClass();
    if (!macros.MacroExists(oldName)) {
        std::fprintf(stderr, "zrvctl macro: no macro named '%s'\n", zrv::ToUtf8(oldName).c_str());
        return 1;
    }
    // Renaming a macro to its own name is let through, as the name found would be the macro
    // itself. Both names are in stored form here, so two names that differ only after the 50th
    // character count as equal.
    if (oldName != newName && macros.MacroExists(newName)) {
        std::fprintf(stderr, "zrvctl macro: a macro named '%s' exists already\n",
                     zrv::ToUtf8(newName).c_str());
        return 1;
    }
    database.RenameMacro(oldName, newName);
    database.SaveMacroSetDB();
    std::printf("renamed macro '%s' to '%s'\n", zrv::ToUtf8(oldName).c_str(),
                zrv::ToUtf8(newName).c_str());
    return 0;
}

// Runs on the raw words before any name is converted or any file is opened.
bool NamesAreValid(const Args& names) {
    for (const auto& name : names) {
        if (name.empty()) {
            std::fprintf(stderr, "zrvctl macro: a macro name must not be empty\n");
            return false;
        }
    }
    return true;
}

int RunMacroCommand(const MacroCommandLine& line) {
    const Args& words = line.words;
    // With no words the conditional yields a temporary string, which the const reference keeps
    // alive to the end of the function.
    const std::string& command = words.empty() ? std::string() : words[0];
    // The offset is 0 for an empty list, since begin() + 1 would then lie past the end.
    const Args names(words.begin() + (words.empty() ? 0 : 1), words.end());
    // The number of names expected: none for list, two for rename, one otherwise. Unknown commands
    // also get 1 here but are refused through `known`, so "foo A" still prints the usage.
    const size_t wanted = command == "list" ? 0 : command == "rename" ? 2 : 1;
    const bool known = command == "list" || command == "show" || command == "new" ||
                       command == "delete" || command == "rename";
    if (!known || names.size() != wanted) {
        std::fprintf(stderr, "%s", Usage);
        return 1;
    }
    if (!NamesAreValid(names)) {
        return 1;
    }
    // Settled only after the command line proved valid, because finding the user's path may create
    // folders.
    const std::string path = DatabasePath(line);
    if (command == "list") {
        return ListMacros(path);
    }
    // The count check above guarantees names[0] for every command but list, which has returned by
    // now.
    const std::u16string name = MacroNameArgument(names[0]);
    if (command == "show") {
        return ShowMacro(path, name);
    }
    if (command == "new") {
        return NewMacro(path, name);
    }
    if (command == "delete") {
        return DeleteMacro(path, name);
    }
    // Only rename is left at this point, and it has exactly two names.
    return RenameMacro(path, name, MacroNameArgument(names[1]));
}

} // namespace

int RunMacro(const Args& args) {
    if (WantsHelp(args)) {
        std::printf("%s", Usage);
        return 0;
    }
    MacroCommandLine line;
    if (!ParseCommandLine(args, line)) {
        return 1;
    }
    // The handlers report ordinary refusals themselves and return a status. The try block is for
    // failures from deeper down, the database file and the folders, which both end in status 1.
    try {
        return RunMacroCommand(line);
    } catch (const zrv::MacroDatabaseError& error) {
        std::fprintf(stderr, "zrvctl macro: cannot use the macro database %s\n", error.what());
        return 1;
    } catch (const std::filesystem::filesystem_error& error) {
        std::fprintf(stderr, "zrvctl macro: cannot create the profile folders: %s\n", error.what());
        return 1;
    }
}

} // namespace zrvctl
