#include "macros/TuiMacroSetClass.h"

#include "common/DebugLog.h"
#include "common/TextFields.h"
#include "common/UserNotice.h"
#include "macros/MacroDatabaseCheck.h"
#include "macros/MacroDatabaseError.h"
#include "macros/MacroDatabaseFile.h"
#include "profiles/SetAside.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace zrv {

namespace {

char16_t AsciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
}

bool SameSetName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return AsciiLower(x) == AsciiLower(y); });
}

std::u16string StoredSetName(std::u16string_view name) {
    return WellFormedText(name, MacroSetNameLength);
}

// Plain `new`: the record's allocation gives it zeroed.
std::unique_ptr<TuiMacroSetDb> ZeroImage() {
    return std::unique_ptr<TuiMacroSetDb>(new TuiMacroSetDb);
}

} // namespace

TuiMacroSetClass::TuiMacroSetClass() : FMacroSetDB(ZeroImage()) {}

void TuiMacroSetClass::LoadMacrosetDB(const std::string& ABaseMacrosetDBFile) {
    LoadMacrosetDB(ABaseMacrosetDBFile, true);
}

void TuiMacroSetClass::LoadMacrosetDB(const std::string& ABaseMacrosetDBFile, bool writeFresh) {
    FBaseMacrosetDBFile = ABaseMacrosetDBFile;
    FSetAsidePath.clear();
    // Read into an image of its own so that a failing read or create leaves the loaded sets
    // as they were. Every outcome below fills it or replaces it.
    std::unique_ptr<TuiMacroSetDb> image;
    size_t found = 0;
    switch (ReadMacroDatabaseImage(ABaseMacrosetDBFile, image, &found)) {
    case MacroDatabaseReadResult::Loaded:
        if (const auto reason = ForeignMacroDatabaseReason(*image)) {
            image = ReplaceDamagedFile(ABaseMacrosetDBFile, *reason, writeFresh);
        }
        break;
    case MacroDatabaseReadResult::TooShort:
        image = ReplaceDamagedFile(ABaseMacrosetDBFile,
                                   "it holds " + std::to_string(found) +
                                       " bytes; a macro database has " +
                                       std::to_string(sizeof(TuiMacroSetDb)),
                                   writeFresh);
        break;
    case MacroDatabaseReadResult::Missing:
        image = ZeroImage();
        if (writeFresh) {
            WriteMacroDatabaseImage(ABaseMacrosetDBFile, *image);
        }
        break;
    }
    FMacroSetDB = std::move(image);
    RebuildMacroSetList();
}

// The file may be the only copy of the user's macros, damaged but partly readable by someone
// with time and a hex editor: it is kept, never written over.
std::unique_ptr<TuiMacroSetDb> TuiMacroSetClass::ReplaceDamagedFile(const std::string& APath,
                                                                    const std::string& AReason,
                                                                    bool writeFresh) {
    std::error_code error;
    const std::filesystem::path aside = MoveAsideUnique(APath, error);
    if (aside.empty()) {
        throw MacroDatabaseError(APath, "it is damaged (" + AReason +
                                            ") and cannot be moved aside: " + error.message());
    }
    FSetAsidePath = aside.string();
    TellUserOnce("macro database", "the macro database " + APath + " is damaged (" + AReason +
                                       "); it was kept as " + FSetAsidePath +
                                       " and a new one was started");
    auto image = ZeroImage();
    if (writeFresh) {
        WriteMacroDatabaseImage(APath, *image);
    }
    return image;
}

void TuiMacroSetClass::LoadMacroSetImage(const TuiMacroSetDb& AImage) {
    if (&AImage != FMacroSetDB.get()) {
        *FMacroSetDB = AImage;
    }
    RebuildMacroSetList();
}

void TuiMacroSetClass::RebuildMacroSetList() {
    // Counts beyond the slots come only from foreign files; they are cut to the slots.
    const int setCount = std::min<int>(FMacroSetDB->MacroSetArrayCount, MacroSetSlots);
    if (setCount != FMacroSetDB->MacroSetArrayCount) {
        DebugLog("macro database holds %u sets; %d are read", FMacroSetDB->MacroSetArrayCount,
                 setCount);
    }
    FMacroSetList.assign(FMacroSetDB->MacroSetArrays, FMacroSetDB->MacroSetArrays + setCount);
    for (auto& set : FMacroSetList) {
        if (set.MacroArrayCount > MacroSetMacroSlots) {
            DebugLog("macro set holds %u macros; %d are read", set.MacroArrayCount,
                     MacroSetMacroSlots);
            set.MacroArrayCount = MacroSetMacroSlots;
        }
    }
}

bool TuiMacroSetClass::MacroSetExist(std::u16string_view AMacroSetName) const {
    return IndexOfMacroSet(AMacroSetName) >= 0;
}

