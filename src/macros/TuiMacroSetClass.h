// The macro set database: the named macro sets of the database file, the current set and
// the editor of its macros. Three copies of the current set's macros are kept in step by
// explicit calls: the TuiMacroClass list (newest), the set's slot in the set list
// (SaveBackCurrentMacroClassDataToCurrentMacroList) and the file image
// (SaveBackMacroSetListToDB), which is what reaches the file.
#pragma once

#include "common/MacroRecords.h"
#include "macros/TuiMacroClass.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zrv {

class TuiMacroSetClass {
public:
    TuiMacroSetClass();
    TuiMacroSetClass(const TuiMacroSetClass&) = delete;
    TuiMacroSetClass& operator=(const TuiMacroSetClass&) = delete;

    int32_t MacroSetCount() const { return static_cast<int32_t>(FMacroSetList.size()); }
    const std::vector<TuiMacroListOfMacroSet>& MacroSetList() const { return FMacroSetList; }
    const std::u16string& CurrentMacroSetName() const { return FCurrentMacrosetName; }
    int32_t CurrentMacroSetIndex() const { return FCurrentMacroSetIndex; }
    const std::vector<TMACROKEYINFO>& CurrentMacroKeyInfoList() const {
        return FCurrentMacroKeyInfoList;
    }
    TuiMacroClass& CurrentMacroClass() { return FCurrentMacroClass; }
    const TuiMacroClass& CurrentMacroClass() const { return FCurrentMacroClass; }
    const std::string& MacrosetDBFile() const { return FBaseMacrosetDBFile; }
    const TuiMacroSetDb& MacroSetDB() const { return *FMacroSetDB; }

    // Loads the database file; a missing file is created as an empty database at once. A file
    // that cannot be a database of this program (too short, or ForeignMacroDatabaseReason) is
    // never written over: it is moved aside under a name of its own (MoveAsideUnique), the user
    // is told once, and a fresh empty database takes its place; SetAsidePath() then names the
    // kept file. Throws MacroDatabaseError when the file cannot be read, kept aside or created;
    // the sets in memory are then unchanged.
    void LoadMacrosetDB(const std::string& ABaseMacrosetDBFile);
    // Takes the sets of an image that is already in memory; no file is read or written.
    void LoadMacroSetImage(const TuiMacroSetDb& AImage);
    // Where the last LoadMacrosetDB kept a damaged file; empty when it kept none.
    const std::string& SetAsidePath() const { return FSetAsidePath; }

    // Set names are compared case-insensitively (ASCII letters).
    bool MacroSetExist(std::u16string_view AMacroSetName) const;
    int32_t IndexOfMacroSet(std::u16string_view AMacroSetName) const;
    // Appends an empty set and switches to it. When the set exists it only switches to it
    // and returns false; false as well when all 21 set slots are taken.
    bool CreateNewMacroSet(std::u16string_view AMacroSetName);
    void SwitchToMacroSet(std::u16string_view AMacroSetName);
    void SwitchToMacroSet(int32_t AIndex);

    bool CreateNewMacro(std::u16string_view AMacroName);
    void DeleteMacro(std::u16string_view AMacroName);
    bool RenameMacro(std::u16string_view AOldName, std::u16string_view ANewName);

    void SaveBackCurrentMacroClassDataToCurrentMacroList();
    void SaveBackMacroSetListToDB();
    // Saves the sets into the image and writes it to the file of LoadMacrosetDB. Throws
    // MacroDatabaseError when the file cannot be written; the image already holds the sets,
    // so the next save writes them.
    void SaveMacroSetDB();
    bool WriteMacroSetDBFile(const std::string& APath);

    // The start-up sequence of the configuration program: load, create "DefaultMacroSet"
    // with Macro1 and Macro2 when it is missing, and switch to it.
    void OpenDefaultMacroSet(const std::string& ABaseMacrosetDBFile);
    // Its second half on the sets in memory: creates the set when it is missing and makes it
    // current. True when it was created, so that the caller saves.
    bool PrepareDefaultMacroSet();

private:
    // `writeFresh` false leaves a fresh empty image unwritten, for a caller that saves at
    // once anyway (the file is fsynced twice otherwise).
    void LoadMacrosetDB(const std::string& ABaseMacrosetDBFile, bool writeFresh);
    void RebuildMacroSetList();
    std::unique_ptr<TuiMacroSetDb> ReplaceDamagedFile(const std::string& APath,
                                                      const std::string& AReason, bool writeFresh);

    std::string FBaseMacrosetDBFile;
    std::string FSetAsidePath;
    std::unique_ptr<TuiMacroSetDb> FMacroSetDB;
    std::vector<TuiMacroListOfMacroSet> FMacroSetList;
    int32_t FCurrentMacroSetIndex = 0;
    std::u16string FCurrentMacrosetName;
    std::vector<TMACROKEYINFO> FCurrentMacroKeyInfoList;
    TuiMacroClass FCurrentMacroClass;
};

inline constexpr char16_t DefaultMacroSetName[] = u"DefaultMacroSet";

} // namespace zrv
