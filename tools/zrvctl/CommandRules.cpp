// zrvctl rules: the profiles per application that zrvmon switches to when the focused
// window changes, stored with the program-wide settings.
#include "Commands.h"

#include "app/ApplicationRules.h"
#include "app/DesktopSettings.h"
#include "common/Messages.h"
#include "common/ProfileRecords.h"
#include "platform/MessageBus.h"
#include "profiles/TDM.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace zrvctl {

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
// zrvctl sends only; the name is never listened on.
constexpr const char* OwnMessageClass = "ZRVCTL";

// Plain text that goes out through fputs, or as the value of a %s, and never as a format string
// itself.
const char* const Usage =
    "usage: zrvctl rules list\n"
    "       zrvctl rules add CLASS N\n"
    "       zrvctl rules remove CLASS\n"
    "       zrvctl rules default N|none\n"
    "       zrvctl rules clear\n"
    "\n"
    "Profiles per application: when the focused window changes, zrvmon switches the mouse to\n"
    "the profile of the first rule whose CLASS is the window's class (either name of its\n"
    "WM_CLASS, compared without regard to case), else to the default profile; with no\n"
    "default, windows without a rule leave the profile as it is. N is a profile number 1..5.\n"
    "\n"
    "list     the default ('default N' or 'default none'), then one 'rule CLASS N' a line\n"
    "add      add a rule, or give the rule of CLASS profile N\n"
    "remove   take the rule of CLASS away\n"
    "default  the profile for windows that no rule names, or none\n"
    "clear    take every rule and the default away (also a damaged stored list)\n"
    "\n"
    "A running zrvmon takes the change at once. Switching per application needs an X11\n"
    "session; elsewhere the rules are kept and zrvmon's tray hint says so.\n";

// Returns ExitFailure, so handlers can report a problem and leave with "return Fail(...)".
int Fail(const std::string& message) {
    std::fprintf(stderr, "zrvctl rules: %s\n", message.c_str());
    return ExitFailure;
}

// Joins the profile store and the desktop settings for one command. A change goes through Load, an
// edit of the rules in memory, and Save, which writes the whole list back; there is no call that
// stores a single rule.
class RulesStore {
public:
    RulesStore() : settings_(dm_.Registry(), dm_.FOptionsFromConfigFile.ProfileRegFolder) {}

    // False (after saying why) when the stored rules cannot be read.
    bool Load(zrv::ApplicationRules& rules) {
        std::string error;
        if (settings_.LoadRules(rules, error))
            return true;
        // The hint names "clear" because that subcommand works without Load and so can replace a
        // list that cannot be read.
        Fail(error + "; 'zrvctl rules clear' starts a new list");
        return false;
    }

    // Saves and tells a running zrvmon.
    int Save(const zrv::ApplicationRules& rules) {
        // The rules must be stored before the message is posted: a monitor that reloads on the
        // message would otherwise find the old list. When storing fails, no message is sent.
        if (!settings_.SaveRules(rules))
            return Fail("cannot store the rules in the settings database");
        zrv::MessageBus bus(OwnMessageClass);
        bus.post(zrv::MonitorWindowClass, zrv::MSG_MON_RELOAD_RULES, 0, 0);
        return ExitOk;
    }

private:
    // Must stay declared before settings_. Members are built in the order of declaration, and the
    // constructor builds settings_ from this object's registry.
    zrv::TDM dm_;
    zrv::DesktopSettings settings_;
};

// Prints tab-separated fields that a script can split: the default comes first, then the rules in
// their stored order.
int RunList(RulesStore& store) {
    zrv::ApplicationRules rules;
    if (!store.Load(rules))
        return ExitFailure;
    // Tests whether a default is present, not its value: index 0 is a real default and prints as
    // 1.
    if (rules.defaultProfile)
        std::printf("default\t%d\n", *rules.defaultProfile + 1);
    else
        std::printf("default\tnone\n");
    for (const zrv::ApplicationRule& rule : rules.rules)
        std::printf("rule\t%s\t%d\n", rule.windowClass.c_str(), rule.profileIndex + 1);
    return ExitOk;
}

// In these handlers `args` still begins with the subcommand, so "add CLASS N" makes three words
// and the class is args[1].
int RunAdd(RulesStore& store, const Args& args) {
    if (args.size() != 3)
        return Fail("add needs a window class and a profile number");
    // The class and the number are both checked before the rules are loaded, so bad input ends the
    // command with nothing changed.
    if (const std::string problem = zrv::WindowClassProblem(args[1]); !problem.empty())
        return Fail(problem);
    const auto profile = ParseProfileNumber(args[2]);
    if (!profile)
        return Fail("'" + args[2] + "' is no profile number (1..5)");
    zrv::ApplicationRules rules;
    if (!store.Load(rules))
        return ExitFailure;
    // SetRule changes only the list in memory; the Save below is what stores it.
    zrv::SetRule(rules, args[1], *profile);
    return store.Save(rules);
}

int RunRemove(RulesStore& store, const Args& args) {
    if (args.size() != 2)
        return Fail("remove needs a window class");
    zrv::ApplicationRules rules;
    if (!store.Load(rules))
        return ExitFailure;
    // Returns before Save when nothing was removed, so the database is not rewritten and the
    // monitor is not told to reload.
    if (!zrv::RemoveRule(rules, args[1]))
        return Fail("no rule for '" + args[1] + "'");
    return store.Save(rules);
}

int RunDefault(RulesStore& store, const Args& args) {
    if (args.size() != 2)
        return Fail("default needs a profile number or 'none'");
    // Stays empty for "none" and is then assigned as it is, which removes the default; "2" gives
    // index 1.
    std::optional<int> profile;
    if (args[1] != "none") {
        profile = ParseProfileNumber(args[1]);
        if (!profile)
            return Fail("'" + args[1] + "' is no profile number (1..5) and not 'none'");
    }
    zrv::ApplicationRules rules;
    if (!store.Load(rules))
        return ExitFailure;
    rules.defaultProfile = profile;
    return store.Save(rules);
}

} // namespace

// Checks the words as far as it can, then opens the store and runs one handler. Help wins over
// everything else, so "add --help" prints the usage and stores nothing.
int RunRules(const Args& args) {
    if (WantsHelp(args)) {
        std::fputs(Usage, stdout);
        return ExitOk;
    }
    if (args.empty()) {
        std::fputs(Usage, stderr);
        return ExitFailure;
    }
    const std::string& subcommand = args[0];
    // An unknown word is turned away here, before the store is opened. The last statement of this
    // function depends on this list, since whatever is not dispatched above it is treated as
    // "clear".
    const bool known = subcommand == "list" || subcommand == "add" || subcommand == "remove" ||
                       subcommand == "default" || subcommand == "clear";
    if (!known) {
        std::fprintf(stderr, "zrvctl rules: unknown subcommand '%s'\n%s", subcommand.c_str(),
                     Usage);
        return ExitFailure;
    }
    // These two have no handler that looks at the words, so the count is checked here; add, remove
    // and default check their own.
    if ((subcommand == "list" || subcommand == "clear") && args.size() != 1)
        return Fail(subcommand + " takes no arguments");
    RulesStore store;
    if (subcommand == "list")
        return RunList(store);
    if (subcommand == "add")
        return RunAdd(store, args);
    if (subcommand == "remove")
        return RunRemove(store, args);
    if (subcommand == "default")
        return RunDefault(store, args);
    // Only "clear" gets this far. It saves an empty rule set without loading the old one, so a
    // stored list that Load refuses does not stop it.
    return store.Save(zrv::ApplicationRules{});
}

} // namespace zrvctl
