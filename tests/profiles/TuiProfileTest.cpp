/*
 * Tests TuiProfile, a byte stream that can be loaded from and saved to a registry value or a file.
 * Bytes go in through Write or a load, and the tests then look at the stream, the store or the
 * disk. Registry work needs a store, a root key, a key path and a name to be set first; file work
 * uses the set folder and name, or a full path given with the call. Failures come in two kinds: a
 * missing or vetoed target returns false, while a value of the wrong type or a failed write
 * throws.
 */
#include "profiles/TuiProfile.h"

#include "TestHome.h"
#include "profiles/AtomicFile.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zrv;
using zrv::testing::DefaultProfileKey;
using zrv::testing::TestHome;

namespace {

class TuiProfileTest : public ::testing::Test {
protected:
    TestHome home;
    // Must stay below home: members are built in this order, so the database path exists in name
    // before the store opens it, and the store is released before home deletes the folder.
    std::shared_ptr<RegistryStore> registry = std::make_shared<RegistryStore>(home.Database());

    // Profiles pointed with the same name share one registry value, which is how a writer and a
    // reader meet in the round trip.
    void PointAtRegistry(TuiProfile& profile, const std::string& name = "value.pfd") {
        profile.SetRegistry(registry);
        profile.SetRootKey(HKEY_CURRENT_USER);
        profile.SetKeyPath(DefaultProfileKey);
        profile.SetFileName(name);
    }
    // Creates the folder because SetFilePath ignores missing ones. The result has no closing
    // slash.
    std::string Folder(const std::string& name) {
        const auto folder = home.Root() / name;
        std::filesystem::create_directories(folder);
        return folder.string();
    }
};

// Counts up from start and wraps after 255, so in a 300-byte sequence byte 256 is 0 again.
// Different neighbours make a shifted copy show up.
std::vector<uint8_t> Sequence(size_t size, uint8_t start = 0) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>(start + i);
    }
    return bytes;
}

} // namespace

TEST_F(TuiProfileTest, WriteNeverShortensTheStream) {
    TuiProfile profile;
    const auto hundred = Sequence(100, 1);
    profile.Write(hundred.data(), 100);
    const std::vector<uint8_t> ten(10, 0xEE);
    // Each Write starts at the front of the stream: the ten bytes replace indexes 0 to 9, index 10
    // keeps its old 11, and the length stays 100.
    EXPECT_EQ(profile.Write(ten.data(), 10), 10);
    EXPECT_EQ(profile.Stream().size(), 100u);
    EXPECT_EQ(profile.Size(), 100);
    EXPECT_EQ(profile.Stream()[9], 0xEE);
    EXPECT_EQ(profile.Stream()[10], hundred[10]);
}

TEST_F(TuiProfileTest, ReadCopiesAtMostTheStreamAndLeavesTheRest) {
    TuiProfile profile;
    const auto header = Sequence(72, 1);
    profile.Write(header.data(), 72);
    std::vector<uint8_t> record(140320, 0xAB);
    // Asks for far more than there is. 72 bytes are copied and returned as the count, and byte 72
    // keeps its 0xAB filler, so callers must clear a record themselves if they want zeros behind a
    // short stream.
    EXPECT_EQ(profile.Read(record.data(), 140320), 72);
    EXPECT_EQ(record[71], header[71]);
    EXPECT_EQ(record[72], 0xAB);
}

TEST_F(TuiProfileTest, SizeResizesOnlyWhenItChanges) {
    TuiProfile profile;
    profile.SetSize(16);
    EXPECT_EQ(profile.Stream().size(), 16u);
    // In contrast to Write, SetSize does cut the stream.
    profile.SetSize(4);
    EXPECT_EQ(profile.Stream().size(), 4u);
}

