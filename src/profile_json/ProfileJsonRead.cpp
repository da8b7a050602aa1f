// Reading a profile document. Every problem is collected with its place in the document, so
// one run names all of them; nothing is returned unless the whole document is sound.
#include "profile_json/ProfileJson.h"

#include "common/FunctionTable.h"
#include "common/TextFields.h"
#include "device/ProfileDecoder.h"
#include "input/PredefinedKeys.h"
#include "profile_json/ProfileJsonValues.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <set>

namespace zrv {

using namespace profile_json;

namespace {

// These limits count UTF-16 units, because Reader::Text measures the converted text.
constexpr int MacroSetNameLimit = 30;
constexpr int MacroNameLimit = 30; // what a button entry can name (MacroName)
// One less than the capacity of 31 that ReadFunctionData passes for a caption field.
constexpr int CaptionLimit = 30;

std::string Join(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& word : words) {
        text += (text.empty() ? "" : ", ") + word;
    }
    return text;
}

std::string Quoted(const std::vector<std::string>& words) {
    std::vector<std::string> quoted;
    for (const auto& word : words) {
        quoted.push_back("\"" + word + "\"");
    }
    return Join(quoted);
}

std::vector<std::string> NamesOf(std::span<const NamedValue> names) {
    std::vector<std::string> words;
    for (const auto& named : names) {
        words.emplace_back(named.name);
    }
    return words;
}

// Checks single JSON values and adds what is wrong to a list owned by the caller, which must
// outlive the reader. A failed check does not stop the reading: callers put in a harmless value
// with value_or and go on, so that later errors are found too. This works only because
// ProfileFromJson drops the whole profile once the list holds an error; a value_or(0) in the code
// below is therefore not a default for the user.
class Reader {
public:
    explicit Reader(std::vector<std::string>& errors) : errors_(errors) {}

    void Error(const std::string& path, const std::string& text) {
        // The document root is passed as an empty path, so that path + "/" + key gives "/dpi" and
        // not "//dpi"; only an error about the root itself needs the slash put in.
        errors_.push_back((path.empty() ? "/" : path) + ": " + text);
    }

    // An object with only the fields given; false (and an error) otherwise.
    bool Object(const Json& value, const std::string& path,
                const std::vector<std::string>& allowed) {
        if (!value.is_object()) {
            Error(path, "must be an object");
            return false;
        }
        for (const auto& item : value.items()) {
            // An unknown field is reported but the result stays true, so the known fields are
            // still read and their errors appear in the same run. Only a value that is no object
            // gives false.
            if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
                Error(path + "/" + item.key(),
                      "is not a field here (allowed: " + Join(allowed) + ")");
            }
        }
        return true;
    }

    // The pointer leads into the document, so it is good only as long as the document is. Null
    // means the field is missing, which is an error only when it is required.
    const Json* Field(const Json& object, const std::string& key, const std::string& path,
                      bool required) {
        const auto found = object.find(key);
        if (found == object.end()) {
            if (required) {
                Error(path + "/" + key, "is missing");
            }
            return nullptr;
        }
        return &*found;
    }

