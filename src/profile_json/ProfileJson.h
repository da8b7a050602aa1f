// A profile as a JSON document people can read, edit and keep in version control: every
// button's function by its menu caption with its key, combination, consumer usage, fire or
// macro settings (the macro's actions included), the five DPI levels, report rate, pointer
// settings and lighting. The document of data/profile.schema.json, version 1.
//
// Writing gives one canonical text for a profile; reading that text onto a profile and
// writing again gives the same text, and the profile read encodes to the same device bytes.
#pragma once

#include "common/MacroRecords.h"
#include "common/ProfileRecords.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zrv {

constexpr int ProfileJsonVersion = 1;
inline constexpr char ProfileJsonFormat[] = "zrv-profile";

enum class ProfileJsonView {
    Stored, // everything the profile holds; macros by set and name
    Device, // only what the mouse holds: no pointer settings, DPI links, captions, lift-off
            // distance or macro names; macros by their slot in the mouse
};

// The document, two-space indented, ending with a newline.
std::string ProfileToJson(const TMouseProfileInfo& profile, ProfileJsonView view);

// A macro a document assigns to a button: the button's entry names it by set and name, and
// the macro database must hold it with these actions.
struct ProfileJsonMacro {
    int button = 0; // entry index 0..18
    std::u16string setName;
    std::u16string macroName;
    TMACROKEYINFO record{}; // actions, loop settings; the name is set
};

struct ProfileJsonReadResult {
    // Each problem as "PATH: what is wrong (allowed: ...)", PATH a JSON pointer into the
    // document. Empty when the document was read.
    std::vector<std::string> errors;
    std::unique_ptr<TMouseProfileInfo> profile; // set when errors is empty
    std::vector<ProfileJsonMacro> macros;       // macro entries still to be linked
};

// Reads a document onto a copy of `base`: the buttons, DPI, report rate and lighting are
// taken from the document as a whole; the pointer settings, DPI links and lift-off distance
// when the document has them. Header, reserved fields and macro lists stay as in `base`.
ProfileJsonReadResult ProfileFromJson(std::string_view text, const TMouseProfileInfo& base);

} // namespace zrv