TEST_F(TuiProfileTest, FilePathIgnoresMissingFoldersAndEndsWithSeparator) {
    TuiProfile profile;
    const std::string folder = Folder("profiles");
    profile.SetFilePath(folder);
    EXPECT_EQ(profile.FilePath(), folder + "/");
    // The missing folder is dropped without an error and the earlier path stays in force.
    profile.SetFilePath(folder + "/missing");
    EXPECT_EQ(profile.FilePath(), folder + "/");
}

TEST_F(TuiProfileTest, RegistryRoundTripAdoptsTheStoredSize) {
    TuiProfile writer;
    PointAtRegistry(writer);
    const auto bytes = Sequence(300);
    writer.Write(bytes.data(), 300);
    ASSERT_TRUE(writer.SaveStreamToRegistry());

    TuiProfile reader;
    PointAtRegistry(reader);
    // A wrong size on purpose: the load must bring it to the 300 stored bytes.
    reader.SetSize(1000);
    ASSERT_TRUE(reader.LoadStreamFromRegistry());
    EXPECT_EQ(reader.Stream(), bytes);
}

TEST_F(TuiProfileTest, ZeroByteRegistryValueLoadsAsEmptyStream) {
    registry->WriteBinary(HKEY_CURRENT_USER, DefaultProfileKey, "value.pfd", {});
    TuiProfile profile;
    PointAtRegistry(profile);
    profile.SetSize(50);
    // An empty value still counts as found, so the load succeeds and the former 50 bytes are gone.
    // A value that does not exist returns false instead.
    EXPECT_TRUE(profile.LoadStreamFromRegistry());
    EXPECT_TRUE(profile.Stream().empty());
}

// A failed load has a side effect, as it leaves the key behind, but it must not fire the
// after-load event.
TEST_F(TuiProfileTest, MissingValueCreatesTheKeyAndFails) {
    TuiProfile profile;
    PointAtRegistry(profile);
    bool afterFired = false;
    profile.OnAfterLoadFromRegistry = [&](const TMemoryStream&) { afterFired = true; };
    EXPECT_FALSE(profile.LoadStreamFromRegistry());
    EXPECT_FALSE(afterFired);
    EXPECT_TRUE(registry->KeyExists(HKEY_CURRENT_USER, DefaultProfileKey));
}

TEST_F(TuiProfileTest, RegistryOperationsNeedRootKeyPathAndName) {
    // Each row spoils one of the three settings and keeps the others usable, so a refusal can be
    // traced to that setting.
    struct Case {
        uint32_t root;
        const char* key;
        const char* name;
    } cases[] = {{0, "k", "n"},
                 {0x80000003, "k", "n"},
                 {HKEY_CURRENT_USER, "", "n"},
                 {HKEY_CURRENT_USER, "k", ""}};
    for (const auto& c : cases) {
        TuiProfile profile;
        profile.SetRegistry(registry);
        profile.SetRootKey(c.root);
        profile.SetKeyPath(c.key);
        profile.SetFileName(c.name);
        EXPECT_FALSE(profile.SaveStreamToRegistry()) << c.root << c.key << c.name;
        EXPECT_FALSE(profile.LoadStreamFromRegistry()) << c.root << c.key << c.name;
    }
}

TEST_F(TuiProfileTest, DwordValueIsNotLoadedAsBinary) {
    registry->WriteDword(HKEY_CURRENT_USER, DefaultProfileKey, "value.pfd", 3);
    TuiProfile profile;
    PointAtRegistry(profile);
    // Throws rather than returning false, so a caller can tell a value of the wrong type from one
    // that is missing.
    EXPECT_THROW(profile.LoadStreamFromRegistry(), RegistryError);
}

TEST_F(TuiProfileTest, BeforeEventsCancelAndLeaveEverythingAlone) {
    TuiProfile profile;
    PointAtRegistry(profile);
    profile.SetFilePath(Folder("files"));
    const auto bytes = Sequence(8);
    profile.Write(bytes.data(), 8);
    // The handler answers through the reference: setting go to false ends the save before anything
    // is written, and the save returns false.
    const auto veto = [](TMemoryStream&, bool& go) { go = false; };
    profile.OnBeforeSaveToRegistry = veto;
    profile.OnBeforeSaveToFile = veto;
    EXPECT_FALSE(profile.SaveStreamToRegistry());
    EXPECT_FALSE(profile.SaveStreamToFile());
    EXPECT_FALSE(registry->ReadValue(HKEY_CURRENT_USER, DefaultProfileKey, "value.pfd"));
    EXPECT_FALSE(std::filesystem::exists(profile.FilePath() + "value.pfd"));
}