    std::optional<int64_t> Integer(const Json& value, const std::string& path, int64_t min,
                                   int64_t max) {
        // The test is on the JSON type, not the value: 3 passes, while 3.0 is a floating-point
        // number and is refused.
        if (!value.is_number_integer()) {
            Error(path, "must be a whole number (allowed: " + std::to_string(min) + ".." +
                            std::to_string(max) + ")");
            return std::nullopt;
        }
        const auto number = value.get<int64_t>();
        // An unsigned number above the signed range would wrap when read as int64_t:
        // 18446744073709551615 becomes -1 and could pass a range that allows -1. It is caught
        // before `number` is compared.
        if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT64_MAX)) {
            Error(path, "is out of range (allowed: " + std::to_string(min) + ".." +
                            std::to_string(max) + ")");
            return std::nullopt;
        }
        if (number < min || number > max) {
            Error(path, std::to_string(number) + " is out of range (allowed: " +
                            std::to_string(min) + ".." + std::to_string(max) + ")");
            return std::nullopt;
        }
        return number;
    }

    // Giving a fallback is what makes the field optional. The fallback stands in for a missing
    // field only; a field that is present but wrong gives an error and nullopt, so callers with a
    // fallback must still handle an empty result.
    std::optional<int64_t> IntegerField(const Json& object, const std::string& key,
                                        const std::string& path, int64_t min, int64_t max,
                                        std::optional<int64_t> fallback = std::nullopt) {
        const Json* value = Field(object, key, path, !fallback.has_value());
        if (!value) {
            return fallback;
        }
        return Integer(*value, path + "/" + key, min, max);
    }

    // Follows IntegerField's rule for the fallback. Numbers are not taken for truth values here;
    // Switch is the method that accepts both.
    std::optional<bool> Bool(const Json& object, const std::string& key, const std::string& path,
                             std::optional<bool> fallback = std::nullopt) {
        const Json* value = Field(object, key, path, !fallback.has_value());
        if (!value) {
            return fallback;
        }
        if (!value->is_boolean()) {
            Error(path + "/" + key, "must be true or false");
            return std::nullopt;
        }
        return value->get<bool>();
    }

    std::optional<std::string> Text(const Json& value, const std::string& path, size_t minLength,
                                    size_t maxLength) {
        if (!value.is_string()) {
            Error(path, "must be a text");
            return std::nullopt;
        }
        const auto text = value.get<std::string>();
        const std::u16string wide = FromUtf8(text);
        // The length is that of the UTF-16 form the records store, so a character outside the
        // basic plane, such as an emoji, counts as two. The text returned is still UTF-8 and
        // callers convert it again.
        if (wide.size() < minLength || wide.size() > maxLength || !IsWellFormedText(wide)) {
            Error(path, "must be a text of " + std::to_string(minLength) + ".." +
                            std::to_string(maxLength) + " characters without control characters");
            return std::nullopt;
        }
        return text;
    }

    // A name from `names` or a number 0..255.
    std::optional<uint8_t> NamedByte(const Json& object, const std::string& key,
                                     const std::string& path, std::span<const NamedValue> names,
                                     std::optional<uint8_t> fallback = std::nullopt) {
        const Json* value = Field(object, key, path, !fallback.has_value());
        if (!value) {
            return fallback;
        }
        // Names must match exactly, case included. A text that matches none leaves this branch
        // without returning and reaches the error below.
        if (value->is_string()) {
            for (const auto& named : names) {
                if (value->get<std::string>() == named.name) {
                    return named.value;
                }
            }
        } else if (value->is_number_integer() && value->get<int64_t>() >= 0 &&
                   value->get<int64_t>() <= 255) {
            // Numbers are accepted even when no name stands for them, so a document can carry a
            // setting the name table does not know.
            return static_cast<uint8_t>(value->get<int64_t>());
        }
        Error(path + "/" + key,
              "is not one of the allowed values (allowed: " + Quoted(NamesOf(names)) + ", 0..255)");
        return std::nullopt;
    }

    // true, false or a number 0..255.
    std::optional<uint32_t> Switch(const Json& object, const std::string& key,
                                   const std::string& path, uint32_t max,
                                   std::optional<uint32_t> fallback = std::nullopt) {
        const Json* value = Field(object, key, path, !fallback.has_value());
        if (!value) {
            return fallback;
        }
        // True and 1 end up as the same value, as do false and 0; larger numbers up to `max` are
        // kept as they are.
        if (value->is_boolean()) {
            return value->get<bool>() ? 1u : 0u;
        }
        if (value->is_number_integer() && value->get<int64_t>() >= 0 &&
            value->get<int64_t>() <= max) {
            return static_cast<uint32_t>(value->get<int64_t>());
        }
        Error(path + "/" + key, "must be true, false or a number (allowed: true, false, 0.." +
                                    std::to_string(max) + ")");
        return std::nullopt;
    }

    bool HasErrors() const { return !errors_.empty(); }

private:
    std::vector<std::string>& errors_;
};

// A key as the document gives it, before it is narrowed to the field that takes it. `selector` is
// 1 for an extended key and 0 otherwise.
struct KeyRead {
    uint16_t code = 0;
    uint16_t selector = 0;
};

// Shared by macro actions and button keys, which differ in range: an action stores the code in one
// byte and passes 255, button keys pass 0xFFFF. `extraFields` names what else the surrounding
// object may hold, since an action keeps its state beside the key.
std::optional<KeyRead> ReadKey(Reader& reader, const Json& value, const std::string& path,
                               uint16_t maxCode, const std::vector<std::string>& extraFields) {
    std::vector<std::string> allowed{"key", "extended"};
    allowed.insert(allowed.end(), extraFields.begin(), extraFields.end());
    if (!reader.Object(value, path, allowed)) {
        return std::nullopt;
    }
    KeyRead key;
    const Json* name = reader.Field(value, "key", path, true);
    bool good = name != nullptr;
    if (name && name->is_string()) {
        const auto code = KeyCodeOfName(name->get<std::string>());
        // The limit applies to names as well as numbers, so the caller may narrow the code to its
        // field without another check.
        if (!code || *code > maxCode) {
            reader.Error(path + "/key", "\"" + name->get<std::string>() +
                                            "\" is not a key name (allowed: the names of "
                                            "'zrvctl keys', such as \"VK_A\", or a key code)");
            good = false;
        } else {
            key.code = *code;
        }
    } else if (name) {
        const auto code = reader.Integer(*name, path + "/key", 0, maxCode);
        good = good && code.has_value();
        key.code = static_cast<uint16_t>(code.value_or(0));
    }
    // Read even when the key was bad, so that errors in both fields are reported together. A
    // missing "extended" means false.
    const auto extended = reader.Bool(value, "extended", path, false);
    if (!good || !extended) {
        return std::nullopt;
    }
    key.selector = *extended ? 1 : 0;
    return key;
}

std::optional<uint16_t> ReadState(Reader& reader, const Json& action, const std::string& path) {
    const Json* state = reader.Field(action, "state", path, true);
    if (!state) {
        return std::nullopt;
    }
    if (state->is_string() && (*state == "down" || *state == "up")) {
        return *state == "down" ? KEY_STATE_DOWN : KEY_STATE_UP;
    }
    // States other than the two named ones are taken as raw numbers, which fit the 16-bit field.
    if (state->is_number_integer() && state->get<int64_t>() >= 0 &&
        state->get<int64_t>() <= 0xFFFF) {
        return static_cast<uint16_t>(state->get<int64_t>());
    }
    reader.Error(path + "/state", "is not a key state (allowed: \"down\", \"up\", 0..65535)");
    return std::nullopt;
}

