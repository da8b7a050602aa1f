/*
 * Translates between the numbers in profile records and the words in a document. An entry is named
 * by comparing the bytes it sends with those of a function-table row, trying its stored row first,
 * then the row found by encoding and decoding it, and last a generic name. Keys and modifiers are
 * plain lookups in both directions, the key lookup by name going through a map built on first use.
 */
#include "profile_json/ProfileJsonNames.h"

#include "common/FunctionTable.h"
#include "device/ProfileDecoder.h"
#include "device/ProfileEncoder.h"
#include "input/KeyNames.h"

#include <exception>
#include <map>

namespace zrv::profile_json {

namespace {

// A predefined row names an entry only when the entry sends what that row sends.
bool RowFits(int row, const TBUTTONFUNCINFO& entry, int button) {
    const auto table = FunctionTable();
    if (row < 0 || row >= static_cast<int>(table.size()) ||
        table[row].FunctionCode != entry.FunctionCode) {
        return false;
    }
    TBUTTONFUNCINFO predefined{};
    predefined.FunctionCode = entry.FunctionCode;
    // Without predefined data there is nothing to compare, so the matching code is enough.
    // Consumer keys are the exception: the code alone does not tell which usage is sent, so the
    // row is refused.
    if (!FillPredefinedEntryData(row, predefined)) {
        return entry.FunctionCode != FunctionCodeConsumerKey;
    }
    try {
        // Comparing the encoded bytes rather than the records lets entries match when they differ
        // only in fields the encoder leaves out.
        return EncodeButtonEntry(predefined, button) == EncodeButtonEntry(entry, button);
    } catch (const std::exception&) {
        return false; // values the mouse cannot take are no predefined entry either
    }
}

std::string GenericName(int32_t code) {
    switch (code) {
    case FunctionCodeConsumerKey:
        return ConsumerKeyFunction;
    case FunctionCodeValue11:
    case FunctionCodeValue12:
        return FunctionValueFunction;
    default:
        return DeviceCodeFunction;
    }
}

const std::map<std::string, uint16_t>& KeyCodesByName() {
    static const std::map<std::string, uint16_t> names = [] {
        std::map<std::string, uint16_t> built;
        // Emplace does not replace, so a name found in both tables keeps its code from the
        // standard table, and one repeated within a table keeps its lowest code.
        for (const KeyTable* table : {&StandardKeyTable(), &ExtendedKeyTable()}) {
            for (int code = 0; code < KeyTableRowCount; ++code) {
                built.emplace((*table)[code].VKName, static_cast<uint16_t>(code));
            }
        }
        return built;
    }();
    return names;
}

} // namespace

FunctionName NameOfFunction(const TBUTTONFUNCINFO& entry, int button) {
    const auto table = FunctionTable();
    if (RowFits(entry.FunctionRowIndex, entry, button)) {
        return {table[entry.FunctionRowIndex].MenuEntry, entry.FunctionRowIndex};
    }
    // The row the mouse's bytes point to, as the decoder names them.
    TBUTTONFUNCINFO decoded;
    try {
        // The round trip makes the decoder choose a row from the bytes alone, whatever row the
        // entry has stored. An entry that cannot be encoded gets a generic name by its code.
        DecodeButtonEntry(EncodeButtonEntry(entry, button), button, decoded);
    } catch (const std::exception&) {
        return {GenericName(entry.FunctionCode), -1};
    }
    if (RowFits(decoded.FunctionRowIndex, entry, button)) {
        return {table[decoded.FunctionRowIndex].MenuEntry, decoded.FunctionRowIndex};
    }
    return {GenericName(entry.FunctionCode), -1};
}

std::vector<std::string> FunctionNames() {
    std::vector<std::string> names;
    for (const auto& row : FunctionTable()) {
        names.emplace_back(row.MenuEntry);
    }
    names.emplace_back(ConsumerKeyFunction);
    names.emplace_back(FunctionValueFunction);
    names.emplace_back(DeviceCodeFunction);
    return names;
}

int RowOfFunctionName(const std::string& name) {
    const auto table = FunctionTable();
    // When captions repeat, the first row wins.
    for (int row = 0; row < static_cast<int>(table.size()); ++row) {
        if (name == table[row].MenuEntry) {
            return row;
        }
    }
    return -1;
}

std::string KeyName(uint16_t virtualKey) {
    if (virtualKey >= KeyTableRowCount) {
        return {};
    }
    return StandardKeyTable()[virtualKey].VKName;
}

std::optional<uint16_t> KeyCodeOfName(const std::string& name) {
    const auto& names = KeyCodesByName();
    const auto found = names.find(name);
    if (found == names.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::vector<std::string> ModifierNames(uint16_t bits) {
    std::vector<std::string> names;
    for (size_t bit = 0; bit < AllModifierNames.size(); ++bit) {
        // Bits 5 (1 + 4) give "Alt" and "Shift". Bits above the four names are dropped without
        // notice.
        if (bits & (1u << bit)) {
            names.push_back(AllModifierNames[bit]);
        }
    }
    return names;
}

std::optional<uint16_t> ModifierBit(const std::string& name) {
    for (size_t bit = 0; bit < AllModifierNames.size(); ++bit) {
        if (name == AllModifierNames[bit]) {
            // The place in the name list is the bit number: "Shift" is at place 2 and gives 4.
            return static_cast<uint16_t>(1u << bit);
        }
    }
    return std::nullopt;
}

} // namespace zrv::profile_json