int32_t TuiMacroSetClass::IndexOfMacroSet(std::u16string_view AMacroSetName) const {
    for (size_t i = 0; i < FMacroSetList.size(); ++i) {
        if (SameSetName(ReadFixedText(FMacroSetList[i].MacroSetName), AMacroSetName)) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool TuiMacroSetClass::CreateNewMacroSet(std::u16string_view AMacroSetName) {
    const std::u16string name = StoredSetName(AMacroSetName);
    if (MacroSetExist(name)) {
        SwitchToMacroSet(name);
        return false;
    }
    if (MacroSetCount() >= MacroSetSlots) {
        return false;
    }
    TuiMacroListOfMacroSet set;
    std::memset(&set, 0, sizeof(set));
    WriteFixedText(set.MacroSetName, name);
    FMacroSetList.push_back(set);
    SwitchToMacroSet(MacroSetCount() - 1);
    return true;
}

void TuiMacroSetClass::SwitchToMacroSet(std::u16string_view AMacroSetName) {
    const int32_t index = IndexOfMacroSet(AMacroSetName);
    if (index >= 0) {
        SwitchToMacroSet(index);
    }
}

void TuiMacroSetClass::SwitchToMacroSet(int32_t AIndex) {
    if (AIndex == -1) {
        FCurrentMacrosetName.clear();
        FCurrentMacroSetIndex = -1;
        FCurrentMacroKeyInfoList.clear();
        return;
    }
    if (AIndex < 0 || AIndex >= MacroSetCount()) {
        return;
    }
    // The macros come from the set at this index itself: with two sets of one name in a
    // foreign file, reading the first of them would later overwrite the second.
    const TuiMacroListOfMacroSet& set = FMacroSetList[AIndex];
    FCurrentMacrosetName = ReadFixedText(set.MacroSetName);
    FCurrentMacroSetIndex = AIndex;
    FCurrentMacroKeyInfoList.assign(set.MacroArrays, set.MacroArrays + set.MacroArrayCount);
    FCurrentMacroClass.SetMacroKeyInfoList(FCurrentMacroKeyInfoList);
}

bool TuiMacroSetClass::CreateNewMacro(std::u16string_view AMacroName) {
    const bool created = FCurrentMacroClass.CreateNewMacro(AMacroName);
    SaveBackCurrentMacroClassDataToCurrentMacroList();
    return created;
}

void TuiMacroSetClass::DeleteMacro(std::u16string_view AMacroName) {
    FCurrentMacroClass.DeleteMacro(AMacroName);
    SaveBackCurrentMacroClassDataToCurrentMacroList();
}

bool TuiMacroSetClass::RenameMacro(std::u16string_view AOldName, std::u16string_view ANewName) {
    const bool renamed = FCurrentMacroClass.RenameMacro(AOldName, ANewName);
    SaveBackCurrentMacroClassDataToCurrentMacroList();
    return renamed;
}

void TuiMacroSetClass::SaveBackCurrentMacroClassDataToCurrentMacroList() {
    const auto& macros = FCurrentMacroClass.MacroKeyInfoList();
    FCurrentMacroKeyInfoList = macros;
    if (FCurrentMacroSetIndex < 0 || FCurrentMacroSetIndex >= MacroSetCount()) {
        return;
    }
    TuiMacroListOfMacroSet& set = FMacroSetList[FCurrentMacroSetIndex];
    const size_t count = std::min<size_t>(macros.size(), MacroSetMacroSlots);
    set.MacroArrayCount = static_cast<uint16_t>(count);
    // Slots past the count keep their old bytes; they are never read.
    std::copy_n(macros.begin(), count, set.MacroArrays);
}

void TuiMacroSetClass::SaveBackMacroSetListToDB() {
    const size_t count = std::min<size_t>(FMacroSetList.size(), MacroSetSlots);
    FMacroSetDB->MacroSetArrayCount = static_cast<uint16_t>(count);
    std::copy_n(FMacroSetList.begin(), count, FMacroSetDB->MacroSetArrays);
}

void TuiMacroSetClass::SaveMacroSetDB() {
    SaveBackMacroSetListToDB();
    WriteMacroSetDBFile(FBaseMacrosetDBFile);
}

bool TuiMacroSetClass::WriteMacroSetDBFile(const std::string& APath) {
    if (APath.empty()) {
        throw MacroDatabaseError(APath, "no database file was opened");
    }
    WriteMacroDatabaseImage(APath, *FMacroSetDB);
    return true;
}

void TuiMacroSetClass::OpenDefaultMacroSet(const std::string& ABaseMacrosetDBFile) {
    // A fresh image never holds the default set, so the save below writes the file.
    LoadMacrosetDB(ABaseMacrosetDBFile, false);
    if (PrepareDefaultMacroSet()) {
        SaveMacroSetDB();
    }
}

bool TuiMacroSetClass::PrepareDefaultMacroSet() {
    const bool create = !MacroSetExist(DefaultMacroSetName);
    if (create) {
        CreateNewMacroSet(DefaultMacroSetName);
        SwitchToMacroSet(DefaultMacroSetName);
        CreateNewMacro(u"Macro1");
        CreateNewMacro(u"Macro2");
    }
    SwitchToMacroSet(DefaultMacroSetName);
    return create;
}

} // namespace zrv