// Splits a 16-bit value with the low byte first: 300 is 0x012C, so VALUE1 becomes 0x2C (44) and
// VALUE2 becomes 1. Callers limit the value to 0xFFFF; higher bits would be lost.
void SetValues(TMACROKEY& action, uint32_t value) {
    action.VALUE1 = static_cast<uint8_t>(value & 0xFF);
    action.VALUE2 = static_cast<uint8_t>(value >> 8 & 0xFF);
}

// The kind of action follows from which field is present, tested in the order key, mouse, media,
// delay, type. An object with both "key" and "mouse" is read as a key, and "mouse" is then
// reported as a field that does not belong there. Each branch reads all its fields before it gives
// up, so one action can yield several errors.
std::optional<TMACROKEY> ReadAction(Reader& reader, const Json& value, const std::string& path) {
    if (!value.is_object()) {
        reader.Error(path, "must be an object");
        return std::nullopt;
    }
    // Zeroed so that fields a kind does not set, such as the state of a delay, have a fixed value;
    // SameMacro compares actions byte by byte.
    TMACROKEY action{};
    if (value.contains("key")) {
        // ReadKey also checks the field names, so "state" has to be passed as an extra one, or it
        // would be reported as unknown.
        const auto key = ReadKey(reader, value, path, 255, {"state"});
        const auto state = ReadState(reader, value, path);
        if (!key || !state) {
            return std::nullopt;
        }
        action.nKeyType = MACRO_ACTION_KEY;
        action.nKeyState = *state;
        action.nKeyValue = static_cast<uint8_t>(key->code);
        action.nKeyExtended = static_cast<uint8_t>(key->selector);
        return action;
    }
    if (value.contains("mouse")) {
        // The result can be ignored here and in the branches below: the value is known to be an
        // object, and unknown fields are already in the error list.
        reader.Object(value, path, {"mouse", "state"});
        const auto button = reader.NamedByte(value, "mouse", path, MouseButtonNames);
        const auto state = ReadState(reader, value, path);
        if (!button || !state) {
            return std::nullopt;
        }
        action.nKeyType = MACRO_ACTION_MOUSE;
        action.nKeyState = *state;
        action.MouseKeyValue = *button;
        return action;
    }
    if (value.contains("media")) {
        reader.Object(value, path, {"media", "state"});
        const auto code = reader.IntegerField(value, "media", path, 0, 0xFFFF);
        const auto state = ReadState(reader, value, path);
        if (!code || !state) {
            return std::nullopt;
        }
        action.nKeyType = MACRO_ACTION_MEDIA;
        action.nKeyState = *state;
        SetValues(action, static_cast<uint32_t>(*code));
        return action;
    }
    if (value.contains("delay")) {
        reader.Object(value, path, {"delay"});
        const auto delay = reader.IntegerField(value, "delay", path, 0, 0xFFFF);
        if (!delay) {
            return std::nullopt;
        }
        action.nKeyType = MACRO_ACTION_DELAY;
        SetValues(action, static_cast<uint32_t>(*delay));
        return action;
    }
    if (value.contains("type")) {
        // The raw form, for actions the other four do not describe: type, state and both value
        // bytes are stored as given.
        reader.Object(value, path, {"type", "state", "values"});
        const auto type = reader.IntegerField(value, "type", path, 0, 0xFFFF);
        const auto state = ReadState(reader, value, path);
        const Json* values = reader.Field(value, "values", path, true);
        if (!type || !state || !values) {
            return std::nullopt;
        }
        // The size is checked first because the two elements are then read by index.
        if (!values->is_array() || values->size() != 2) {
            reader.Error(path + "/values", "must be a list of two numbers 0..255");
            return std::nullopt;
        }
        const auto v1 = reader.Integer((*values)[0], path + "/values/0", 0, 255);
        const auto v2 = reader.Integer((*values)[1], path + "/values/1", 0, 255);
        if (!v1 || !v2) {
            return std::nullopt;
        }
        action.nKeyType = static_cast<uint16_t>(*type);
        action.nKeyState = *state;
        action.VALUE1 = static_cast<uint8_t>(*v1);
        action.VALUE2 = static_cast<uint8_t>(*v2);
        return action;
    }
    reader.Error(path, "is no action (allowed: an object with \"key\", \"mouse\", \"media\", "
                       "\"delay\" or \"type\")");
    return std::nullopt;
}

