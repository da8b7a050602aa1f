// Loads arbitrary bytes as a macro database file and runs the set, macro and action
// operations over what was loaded, driven by the same bytes. The input's first byte picks
// the file form: odd = the bytes are the file as they are (mostly too short to load), even
// = they are laid over the start of a full-size image, so foreign counts, names and actions
// reach the editors. Every save must leave a file of exactly one image.
#include "macros/MacroDatabaseError.h"
#include "macros/TuiMacroSetClass.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

using namespace zrv;

// A private folder for the database file, removed when the process ends.
struct ScratchFolder {
    ScratchFolder()
        : folder(std::filesystem::temp_directory_path() /
                 ("zrv-fuzz-macros-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};

const std::string& DatabasePath() {
    static const ScratchFolder scratch;
    static const std::string path = (scratch.folder / "MacroSet.MSDB").string();
    return path;
}

void WriteInputFile(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes;
    if (size > 0 && data[0] % 2 == 0) {
        bytes.assign(sizeof(TuiMacroSetDb), 0);
        std::memcpy(bytes.data(), data + 1, std::min(size - 1, bytes.size()));
    } else if (size > 0) {
        bytes.assign(data + 1, data + size);
    }
    std::ofstream out(DatabasePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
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

TMACROKEY ActionFrom(OperationStream& ops) {
    TMACROKEY action{};
    action.nKeyType = ops.Next() % 8;
    action.nKeyState = ops.Next() % 3;
    action.VALUE1 = ops.Next();
    action.VALUE2 = ops.Next() % 2;
    return action;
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
    const std::u16string name(1 + ops.Next() % 3, static_cast<char16_t>(u'a' + ops.Next() % 3));
    switch (ops.Next() % 10) {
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
    WriteInputFile(data, size);
    try {
        TuiMacroSetClass database;
        database.OpenDefaultMacroSet(DatabasePath());
        OperationStream ops(data, std::min<size_t>(size, 512));
        for (int step = 0; step < 64 && size > 0; ++step) {
            EditMacros(database, ops);
            CheckStoredRecords(database);
        }
        TMACROKEYINFOLIST profileList;
        database.CurrentMacroClass().GetMacroKeyInfoList(profileList);
        database.SaveMacroSetDB();
        if (std::filesystem::file_size(DatabasePath()) != sizeof(TuiMacroSetDb)) {
            std::abort();
        }
        TuiMacroSetClass reloaded;
        reloaded.LoadMacrosetDB(DatabasePath());
        if (reloaded.MacroSetCount() != database.MacroSetCount()) {
            std::abort();
        }
    } catch (const MacroDatabaseError&) {
        // A file system failure is a reported result, not a fault of the loader.
    }
    return 0;
}