TEST_F(TuiProfileTest, FileRoundTripAndPathForms) {
    TuiProfile profile;
    profile.SetFilePath(Folder("files"));
    profile.SetFileName("a.pfd");
    const auto bytes = Sequence(77);
    profile.Write(bytes.data(), 77);
    ASSERT_TRUE(profile.SaveStreamToFile());
    EXPECT_EQ(ReadWholeFile(profile.FilePath() + "a.pfd"), bytes);

    TuiProfile other;
    // This profile has no folder or name set, so the path in the argument is enough on its own.
    ASSERT_TRUE(other.LoadStreamFromFile(profile.FilePath() + "a.pfd"));
    EXPECT_EQ(other.Stream(), bytes);
    EXPECT_TRUE(other.FilePath().empty()); // a path argument re-points nothing
    EXPECT_FALSE(other.LoadStreamFromFile(profile.FilePath() + "missing.pfd"));
}

TEST_F(TuiProfileTest, SaveWithPathCreatesOneFolderLevelOnly) {
    TuiProfile profile;
    const auto bytes = Sequence(5);
    profile.Write(bytes.data(), 5);
    const std::string base = home.Root().string();
    // One missing level, "new", is created. With "a/b" two levels are missing and the save returns
    // false instead of throwing.
    EXPECT_TRUE(profile.SaveStreamToFile(base + "/new/x.pfd"));
    EXPECT_EQ(ReadWholeFile(base + "/new/x.pfd"), bytes);
    EXPECT_FALSE(profile.SaveStreamToFile(base + "/a/b/x.pfd"));
    EXPECT_FALSE(profile.PreSaveStreamToFile(base + "/c/d/x.pfd"));
    // Does the preparation alone: creates the folder and takes over path and name, but writes no
    // file.
    EXPECT_TRUE(profile.PreSaveStreamToFile(base + "/e/x.pfd"));
    EXPECT_EQ(profile.FilePath(), base + "/e/");
    EXPECT_EQ(profile.FileName(), "x.pfd");
    EXPECT_FALSE(std::filesystem::exists(base + "/e/x.pfd"));
}

TEST_F(TuiProfileTest, FailedFileWriteRaisesAndLeavesNoTemporary) {
    // A folder stands where the file should go: the final rename fails.
    const std::string folder = Folder("blocked");
    // The inner folder is there to show afterwards that the failed save left the existing content
    // in place.
    std::filesystem::create_directories(folder + "/p.pfd/inner");
    TuiProfile profile;
    profile.SetFilePath(folder);
    profile.SetFileName("p.pfd");
    const auto bytes = Sequence(10);
    profile.Write(bytes.data(), 10);
    EXPECT_THROW(profile.SaveStreamToFile(), std::filesystem::filesystem_error);
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/p.pfd/inner"));
    // Counts the entries of the folder: 1 is p.pfd itself, and a temporary file left behind would
    // make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(TuiProfileTest, RestoreToDefaultRunsTheHandlerOnly) {
    TuiProfile profile;
    const auto bytes = Sequence(4);
    profile.Write(bytes.data(), 4);
    // With no handler set the call leaves the stream alone. TuiProfile has no defaults of its own;
    // the handler edits the stream in place.
    profile.RestoreToDefault();
    EXPECT_EQ(profile.Stream(), bytes);
    profile.OnRestoreToDefault = [](TMemoryStream& stream) { stream[0] = 0x55; };
    profile.RestoreToDefault();
    EXPECT_EQ(profile.Stream()[0], 0x55);
}