// True only when each part was read without a problem. On false `macro` may be partly filled and
// has to be thrown away, as ReadFunctionData does.
bool ReadMacro(Reader& reader, const Json& value, const std::string& path, int button,
               ProfileJsonMacro& macro) {
    if (!reader.Object(value, path, {"set", "name", "repeatWhileHeld", "loops", "actions"})) {
        return false;
    }
    const Json* set = reader.Field(value, "set", path, true);
    const Json* name = reader.Field(value, "name", path, true);
    const auto setText =
        set ? reader.Text(*set, path + "/set", 1, MacroSetNameLimit) : std::nullopt;
    const auto nameText =
        name ? reader.Text(*name, path + "/name", 1, MacroNameLimit) : std::nullopt;
    const auto repeat = reader.Bool(value, "repeatWhileHeld", path, false);
    const auto loops = reader.IntegerField(value, "loops", path, 0, 255, 0);
    const Json* actions = reader.Field(value, "actions", path, true);
    bool good = setText && nameText && repeat && loops && actions;
    // Returns at once, unlike the other checks, because the loop below writes one MacroList slot
    // for each action and must not run past the limit.
    if (actions && (!actions->is_array() || actions->size() > MacroActionLimit)) {
        reader.Error(path + "/actions",
                     "must be a list of at most " + std::to_string(MacroActionLimit) + " actions");
        return false;
    }
    TMACROKEYINFO& record = macro.record;
    // Clears the whole record, so the fields a document does not carry are zero. For a macro that
    // already exists, LinkImportedMacros puts the database's own values back into some of them.
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    if (actions) {
        for (size_t a = 0; a < actions->size(); ++a) {
            const auto action =
                ReadAction(reader, (*actions)[a], path + "/actions/" + std::to_string(a));
            // One bad action spoils the macro, but the loop goes on so that the others are checked
            // as well.
            good = good && action.has_value();
            if (action) {
                record.MacroList[a] = *action;
            }
        }
        record.MacroListCount = static_cast<int32_t>(actions->size());
    }
    if (!good) {
        return false;
    }
    // From here on the optionals are known to hold values, since `good` covers them all.
    macro.button = button;
    macro.setName = FromUtf8(*setText);
    macro.macroName = FromUtf8(*nameText);
    record.nLoopRunWhenPressed = *repeat ? 1 : 0;
    record.nLoopCount = static_cast<uint16_t>(*loops);
    WriteFixedText(record.szMacroName, macro.macroName);
    return true;
}

void ReadCaption(Reader& reader, const Json& button, const std::string& path, char16_t* field,
                 size_t capacity) {
    // Without a caption the field keeps what the entry had before, which is zero or the row's
    // predefined data.
    const Json* caption = reader.Field(button, "caption", path, false);
    if (!caption) {
        return;
    }
    // A minimum of 0 allows an empty caption, unlike the names of macros and sets, which need at
    // least one character.
    if (const auto text = reader.Text(*caption, path + "/caption", 0, CaptionLimit)) {
        WriteFixedText(field, capacity, FromUtf8(*text));
    }
}

// The fields each kind of function takes beside "button" and "function".
std::vector<std::string> DataFields(int32_t code, const std::string& name) {
    // The three generic names are tested before the code, because ReadButton gives all of them the
    // consumer key code at first; the switch could not tell them apart.
    if (name == ConsumerKeyFunction)
        return {"usage"};
    if (name == FunctionValueFunction)
        return {"code", "value"};
    if (name == DeviceCodeFunction)
        return {"code"};
    switch (code) {
    case FunctionCodeSingleKey:
        return {"key", "caption"};
    case FunctionCodeComboKey:
        // Only the free "COMBO KEY" row takes keys from the document. Other rows with this code
        // have their combination from the table, so key fields there are reported as unknown.
        return name == "COMBO KEY" ? std::vector<std::string>{"modifiers", "keys", "caption"}
                                   : std::vector<std::string>{};
    case FunctionCodeMacro:
        return {"macro"};
    case FunctionCodeFireKey:
        return {"fire"};
    case FunctionCodeHostNotify:
        return {"notifyMask"};
    default:
        return {};
    }
}

// Modifiers are optional, while one or two keys are required. The list checks report and go on
// where they can, so errors in the modifiers do not hide those in the keys.
void ReadCombo(Reader& reader, const Json& button, const std::string& path, TCOMBOKEYINFO& combo) {
    const Json* modifiers = reader.Field(button, "modifiers", path, false);
    if (modifiers) {
        if (!modifiers->is_array()) {
            reader.Error(path + "/modifiers",
                         "must be a list (allowed: " + Quoted(AllModifierNames) + ")");
        } else {
            for (size_t m = 0; m < modifiers->size(); ++m) {
                const Json& item = (*modifiers)[m];
                const auto bit =
                    item.is_string() ? ModifierBit(item.get<std::string>()) : std::nullopt;
                // A bit that is already set means the name came before. ["Ctrl", "Shift"] gives 2
                // | 4 = 6; a second "Ctrl" is an error at its own place in the list.
                if (!bit || (combo.nModifier & *bit)) {
                    reader.Error(path + "/modifiers/" + std::to_string(m),
                                 "is not a modifier or named twice (allowed: " +
                                     Quoted(AllModifierNames) + ")");
                } else {
                    combo.nModifier |= *bit;
                }
            }
        }
    }
    const Json* keys = reader.Field(button, "keys", path, true);
    if (!keys) {
        return;
    }
    if (!keys->is_array() || keys->empty() || keys->size() > 2) {
        reader.Error(path + "/keys", "must be a list of one or two keys");
        return;
    }
    if (const auto key = ReadKey(reader, (*keys)[0], path + "/keys/0", 0xFFFF, {})) {
        combo.nKeyValue1 = key->code;
        combo.nKey1Extended = key->selector;
    }
    if (keys->size() == 2) {
        if (const auto key = ReadKey(reader, (*keys)[1], path + "/keys/1", 0xFFFF, {})) {
            // A combination with one key leaves nKeyValue2 at 0, so a second key with code 0 could
            // not be told from no second key at all.
            if (key->code == 0) {
                reader.Error(path + "/keys/1", "key code 0 is no second key (allowed: 1..65535)");
            }
            combo.nKeyValue2 = key->code;
            combo.nKey2Extended = key->selector;
        }
    }
}

