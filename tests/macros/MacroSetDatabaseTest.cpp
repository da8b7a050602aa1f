// The macro set database against real files in a temporary folder.
#include "MacroTestSupport.h"
#include "common/TextFields.h"
#include "macros/MacroDatabaseError.h"
#include "macros/MacroDatabaseFile.h"
#include "macros/TuiMacroSetClass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zrv;
using namespace zrv::test;
namespace fs = std::filesystem;

namespace {

// The file is the raw memory of TuiMacroSetDb, 584644 bytes, so a change to that struct's size or
// layout changes the file format too.
constexpr size_t ImageSize = sizeof(TuiMacroSetDb);

// Each test gets its own folder, named after the process and the test, so tests running at the
// same time don't share files. The database at path does not exist until something writes it.
class MacroSetDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("zrv-macros-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "MacroSet.MSDB").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // Reads at most ImageSize bytes: the tail of a longer file is ignored, and a shorter one fails
    // the check but still returns an image, zero after the bytes read.
    std::unique_ptr<TuiMacroSetDb> ReadImage() const {
        std::ifstream in(path, std::ios::binary);
        auto image = std::make_unique<TuiMacroSetDb>();
        in.read(reinterpret_cast<char*>(image.get()), ImageSize);
        EXPECT_EQ(static_cast<size_t>(in.gcount()), ImageSize);
        return image;
    }
    void WriteBytes(const std::vector<uint8_t>& bytes) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> ImageBytes(const TuiMacroSetDb& image) const {
        const auto* raw = reinterpret_cast<const uint8_t*>(&image);
        return std::vector<uint8_t>(raw, raw + ImageSize);
    }
    static std::vector<uint8_t> ReadBytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // directory_iterator gives no fixed order, so a direct comparison of the result is reliable
    // only when a single entry is expected.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    fs::path folder;
    std::string path;
};

// Clearing the whole object with memset covers padding bytes as well, so that images can be
// compared byte by byte.
std::unique_ptr<TuiMacroSetDb> EmptyImage() {
    auto image = std::make_unique<TuiMacroSetDb>();
    std::memset(image.get(), 0, ImageSize);
    return image;
}

// A wrong count stops only this helper, before it reads slots that may not be filled; the calling
// test then continues.
void ExpectDefaultDatabase(const TuiMacroSetDb& image) {
    ASSERT_EQ(image.MacroSetArrayCount, 1);
    const TuiMacroListOfMacroSet& set = image.MacroSetArrays[0];
    EXPECT_EQ(ReadFixedText(set.MacroSetName), u"DefaultMacroSet");
    ASSERT_EQ(set.MacroArrayCount, 2);
    EXPECT_EQ(MacroNameOf(set.MacroArrays[0]), u"Macro1");
    EXPECT_EQ(MacroNameOf(set.MacroArrays[1]), u"Macro2");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(set.MacroArrays[i].nMacroIndex, i);
        EXPECT_EQ(set.MacroArrays[i].MacroListCount, 0);
    }
}

TEST_F(MacroSetDatabase, FirstStartCreatesTheDefaultSet) {
    TuiMacroSetClass database;
    database.OpenDefaultMacroSet(path);
    EXPECT_EQ(fs::file_size(path), ImageSize);
    ExpectDefaultDatabase(*ReadImage());
    EXPECT_EQ(database.CurrentMacroSetName(), u"DefaultMacroSet");
    EXPECT_EQ(database.CurrentMacroClass().MacroListCount(), 2);
    EXPECT_EQ(database.CurrentMacroClass().MacroListIndex(), 0);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"MacroSet.MSDB"}); // no temporary left
}

namespace {

// Counts the database files put in place (each write renames a finished temporary file over
// the database) while `action` runs.
int WritesOfDatabase(const fs::path& folder, const std::function<void()>& action) {
    // Non-blocking, so that the read loop below ends with an error once the queue is empty instead
    // of waiting for another event.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    // The watch has to exist before action runs, since inotify reports only what happens
    // afterwards. IN_MOVED_TO covers arrivals by rename and leaves out files written in place.
    EXPECT_GE(inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO), 0);
    action();
    int writes = 0;
    // One read can return several events, and their headers are read directly from this buffer, so
    // it needs the alignment of inotify_event.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Other files renamed within the folder raise this event too, so the name decides what
            // counts.
            if (event->len > 0 && std::string(event->name) == "MacroSet.MSDB") {
                ++writes;
            }
            // len covers the name and its padding, so this step lands on the next header.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    return writes;
}

} // namespace

