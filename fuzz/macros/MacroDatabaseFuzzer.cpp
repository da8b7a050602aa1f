// Takes arbitrary bytes as a macro database image in memory and runs the set, macro and action
// operations over what was loaded, driven by the same bytes. The input's first byte picks the
// form: odd = the bytes are the file as they are (mostly too short), even = they are laid over
// the start of an empty full-size image, so foreign counts, names and actions reach the check
// and the editors. An image the check refuses is replaced by a fresh one, as the loader does.
// Whatever the editors make of an accepted image must pass the check again: the program never
// writes a database it would itself take for damaged.
#include "macros/MacroDatabaseCheck.h"
#include "macros/TuiMacroSetClass.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace zrv;

// The image the loader would end with: the input when it is a whole image it accepts, else a
// fresh one. One buffer serves every input: images are large, and allocating them anew for
// each input would cost more than the run itself.
const TuiMacroSetDb& LoadedImage(const uint8_t* data, size_t size) {
    static const auto image = std::make_unique<TuiMacroSetDb>();
    auto* raw = reinterpret_cast<uint8_t*>(image.get());
    std::memset(raw, 0, sizeof(TuiMacroSetDb));
    if (size == 0) {
        return *image;
    }
    const bool laidOver = data[0] % 2 == 0;
    if (!laidOver && size - 1 < sizeof(TuiMacroSetDb)) {
        return *image; // too short: set aside, a fresh database
    }
    std::memcpy(raw, data + 1, std::min(size - 1, sizeof(TuiMacroSetDb)));
    if (ForeignMacroDatabaseReason(*image)) {
        std::memset(raw, 0, sizeof(TuiMacroSetDb));
    }
    return *image;
}

// Reads operation bytes from the input, cycling; nothing when the input is empty.
class OperationStream {
public:
    OperationStream(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Next() { return size_ == 0 ? 0 : data_[position_++ % size_]; }
    int32_t Index() { return static_cast<int32_t>(Next() % 40) - 2; } // invalid ones too

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

// An action as the recorder and the action dialogs make them.
TMACROKEY ActionFrom(OperationStream& ops) {
    static constexpr uint16_t Types[] = {MACRO_ACTION_MOUSE, MACRO_ACTION_KEY, MACRO_ACTION_MEDIA,
                                         MACRO_ACTION_DELAY};
    TMACROKEY action{};
    action.nKeyType = Types[ops.Next() % 4];
    action.nKeyState = action.nKeyType == MACRO_ACTION_DELAY ? KEY_STATE_UP : ops.Next() % 2;
    action.VALUE1 = ops.Next();
    action.VALUE2 = ops.Next() % 2;
    return action;
}

// Names as people type them, with what a paste may bring: tabs, a character outside the
// first plane, half of one.
std::u16string NameFrom(OperationStream& ops) {
    static constexpr char16_t Units[] = {u'a', u'b', u'c', u'\t', 0xD83D, 0xDE00, u'\x7F'};
    std::u16string name;
    const int length = 1 + ops.Next() % 60;
    for (int i = 0; i < length; ++i) {
        name += Units[ops.Next() % 7];
    }
    return name;
}

void EditActions(TuiActionsClass& editor, OperationStream& ops) {
    const int32_t index = ops.Index();
    switch (ops.Next() % 12) {
    case 0:
        editor.InsertAction(ActionFrom(ops), index);
        break;
    case 1:
        editor.InsertActionAfter(ActionFrom(ops), index);
        break;
    case 2:
        editor.DeleteAction(index);
        break;
    case 3:
        editor.MoveUpAction(index);
        break;
    case 4:
        editor.MoveDownAction(index);
        break;
    case 5:
        editor.CopyAction(index);
        break;
    case 6:
        editor.CutAction(index);
        break;
    case 7:
        editor.PasteAction(index);
        break;
    case 8:
        editor.SetDelayValue(index, ops.Next() * 300);
        break;
    case 9:
        editor.CheckErrors();
        break;
    case 10:
        editor.RemoveErrors();
        break;
    default:
        editor.SetActionIndex(index);
        break;
    }
    (void)editor.TotalDelay();
    (void)editor.GetDelayValue(index);
}

void EditMacros(TuiMacroSetClass& database, OperationStream& ops) {
    TuiMacroClass& macros = database.CurrentMacroClass();
    const int32_t index = ops.Index();
    const std::u16string name =
        ops.Next() % 4 == 0
            ? NameFrom(ops)
            : std::u16string(1 + ops.Next() % 3, static_cast<char16_t>(u'a' + ops.Next() % 3));
    switch (ops.Next() % 11) {
    case 0:
        database.CreateNewMacro(name);
        break;
    case 1:
        database.DeleteMacro(name);
        break;
    case 2:
        macros.DeleteMacro(index);
        break;
    case 3:
        database.RenameMacro(name, u"r");
        break;
    case 4:
        macros.SetMacroListIndex(index);
        break;
    case 5:
        macros.SetMacroLoopValue(index, ops.Next() % 2, ops.Next());
        break;
    case 6:
        macros.SetMacroAutoDelay(index, ops.Next() % 2);
        break;
    case 7: {
        TMACROKEYINFO recorded{};
        recorded.MacroListCount = ops.Next() % 8;
        for (int32_t i = 0; i < recorded.MacroListCount; ++i) {
            recorded.MacroList[i] = ActionFrom(ops);
        }
        macros.InsertMacroAfter(recorded, index);
        break;
    }
    case 8:
        database.SwitchToMacroSet(index);
        break;
    case 9:
        database.CreateNewMacroSet(name);
        break;
    default:
        if (TuiActionsClass* editor = macros.CurrentMacroAction()) {
            EditActions(*editor, ops);
        }
        break;
    }
    database.SaveBackCurrentMacroClassDataToCurrentMacroList();
}

void CheckStoredRecords(const TuiMacroSetClass& database) {
    if (database.MacroSetCount() > MacroSetSlots) {
        std::abort();
    }
    for (const auto& set : database.MacroSetList()) {
        if (set.MacroArrayCount > MacroSetMacroSlots) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One database object for every input, reset through the same load the program uses: a
    // fresh object costs two image-size allocations, which under the sanitizers are new
    // mappings each time and would cost more than the run itself.
    static TuiMacroSetClass database;
    database.SwitchToMacroSet(-1);
    database.LoadMacroSetImage(LoadedImage(data, size));
    database.PrepareDefaultMacroSet();
    OperationStream ops(data, std::min<size_t>(size, 512));
    for (int step = 0; step < 64 && size > 0; ++step) {
        EditMacros(database, ops);
        CheckStoredRecords(database);
    }
    TMACROKEYINFOLIST profileList;
    database.CurrentMacroClass().GetMacroKeyInfoList(profileList);
    database.SaveBackMacroSetListToDB();
    const TuiMacroSetDb& saved = database.MacroSetDB();
    if (ForeignMacroDatabaseReason(saved)) {
        std::abort();
    }
    static TuiMacroSetClass reloaded;
    reloaded.LoadMacroSetImage(saved);
    if (reloaded.MacroSetCount() != database.MacroSetCount()) {
        std::abort();
    }
    return 0;
}