// Codes whose entry the table names, or which carry data: DEVICE CODE is for the others.
bool CodeHasOwnFunction(int64_t code) {
    // Keeps one spelling for each code: one that has a table row must be written with that row's
    // name, or the same entry could be described in two ways.
    for (const auto& row : FunctionTable()) {
        if (row.FunctionCode == code) {
            return true;
        }
    }
    // Tested apart from the table because these two codes are written as FUNCTION VALUE, which
    // also carries a value that DEVICE CODE has no field for.
    return code == FunctionCodeValue11 || code == FunctionCodeValue12;
}

void ReadFunctionData(Reader& reader, const Json& button, const std::string& path,
                      const std::string& name, int index, TBUTTONFUNCINFO& entry,
                      std::vector<ProfileJsonMacro>& macros) {
    if (name == ConsumerKeyFunction) {
        const auto usage = reader.IntegerField(button, "usage", path, 0, 0xFFFF);
        // The usage is split with its low byte first: 394 is 0x018A, which gives 0x8A (138) and 1.
        entry.ConsumerKeyInfo.nKeyValue1 = static_cast<uint16_t>(usage.value_or(0) & 0xFF);
        entry.ConsumerKeyInfo.nKeyValue2 = static_cast<uint16_t>(usage.value_or(0) >> 8);
        return;
    }
    if (name == FunctionValueFunction) {
        const auto code =
            reader.IntegerField(button, "code", path, FunctionCodeValue11, FunctionCodeValue12);
        const auto value = reader.IntegerField(button, "value", path, 0, 255);
        // Replaces the provisional code set by ReadButton; the range check above leaves only the
        // two codes meant here.
        entry.FunctionCode = static_cast<int32_t>(code.value_or(FunctionCodeValue11));
        entry.FunctionValue = static_cast<int32_t>(value.value_or(0));
        return;
    }
    if (name == DeviceCodeFunction) {
        const auto code = reader.IntegerField(button, "code", path, 0, 255);
        if (code && CodeHasOwnFunction(*code)) {
            reader.Error(path + "/code", "code " + std::to_string(*code) +
                                             " has a function name of its own (allowed: codes "
                                             "no function name sends)");
        }
        // Also replaces the provisional code. A refused code is stored too, but the error has
        // already ruled out the profile.
        entry.FunctionCode = static_cast<int32_t>(code.value_or(0));
        return;
    }
    switch (entry.FunctionCode) {
    case FunctionCodeSingleKey:
        if (const Json* key = reader.Field(button, "key", path, true)) {
            if (const auto read = ReadKey(reader, *key, path + "/key", 0xFFFF, {})) {
                entry.SingleKeyInfo.nKeyValue1 = read->code;
                entry.SingleKeyInfo.nKey1Extended = read->selector;
            }
        }
        ReadCaption(reader, button, path, entry.SingleKeyInfo.SingleKeyText, 31);
        break;
    case FunctionCodeComboKey:
        // For any other row with this code the data filled in from the table stays as it is.
        if (name == "COMBO KEY") {
            ReadCombo(reader, button, path, entry.ComboKeyInfo);
            ReadCaption(reader, button, path, entry.ComboKeyInfo.ComboKeyText, 31);
        }
        break;
    case FunctionCodeMacro:
        if (const Json* macro = reader.Field(button, "macro", path, true)) {
            // The macro goes to the list and not into the entry, whose macro names and record stay
            // unlinked until LinkImportedMacros has found or made the macro in the database. A
            // macro with errors is not added.
            ProfileJsonMacro read;
            if (ReadMacro(reader, *macro, path + "/macro", index, read)) {
                macros.push_back(std::move(read));
            }
        }
        break;
    case FunctionCodeFireKey:
        if (const Json* fire = reader.Field(button, "fire", path, true)) {
            if (reader.Object(*fire, path + "/fire", {"clicks", "delay"})) {
                // Both numbers are required once "fire" is given; the zeros apply only after an
                // error.
                entry.FireKeyInfo.nLoopCount = static_cast<uint16_t>(
                    reader.IntegerField(*fire, "clicks", path + "/fire", 0, 255).value_or(0));
                entry.FireKeyInfo.DelyValue = static_cast<uint16_t>(
                    reader.IntegerField(*fire, "delay", path + "/fire", 0, 0xFFFF).value_or(0));
            }
        }
        break;
    case FunctionCodeHostNotify: {
        const auto standard = GetNotifyMask(index);
        // The button's standard mask serves when the document has none. Its first byte is the
        // lowest: {1, 2, 3} becomes 0x030201, which is 197121. The lines below split the number in
        // the same order, so an unchanged mask comes back byte for byte.
        const int64_t fallback = standard[2] << 16 | standard[1] << 8 | standard[0];
        const auto mask = reader.IntegerField(button, "notifyMask", path, 0, 0xFFFFFF, fallback);
        const auto bits = static_cast<uint32_t>(mask.value_or(0));
        entry.NotifyMask[0] = static_cast<uint8_t>(bits & 0xFF);
        entry.NotifyMask[1] = static_cast<uint8_t>(bits >> 8 & 0xFF);
        entry.NotifyMask[2] = static_cast<uint8_t>(bits >> 16 & 0xFF);
        break;
    }
    default:
        break;
    }
}