// The program's start writes a new database once, not once empty and again with the
// default set (each write waits for the disk).
TEST_F(MacroSetDatabase, StartWritesANewDatabaseOnce) {
    const struct {
        const char* name;
        std::vector<uint8_t> content; // empty: no file
    } cases[] = {{"missing", {}}, {"too short", std::vector<uint8_t>(100, 1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (!c.content.empty()) {
            WriteBytes(c.content);
        }
        TuiMacroSetClass database;
        EXPECT_EQ(WritesOfDatabase(folder, [&] { database.OpenDefaultMacroSet(path); }), 1);
        ExpectDefaultDatabase(*ReadImage());
    }
}

// The reader leaves out the file's pages of zeros: what it gives must still be the file's
// bytes, at page edges, in a page cut short by the end of the file, and in the last byte.
TEST_F(MacroSetDatabase, TheImageHoldsTheFilesBytesAroundPagesOfZeros) {
    const struct {
        const char* name;
        size_t fileSize;
    } files[] = {{"whole", ImageSize}, {"short", 3 * 4096 + 100}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        std::vector<uint8_t> bytes(file.fileSize, 0);
        // The offsets take both sides of a page edge (4095 and 4096), the last byte of the short
        // file (12387), one byte inside a page and the last byte of a whole file. The short file
        // has 12388 bytes, so the last two are skipped there. Values run from 1 to 251 and are
        // never zero: offset 4095 gets 80.
        for (const size_t at : {size_t{0}, size_t{4095}, size_t{4096}, size_t{3 * 4096 + 99},
                                size_t{300001}, ImageSize - 1})
            if (at < bytes.size())
                bytes[at] = static_cast<uint8_t>(at % 251 + 1);
        WriteBytes(bytes);
        std::unique_ptr<TuiMacroSetDb> image;
        size_t found = 0;
        const auto result = ReadMacroDatabaseImage(path, image, &found);
        EXPECT_EQ(result, file.fileSize == ImageSize ? MacroDatabaseReadResult::Loaded
                                                     : MacroDatabaseReadResult::TooShort);
        EXPECT_EQ(found, file.fileSize);
        // A short file still yields an image: its bytes first, then zeros up to the full size.
        // Both files are therefore compared with a buffer of ImageSize bytes.
        bytes.resize(ImageSize, 0);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(ImageBytes(*image), bytes);
    }
}

// Loading alone writes an all-zero image and adds no set; the default set comes from
// OpenDefaultMacroSet.
TEST_F(MacroSetDatabase, AMissingFileIsCreatedEmptyAtLoad) {
    TuiMacroSetClass database;
    database.LoadMacrosetDB(path);
    EXPECT_EQ(database.MacroSetCount(), 0);
    EXPECT_EQ(ImageBytes(*ReadImage()), ImageBytes(*EmptyImage()));
}

// One missing byte is enough to reject a file. The set Lost is not taken over into the fresh
// database, although its name lies within the bytes that remain; it survives in the file kept
// aside.
TEST_F(MacroSetDatabase, AShortFileIsKeptAsideAndReplacedByAFreshDatabase) {
    auto image = EmptyImage();
    image->MacroSetArrayCount = 1;
    WriteFixedText(image->MacroSetArrays[0].MacroSetName, u"Lost");
    std::vector<uint8_t> bytes = ImageBytes(*image);
    bytes.pop_back(); // 584643 bytes
    WriteBytes(bytes);

    TuiMacroSetClass database;
    database.OpenDefaultMacroSet(path);
    EXPECT_EQ(fs::file_size(path), ImageSize);
    ExpectDefaultDatabase(*ReadImage());
    ASSERT_FALSE(database.SetAsidePath().empty());
    EXPECT_EQ(ReadBytes(database.SetAsidePath()), bytes);
}

// A valid database with one set of one macro, and what damages it.
std::unique_ptr<TuiMacroSetDb> OneMacroImage() {
    auto image = EmptyImage();
    image->MacroSetArrayCount = 1;
    auto& set = image->MacroSetArrays[0];
    // OpenDefaultMacroSet looks for this name, so an undamaged image opens with this set current
    // and no default set is added.
    WriteFixedText(set.MacroSetName, u"DefaultMacroSet");
    set.MacroArrayCount = 1;
    // The whole macro record is assigned here, so the name has to be written afterwards or it
    // would be lost.
    set.MacroArrays[0] = MacroWith({KeyDown('A'), Delay(20), KeyUp('A')});
    WriteFixedText(set.MacroArrays[0].szMacroName, u"Mine");
    return image;
}

// Except for the random bytes, each entry changes a single value in a valid image of the correct
// length, so that value alone has to cause the rejection.
TEST_F(MacroSetDatabase, AFileThatCannotBeTheProgramsIsKeptAsideNeverWrittenOver) {
    using Damage = void (*)(TuiMacroSetDb&);
    const std::vector<std::pair<const char*, Damage>> damages = {
        {"control character in a set name",
         [](TuiMacroSetDb& db) { db.MacroSetArrays[0].MacroSetName[3] = u'\x01'; }},
        {"lone surrogate in a macro name",
         [](TuiMacroSetDb& db) { db.MacroSetArrays[0].MacroArrays[0].szMacroName[1] = 0xD800; }},
        {"more actions than the record holds",
         [](TuiMacroSetDb& db) { db.MacroSetArrays[0].MacroArrays[0].MacroListCount = 129; }},
        {"negative action count",
         [](TuiMacroSetDb& db) { db.MacroSetArrays[0].MacroArrays[0].MacroListCount = -1; }},
        {"unknown action type",
         [](TuiMacroSetDb& db) { db.MacroSetArrays[0].MacroArrays[0].MacroList[1].nKeyType = 9; }},
        {"key state out of range",
         [](TuiMacroSetDb& db) { db.MacroSetArrays[0].MacroArrays[0].MacroList[0].nKeyState = 2; }},
        {"pairing mark out of range",
         [](TuiMacroSetDb& db) { db.MacroSetArrays[0].MacroArrays[0].HaveErrors = 7; }},
        {"random bytes",
         [](TuiMacroSetDb& db) {
             auto* raw = reinterpret_cast<uint8_t*>(&db);
             // A fixed seed gives the same bytes on every run. Unsigned arithmetic wraps at 32
             // bits, and bits 16 to 23 are taken because the low bits of such a generator repeat
             // after a short cycle.
             uint32_t state = 12345;
             for (size_t i = 0; i < sizeof(TuiMacroSetDb); ++i) {
                 state = state * 1103515245 + 12345;
                 raw[i] = static_cast<uint8_t>(state >> 16);
             }
         }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        auto image = OneMacroImage();
        damage(*image);
        const std::vector<uint8_t> original = ImageBytes(*image);
        WriteBytes(original);

        TuiMacroSetClass database;
        database.OpenDefaultMacroSet(path);
        ASSERT_FALSE(database.SetAsidePath().empty());
        EXPECT_EQ(fs::path(database.SetAsidePath()).parent_path(), folder);
        EXPECT_EQ(ReadBytes(database.SetAsidePath()), original); // the only copy is kept
        ExpectDefaultDatabase(*ReadImage());                     // and a fresh one started
        fs::remove(database.SetAsidePath());
    }
}

// A set count that is too large is repaired, unlike the action count of 129 in the damage list. 22
// is cut to 21, the macro Mine is still found at index 0, and no file is kept aside.
TEST_F(MacroSetDatabase, WhatTheLoaderRepairsIsNoDamage) {
    auto image = OneMacroImage();
    image->MacroSetArrayCount = 22; // cut to the 21 slots; the extra slots are empty sets
    WriteBytes(ImageBytes(*image));
    TuiMacroSetClass database;
    database.OpenDefaultMacroSet(path);
    EXPECT_TRUE(database.SetAsidePath().empty());
    EXPECT_EQ(database.CurrentMacroClass().IndexOfMacroName(u"Mine"), 0);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"MacroSet.MSDB"});
}

// Each round damages the database with different content and opens it at once, so names built from
// the time in seconds alone would collide. Three paths in the set prove that no round reused an
// earlier name.
TEST_F(MacroSetDatabase, DamagedFilesKeptWithinOneSecondKeepTheirOwnNames) {
    std::set<std::string> kept;
    for (uint8_t fill : {0x11, 0x22, 0x33}) {
        WriteBytes(std::vector<uint8_t>(100, fill));
        TuiMacroSetClass database;
        database.OpenDefaultMacroSet(path);
        kept.insert(database.SetAsidePath());
        EXPECT_EQ(ReadBytes(database.SetAsidePath()), std::vector<uint8_t>(100, fill));
    }
    EXPECT_EQ(kept.size(), 3u);
}

// U+1F600 takes two UTF-16 units, here the 50th and 51st. Keeping only the first would store a
// lone surrogate, which the loader treats as damage, so the whole character is dropped and 49
// units remain. Control characters become U+FFFD for the same reason.
TEST_F(MacroSetDatabase, NamesAreStoredAsTextSoTheDatabaseNeverLooksDamaged) {
    TuiMacroSetClass database;
    database.OpenDefaultMacroSet(path);
    // A tab from a pasted name, and a character outside the first plane that would be cut in
    // half at the 50th unit.
    std::u16string longName(49, u'x');
    longName += u"\U0001F600";
    EXPECT_TRUE(database.CreateNewMacro(u"a\tb"));
    EXPECT_TRUE(database.CreateNewMacro(longName));
    // The set is created last: creating one makes it current, and the two macros belong in the
    // default set, which is current again after reopening.
    EXPECT_TRUE(database.CreateNewMacroSet(u"set\x7F"));
    database.SaveMacroSetDB();

    TuiMacroSetClass reopened;
    reopened.OpenDefaultMacroSet(path);
    EXPECT_TRUE(reopened.SetAsidePath().empty());
    const TuiMacroClass& macros = reopened.CurrentMacroClass();
    EXPECT_EQ(macros.IndexOfMacroName(u"a\uFFFDb"), 2);
    EXPECT_EQ(macros.IndexOfMacroName(std::u16string(49, u'x')), 3);
    EXPECT_TRUE(reopened.MacroSetExist(u"set\uFFFD"));
}

// The tail is non-zero so that it would show if the save wrote it back. Loading uses the first
// ImageSize bytes and leaves the file alone; the save then puts a file of the exact size in its
// place.
TEST_F(MacroSetDatabase, ALongFileIsReadAndShrinksAtTheNextSave) {
    auto image = EmptyImage();
    image->MacroSetArrayCount = 1;
    auto& set = image->MacroSetArrays[0];
    WriteFixedText(set.MacroSetName, u"DefaultMacroSet");
    set.MacroArrayCount = 1;
    set.MacroArrays[0] = MacroWith({KeyDown('A'), Delay(20), KeyUp('A')});
    WriteFixedText(set.MacroArrays[0].szMacroName, u"Kept");
    std::vector<uint8_t> bytes = ImageBytes(*image);
    bytes.resize(600000, 0x5A);
    WriteBytes(bytes);

    TuiMacroSetClass database;
    database.OpenDefaultMacroSet(path);
    EXPECT_EQ(fs::file_size(path), 600000u); // the default set exists: nothing written yet
    ASSERT_EQ(database.CurrentMacroClass().MacroListCount(), 1);
    EXPECT_EQ(database.CurrentMacroClass().IndexOfMacroName(u"Kept"), 0);
    database.SaveMacroSetDB();
    EXPECT_EQ(fs::file_size(path), ImageSize);
    EXPECT_EQ(ImageBytes(*ReadImage()), ImageBytes(*image));
}

// Set names are compared without regard to case, unlike macro names. A refused creation leaves the
// current set as it was; a successful one makes the new, empty set current.
TEST_F(MacroSetDatabase, SetNamesIgnoreLetterCase) {
    TuiMacroSetClass database;
    database.OpenDefaultMacroSet(path);
    EXPECT_TRUE(database.MacroSetExist(u"defaultmacroset"));
    EXPECT_FALSE(database.CreateNewMacroSet(u"DEFAULTMACROSET"));
    EXPECT_EQ(database.MacroSetCount(), 1);
    EXPECT_EQ(database.CurrentMacroSetIndex(), 0);

    ASSERT_TRUE(database.CreateNewMacroSet(u"Games"));
    EXPECT_EQ(database.CurrentMacroSetIndex(), 1);
    EXPECT_EQ(database.CurrentMacroKeyInfoList().size(), 0u);
    database.SwitchToMacroSet(u"DEFAULTMACROSET");
    EXPECT_EQ(database.CurrentMacroSetIndex(), 0);
    EXPECT_EQ(database.CurrentMacroClass().MacroListCount(), 2);
}

// LoadMacrosetDB is used so that the list starts without a default set. Both long names are cut to
// the same thirty characters before the comparison, so the second is a duplicate and the count
// stays 1.
TEST_F(MacroSetDatabase, SetNamesAreCutTo30Characters) {
    TuiMacroSetClass database;
    database.LoadMacrosetDB(path);
    const std::u16string thirty(MacroSetNameLength, u's');
    ASSERT_TRUE(database.CreateNewMacroSet(thirty + u"-more"));
    EXPECT_EQ(database.CurrentMacroSetName(), thirty);
    EXPECT_TRUE(database.MacroSetExist(thirty));
    EXPECT_FALSE(database.CreateNewMacroSet(thirty + u"-other")); // the same stored name
    EXPECT_EQ(database.MacroSetCount(), 1);
}

// -1 is accepted and means no set, while 7 is ignored. Without a current set the name and the
// stored list are empty but the working macros remain, so the save still writes two macros for the
// default set after Macro3 is created.
TEST_F(MacroSetDatabase, SwitchingToNoSetKeepsTheEditorsMacros) {
    TuiMacroSetClass database;
    database.OpenDefaultMacroSet(path);
    database.SwitchToMacroSet(-1);
    EXPECT_EQ(database.CurrentMacroSetIndex(), -1);
    EXPECT_TRUE(database.CurrentMacroSetName().empty());
    EXPECT_TRUE(database.CurrentMacroKeyInfoList().empty());
    EXPECT_EQ(database.CurrentMacroClass().MacroListCount(), 2);
    database.SwitchToMacroSet(7); // no such set: nothing
    EXPECT_EQ(database.CurrentMacroSetIndex(), -1);
    // Copying back without a current set reaches no set.
    database.CreateNewMacro(u"Macro3");
    database.SaveMacroSetDB();
    EXPECT_EQ(ReadImage()->MacroSetArrays[0].MacroArrayCount, 2);
}

// Deletion moves the later records down one slot and renumbers them. Macro1, Macro2, Macro3 become
// Macro2, Macro3 with a count of 2, and slot 2 still holds Macro3 with index 2. Code reading the
// file must go by MacroArrayCount.
TEST_F(MacroSetDatabase, DeleteRenumbersAndLeavesTheOldLastSlot) {
    TuiMacroSetClass database;
    database.OpenDefaultMacroSet(path);
    ASSERT_TRUE(database.CreateNewMacro(u"Macro3"));
    database.SaveMacroSetDB();
    database.DeleteMacro(u"Macro1");
    database.SaveMacroSetDB();

    const auto image = ReadImage();
    const TuiMacroListOfMacroSet& set = image->MacroSetArrays[0];
    ASSERT_EQ(set.MacroArrayCount, 2);
    EXPECT_EQ(MacroNameOf(set.MacroArrays[0]), u"Macro2");
    EXPECT_EQ(set.MacroArrays[0].nMacroIndex, 0);
    EXPECT_EQ(MacroNameOf(set.MacroArrays[1]), u"Macro3");
    EXPECT_EQ(set.MacroArrays[1].nMacroIndex, 1);
    // Past the count: still the former last macro, as it was before the deletion.
    EXPECT_EQ(MacroNameOf(set.MacroArrays[2]), u"Macro3");
    EXPECT_EQ(set.MacroArrays[2].nMacroIndex, 2);
}

TEST_F(MacroSetDatabase, EditsKeptInTheObjectReachTheNextSave) {
    TuiMacroSetClass database;
    database.OpenDefaultMacroSet(path);
    TuiMacroClass& macros = database.CurrentMacroClass();
    macros.SetMacroListIndex(1);
    macros.CurrentMacroAction()->SetMacroKeyInfo(MacroWith({KeyDown('A'), KeyUp('A')}));
    // Copies the edited working macros into the current set in memory, where they wait for the
    // next save.
    database.SaveBackCurrentMacroClassDataToCurrentMacroList();
    // The manager was left with Cancel; a later apply saves.
    database.SaveMacroSetDB();

    // A second object starts from the file alone, so what it shows must have been saved.
    TuiMacroSetClass reopened;
    reopened.OpenDefaultMacroSet(path);
    const TMACROKEYINFO& macro = reopened.CurrentMacroClass().MacroKeyInfoList()[1];
    EXPECT_EQ(ActionsOf(macro), (std::vector<TMACROKEY>{KeyDown('A'), KeyUp('A')}));
}

// The file claims 40 sets of 500 macros; both counts are cut to the slots that exist, 21 and 31,
// and the next save writes the cut counts. Set 0 carries the default name, so OpenDefaultMacroSet
// finds it and needs no free slot.
TEST_F(MacroSetDatabase, CountsBeyondTheSlotsAreCutWhenLoaded) {
    auto image = EmptyImage();
    image->MacroSetArrayCount = 40;
    for (auto& set : image->MacroSetArrays) {
        set.MacroArrayCount = 500;
    }
    WriteFixedText(image->MacroSetArrays[0].MacroSetName, u"DefaultMacroSet");
    WriteBytes(ImageBytes(*image));

    TuiMacroSetClass database;
    database.OpenDefaultMacroSet(path);
    EXPECT_EQ(database.MacroSetCount(), MacroSetSlots);
    EXPECT_EQ(database.CurrentMacroClass().MacroListCount(), MacroSetMacroSlots);
    EXPECT_FALSE(database.CreateNewMacroSet(u"one more"));
    database.SaveMacroSetDB();
    const auto saved = ReadImage();
    EXPECT_EQ(saved->MacroSetArrayCount, MacroSetSlots);
    EXPECT_EQ(saved->MacroSetArrays[0].MacroArrayCount, MacroSetMacroSlots);
}

// A folder at the path can't be read as a file by any user, root included. FAIL returns from the
// test, so the catch block runs only when the load raised a MacroDatabaseError.
TEST_F(MacroSetDatabase, AnUnreadableFileRaisesTheErrorWithItsPath) {
    fs::create_directories(path); // a folder where the file should be
    TuiMacroSetClass database;
    try {
        database.LoadMacrosetDB(path);
        FAIL() << "no error raised";
    } catch (const MacroDatabaseError& error) {
        EXPECT_EQ(error.path(), path);
        EXPECT_FALSE(error.reason().empty());
    }
    EXPECT_EQ(database.MacroSetCount(), 0);
}

TEST_F(MacroSetDatabase, APipeInThePlaceOfTheFileIsRefusedWithoutWaiting) {
    // Opening a pipe for reading normally waits until a writer appears. None does here, so a
    // loader that simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    TuiMacroSetClass database;
    EXPECT_THROW(database.LoadMacrosetDB(path), MacroDatabaseError);
    EXPECT_EQ(database.MacroSetCount(), 0);
}

// After the failed save, three macros are in the working list and in the set held in memory, while
// the file keeps two. A later save can therefore write them without the edit being repeated.
TEST_F(MacroSetDatabase, AFailedSaveKeepsTheOldFileAndTheSetsInMemory) {
    TuiMacroSetClass database;
    database.OpenDefaultMacroSet(path);
    const std::vector<uint8_t> before = ImageBytes(*ReadImage());

    // Make the folder unusable for new files (works for root too): move the file aside,
    // replace the folder by a plain file.
    const fs::path aside = folder.string() + ".aside";
    fs::rename(folder, aside);
    std::ofstream(folder.string()).put('x');
    database.CreateNewMacro(u"Macro3");
    EXPECT_THROW(database.SaveMacroSetDB(), MacroDatabaseError);
    EXPECT_EQ(database.CurrentMacroClass().MacroListCount(), 3);
    EXPECT_EQ(database.MacroSetDB().MacroSetArrays[0].MacroArrayCount, 3);

    // The plain file has to go first, as a folder can't be renamed onto it. Moving the folder back
    // also lets TearDown delete it, because TearDown knows only the original path.
    fs::remove(folder);
    fs::rename(aside, folder);
    EXPECT_EQ(ImageBytes(*ReadImage()), before);
    database.SaveMacroSetDB(); // nothing retried before; this save writes the sets
    EXPECT_EQ(ReadImage()->MacroSetArrays[0].MacroArrayCount, 3);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"MacroSet.MSDB"});
}

TEST_F(MacroSetDatabase, AFileThatCannotBeCreatedRaisesTheError) {
    // The parent folder is missing, and the database reports that instead of creating it.
    const std::string nowhere = (folder / "missing" / "MacroSet.MSDB").string();
    TuiMacroSetClass database;
    EXPECT_THROW(database.OpenDefaultMacroSet(nowhere), MacroDatabaseError);
    EXPECT_FALSE(fs::exists(nowhere));
}

} // namespace