void ReadButton(Reader& reader, const Json& button, const std::string& path, int index,
                TBUTTONFUNCINFO& entry, std::vector<ProfileJsonMacro>& macros) {
    // The entry still holds the base profile's button; clearing it keeps old keys or captions from
    // mixing with the new function.
    std::memset(static_cast<void*>(&entry), 0, sizeof entry);
    entry.ButtonIndex = static_cast<uint16_t>(index);
    if (!button.is_object()) {
        reader.Error(path, "must be an object");
        return;
    }
    // Documents count buttons from 1, the records from 0: the third element has index 2 and must
    // say 3. The number is only a check against misplaced elements; the place in the list decides
    // which button is filled.
    if (const auto number = reader.IntegerField(button, "button", path, 1, ProfileButtonSlots);
        number && *number != index + 1) {
        reader.Error(path + "/button", "is " + std::to_string(*number) + " at place " +
                                           std::to_string(index + 1) +
                                           " of the list (allowed: " + std::to_string(index + 1) +
                                           "; buttons are listed in order)");
    }
    const Json* function = reader.Field(button, "function", path, true);
    if (!function) {
        return;
    }
    const std::string name = function->is_string() ? function->get<std::string>() : "";
    const auto names = FunctionNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        reader.Error(path + "/function", "\"" + (function->is_string() ? name : function->dump()) +
                                             "\" is not a function (allowed: " + Quoted(names) +
                                             ")");
        return;
    }
    const int row = RowOfFunctionName(name);
    const auto table = FunctionTable();
    // The generic names have no table row of their own and borrow GenericFunctionRow, which also
    // keeps the table access below from using -1.
    const int usedRow = row < 0 ? GenericFunctionRow : row;
    entry.FunctionRowIndex = static_cast<uint16_t>(usedRow);
    entry.MenuItemID = table[usedRow].MenuID;
    // For a generic name this is only a start: it is right for CONSUMER KEY, and ReadFunctionData
    // replaces it for the other two.
    entry.FunctionCode = row < 0 ? FunctionCodeConsumerKey : table[row].FunctionCode;
    // Runs before ReadFunctionData, so values from the document overwrite the row's predefined
    // ones and not the reverse.
    FillPredefinedEntryData(usedRow, entry);
    std::vector<std::string> allowed{"button", "function"};
    // The fields allowed depend on the function, so this check can only come once the name and
    // code are known.
    const auto data = DataFields(entry.FunctionCode, name);
    allowed.insert(allowed.end(), data.begin(), data.end());
    reader.Object(button, path, allowed);
    ReadFunctionData(reader, button, path, name, index, entry, macros);
    // Has to be last, since ReadFunctionData may have changed the code the class is derived from.
    entry.FunctionClass = FunctionClassOfCode(entry.FunctionCode);
}

void ReadButtons(Reader& reader, const Json& document, TMOUSECONFIGINFO& config,
                 std::vector<ProfileJsonMacro>& macros) {
    const Json* buttons = reader.Field(document, "buttons", "", true);
    if (!buttons) {
        return;
    }
    if (!buttons->is_array() || buttons->empty() ||
        buttons->size() > static_cast<size_t>(ProfileButtonSlots)) {
        reader.Error("/buttons",
                     "must be a list of 1.." + std::to_string(ProfileButtonSlots) + " buttons");
        return;
    }
    // Goes through all slots and not just the listed ones: with 5 buttons in the document, the
    // entries from index 5 on are cleared, so none of the base profile's buttons remain behind
    // them.
    for (int index = 0; index < ProfileButtonSlots; ++index) {
        TBUTTONFUNCINFO& entry = config.ButtonFuncInfo[index];
        if (index < static_cast<int>(buttons->size())) {
            ReadButton(reader, (*buttons)[index], "/buttons/" + std::to_string(index), index, entry,
                       macros);
        } else {
            std::memset(static_cast<void*>(&entry), 0, sizeof entry);
            entry.ButtonIndex = static_cast<uint16_t>(index);
        }
    }
    // Defaults to the length of the list and cannot exceed it, so no cleared entry is ever counted
    // as in use.
    const auto inUse =
        reader.IntegerField(document, "buttonsInUse", "", 0, static_cast<int64_t>(buttons->size()),
                            static_cast<int64_t>(buttons->size()));
    config.ButtonCount = static_cast<int32_t>(inUse.value_or(0));
}

void ReadDpi(Reader& reader, const Json& document, TMOUSECONFIGINFO& config) {
    const Json* dpi = reader.Field(document, "dpi", "", true);
    if (!dpi || !reader.Object(*dpi, "/dpi", {"current", "levelsInUse", "levels"})) {
        return;
    }
    // The document counts levels from 1, the record from 0: "current" 3 is stored as 2. After an
    // error, value_or(1) keeps the index at 0 instead of -1.
    config.CurrentCPIIndex =
        static_cast<int32_t>(reader.IntegerField(*dpi, "current", "/dpi", 1, 5).value_or(1) - 1);
    config.CPILevel = static_cast<uint16_t>(
        reader.IntegerField(*dpi, "levelsInUse", "/dpi", 0, 255, CpiLevelsUsed).value_or(0));
    const Json* levels = reader.Field(*dpi, "levels", "/dpi", true);
    if (!levels) {
        return;
    }
    // Exactly this many elements are needed, because the loop reads one for each level by index.
    if (!levels->is_array() || levels->size() != CpiLevelsUsed) {
        reader.Error("/dpi/levels", "must be a list of 5 levels");
        return;
    }
    for (int level = 0; level < CpiLevelsUsed; ++level) {
        const std::string path = "/dpi/levels/" + std::to_string(level);
        const Json& value = (*levels)[level];
        if (!reader.Object(value, path, {"x", "y", "enabled", "linkXY"})) {
            continue;
        }
        TCPISTATE& state = config.CPIState[level];
        // Both axes follow the same rule: 800 is accepted, 825 leaves a remainder of 25 and is
        // reported. Y is required even when the axes are linked.
        for (const char* axis : {"x", "y"}) {
            const auto dpiValue = reader.IntegerField(value, axis, path, 50, 16400);
            if (dpiValue && *dpiValue % 50 != 0) {
                reader.Error(path + "/" + axis, std::to_string(*dpiValue) +
                                                    " is no multiple of 50 (allowed: 50, 100, "
                                                    "..., 16400)");
            }
            (axis[0] == 'x' ? state.X : state.Y) = static_cast<uint16_t>(dpiValue.value_or(0));
        }
        state.Enabled =
            static_cast<uint16_t>(reader.Switch(value, "enabled", path, 255).value_or(0));
        // A missing "linkXY" keeps the flag of the base profile, which the config still holds at
        // this point.
        const auto link = reader.Bool(value, "linkXY", path, config.UseDiffentXY[level] != 0);
        config.UseDiffentXY[level] = link.value_or(false) ? 1 : 0;
    }
}

std::optional<std::array<uint8_t, 3>> ColourOf(const std::string& text) {
    // The length is checked first so that the three pairs below are certain to exist.
    if (text.size() != 7 || text[0] != '#') {
        return std::nullopt;
    }
    std::array<uint8_t, 3> rgb{};
    for (size_t i = 0; i < 3; ++i) {
        const std::string pair = text.substr(1 + 2 * i, 2);
        // Both digits are tested because stoi is too lenient: it would read "1g" as 1 and accept "
        // 5" or "+5". The cast is needed since isxdigit is undefined for negative char values.
        if (!std::isxdigit(static_cast<unsigned char>(pair[0])) ||
            !std::isxdigit(static_cast<unsigned char>(pair[1]))) {
            return std::nullopt;
        }
        // "#ff8000" gives 255, 128 and 0.
        rgb[i] = static_cast<uint8_t>(std::stoi(pair, nullptr, 16));
    }
    return rgb;
}

// Lighting is required, and so are its fields except "breathSecond". A wrong field does not keep
// the others from being read.
void ReadLighting(Reader& reader, const Json& document, TMOUSECONFIGINFO& config) {
    const Json* lighting = reader.Field(document, "lighting", "", true);
    if (!lighting || !reader.Object(*lighting, "/lighting",
                                    {"color", "brightness", "breathingSpeed", "mode", "breathing",
                                     "scrollWheelLight", "effects", "breathSecond"})) {
        return;
    }
    TLEDCONFIG& led = config.LEDConfig;
    if (const Json* color = reader.Field(*lighting, "color", "/lighting", true)) {
        const auto rgb = color->is_string() ? ColourOf(color->get<std::string>()) : std::nullopt;
        if (!rgb) {
            reader.Error("/lighting/color", "must be a colour \"#rrggbb\" (allowed: \"#000000\".."
                                            "\"#ffffff\")");
        } else {
            led.R = (*rgb)[0];
            led.G = (*rgb)[1];
            led.B = (*rgb)[2];
        }
    }
    const std::string path = "/lighting";
    // The names map to the record's numbers, so "high" is stored as 3 here; the breathing speed
    // has a table of its own, in which "high" is 1.
    led.BRIGHT_LEVEL = reader.NamedByte(*lighting, "brightness", path, BrightnessNames).value_or(0);
    led.BREATH_SPEED =
        reader.NamedByte(*lighting, "breathingSpeed", path, BreathingSpeedNames).value_or(0);
    led.LIGHT_MODE = reader.NamedByte(*lighting, "mode", path, LightModeNames).value_or(0);
    led.LIGHT_ID_1_ONOFF =
        static_cast<uint8_t>(reader.Switch(*lighting, "breathing", path, 255).value_or(0));
    led.LIGHT_ID_2_ONOFF =
        static_cast<uint8_t>(reader.Switch(*lighting, "scrollWheelLight", path, 255).value_or(0));
    led.LIGHT_ID_3_ONOFF =
        static_cast<uint8_t>(reader.Switch(*lighting, "effects", path, 255).value_or(0));
    // A missing value becomes 0 and not the base profile's value, unlike "sensorLift" or "linkXY".
    led.BREATH_SECOND = static_cast<uint8_t>(
        reader.IntegerField(*lighting, "breathSecond", path, 0, 255, 0).value_or(0));
    // The record keeps the three switches twice; both copies say the same.
    config.breathingLightOnoff = led.LIGHT_ID_1_ONOFF;
    config.scrollingLightOnoff = led.LIGHT_ID_2_ONOFF;
    config.lightEffectOnoff = led.LIGHT_ID_3_ONOFF;
}

// Leaving out the whole section keeps the pointer settings of the base profile. Once it is there,
// all four fields are required; a part of them cannot be taken from the base.
void ReadPointer(Reader& reader, const Json& document, TMOUSECONFIGINFO& config) {
    const Json* pointer = reader.Field(document, "pointer", "", false);
    if (!pointer || !reader.Object(*pointer, "/pointer",
                                   {"speed", "acceleration", "wheelLines", "doubleClickTime"})) {
        return;
    }
    const std::string path = "/pointer";
    config.PointerSpeed =
        static_cast<uint16_t>(reader.IntegerField(*pointer, "speed", path, 1, 20).value_or(0));
    config.PointerAcceleration = static_cast<uint16_t>(
        reader.IntegerField(*pointer, "acceleration", path, 0, 3).value_or(0));
    config.VWheelSpeed = static_cast<uint16_t>(
        reader.IntegerField(*pointer, "wheelLines", path, 0, 0xFFFF).value_or(0));
    config.DoubleClickSpeed = static_cast<uint16_t>(
        reader.IntegerField(*pointer, "doubleClickTime", path, 0, 0xFFFF).value_or(0));
}

// Fills a profile that starts as a copy of the base, so whatever is not written here keeps the
// base's value. The sections do not depend on each other; each reports its errors and the next one
// is still read.
void ReadDocument(Reader& reader, const Json& document, TMouseProfileInfo& profile,
                  std::vector<ProfileJsonMacro>& macros) {
    if (!reader.Object(document, "",
                       {"format", "version", "buttonsInUse", "buttons", "dpi", "reportRate",
                        "lighting", "pointer", "sensorLift"})) {
        return;
    }
    const Json* format = reader.Field(document, "format", "", true);
    // A wrong format is reported but does not end the reading, unlike a wrong version. A value
    // that is not a text simply compares unequal.
    if (format && *format != ProfileJsonFormat) {
        reader.Error("/format", std::string("is not a profile document (allowed: \"") +
                                    ProfileJsonFormat + "\")");
    }
    // A missing version is an error too, but the other sections are still checked.
    if (const Json* version = reader.Field(document, "version", "", true)) {
        if (!version->is_number_integer() || version->get<int64_t>() != ProfileJsonVersion) {
            reader.Error("/version", version->dump() +
                                         " is a version this program cannot read "
                                         "(allowed: " +
                                         std::to_string(ProfileJsonVersion) + ")");
            return; // the rest would be read by the wrong rules
        }
    }
    TMOUSECONFIGINFO& config = profile.ConfigInfo;
    ReadButtons(reader, document, config, macros);
    ReadDpi(reader, document, config);
    // The range check catches far-off values, and the list below catches those in between: 300
    // passes the first and fails the second. The rate is stored even then, as the error already
    // keeps the profile from being returned.
    if (const auto rate = reader.IntegerField(document, "reportRate", "", 125, 1000)) {
        if (*rate != 125 && *rate != 250 && *rate != 500 && *rate != 1000) {
            reader.Error("/reportRate", std::to_string(*rate) +
                                            " Hz is no report rate (allowed: 125, 250, 500, 1000)");
        }
        config.ReportRate = static_cast<uint16_t>(*rate);
    }
    ReadLighting(reader, document, config);
    ReadPointer(reader, document, config);
    // Tested with contains and not through a fallback, so that a missing field leaves the base
    // profile's value untouched.
    if (document.contains("sensorLift")) {
        config.Sensorlift.SensorLift = static_cast<uint8_t>(
            reader.IntegerField(document, "sensorLift", "", 0, 32).value_or(0));
    }
}

} // namespace

// The outcome is either a profile with its macros and no errors, or errors with neither of the
// two. On success the macro buttons are not linked yet; the caller passes the result on to
// LinkImportedMacros for that.
ProfileJsonReadResult ProfileFromJson(std::string_view text, const TMouseProfileInfo& base) {
    ProfileJsonReadResult result;
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::exception& error) { // a syntax error, or a number no double holds
        result.errors.push_back(std::string("/: not JSON: ") + error.what());
        return result;
    }
    // Works on a copy, so `base` stays unchanged whatever happens and supplies the values the
    // document leaves out.
    auto profile = std::make_unique<TMouseProfileInfo>(base);
    // The reader adds straight to the result's error list, which is why that list alone decides
    // below whether the profile is returned.
    Reader reader(result.errors);
    ReadDocument(reader, document, *profile, result.macros);
    if (result.errors.empty()) {
        result.profile = std::move(profile);
    } else {
        // Macros of buttons read before or after the error may be in the list; without the profile
        // they have no entries to be linked to.
        result.macros.clear();
    }
    return result;
}

} // namespace zrv
