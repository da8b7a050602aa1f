/*
 * Checks a registry-like store kept in an SQLite database: values are found by root, key path and
 * name regardless of case, and come back as a type with raw bytes. The fixture opens a store on
 * the database of its own home, so no test sees another's values. The recovery tests do without
 * the fixture, because they have to put garbage at the database path before a store opens it.
 */
#include "profiles/RegistryStore.h"

#include "TestHome.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace zrv;
using zrv::testing::TestHome;

namespace {

// Gives a braced list its vector type; written directly inside EXPECT_EQ, its commas would be
// split into separate macro arguments.
std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> list) {
    return list;
}

class RegistryStoreTest : public ::testing::Test {
protected:
    // Declared before store, whose initialiser needs the database path from it.
    TestHome home;
    RegistryStore store{home.Database()};
};

} // namespace

TEST_F(RegistryStoreTest, KeysAndValueNamesIgnoreCase) {
    ASSERT_TRUE(
        store.WriteBinary(HKEY_CURRENT_USER, "Software\\Zrv", "Profile1.PFD", Bytes({1, 2})));
    // The lookup differs from the write in case and also in the backslash at the end of the key,
    // which must not make it another key.
    auto value = store.ReadValue(HKEY_CURRENT_USER, "SOFTWARE\\zrv\\", "profile1.pfd");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Type, REG_BINARY);
    EXPECT_EQ(value->Data, Bytes({1, 2}));
    // A second write under other spelling replaces the same value.
    ASSERT_TRUE(store.WriteBinary(HKEY_CURRENT_USER, "software\\zrv", "PROFILE1.pfd", Bytes({9})));
    EXPECT_EQ(store.ReadValue(HKEY_CURRENT_USER, "Software\\Zrv", "Profile1.PFD")->Data,
              Bytes({9}));
}

TEST_F(RegistryStoreTest, RootsAreSeparateAndOnlyTwoAreValid) {
    ASSERT_TRUE(store.WriteDword(HKEY_CURRENT_USER, "k", "v", 7));
    EXPECT_FALSE(store.ReadValue(HKEY_LOCAL_MACHINE, "k", "v"));
    EXPECT_FALSE(store.WriteDword(0, "k", "v", 7));
    // Asking for creation does not help: a root other than the two known ones is refused before
    // any key is made.
    EXPECT_FALSE(store.OpenKey(0x80000003, "k", true));
}

TEST_F(RegistryStoreTest, DwordIsStoredLittleEndianWithItsType) {
    // Four different bytes make the order visible: the low byte 04 has to come first.
    ASSERT_TRUE(store.WriteDword(HKEY_CURRENT_USER, "k", "ProfileID", 0x01020304));
    auto value = store.ReadValue(HKEY_CURRENT_USER, "k", "profileid");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Type, REG_DWORD);
    EXPECT_EQ(value->Data, Bytes({4, 3, 2, 1}));
}

TEST_F(RegistryStoreTest, OpenWithoutCreateFindsOnlyExistingKeys) {
    // The order matters: the first call must not create the key as a side effect, and the third
    // finds under other case what the second made.
    EXPECT_FALSE(store.OpenKey(HKEY_CURRENT_USER, "software\\a", false));
    EXPECT_TRUE(store.OpenKey(HKEY_CURRENT_USER, "software\\a", true));
    EXPECT_TRUE(store.OpenKey(HKEY_CURRENT_USER, "SOFTWARE\\A", false));
    EXPECT_FALSE(store.ReadValue(HKEY_CURRENT_USER, "software\\a", "missing"));
}

TEST_F(RegistryStoreTest, EmptyBinaryValueIsAValue) {
    ASSERT_TRUE(store.WriteBinary(HKEY_CURRENT_USER, "k", "empty", {}));
    auto value = store.ReadValue(HKEY_CURRENT_USER, "k", "empty");
    // The result itself says whether the value exists; empty Data alone does not mean that it is
    // missing.
    ASSERT_TRUE(value);
    EXPECT_TRUE(value->Data.empty());
}

TEST_F(RegistryStoreTest, DeleteRemovesOnlyThatValue) {
    store.WriteDword(HKEY_CURRENT_USER, "k", "a", 1);
    store.WriteDword(HKEY_CURRENT_USER, "k", "b", 2);
    EXPECT_TRUE(store.DeleteValue(HKEY_CURRENT_USER, "K", "A"));
    // The value went with the call above, despite its other case, so a second delete has nothing
    // to remove and reports false.
    EXPECT_FALSE(store.DeleteValue(HKEY_CURRENT_USER, "k", "a"));
    EXPECT_FALSE(store.ReadValue(HKEY_CURRENT_USER, "k", "a"));
    EXPECT_TRUE(store.ReadValue(HKEY_CURRENT_USER, "k", "b"));
    EXPECT_TRUE(store.KeyExists(HKEY_CURRENT_USER, "k"));
}

TEST_F(RegistryStoreTest, NamesWithQuotesAndSqlAreJustNames) {
    // Pasted into a statement, this text would close the string literal and drop the table. The
    // write and reads that follow only work if it was handled as plain data and the table still
    // exists.
    const std::string hostile = "x'); DROP TABLE registry_values; --";
    ASSERT_TRUE(store.WriteBinary(HKEY_CURRENT_USER, hostile, hostile, Bytes({5})));
    ASSERT_TRUE(store.WriteBinary(HKEY_CURRENT_USER, "k", "other", Bytes({6})));
    EXPECT_EQ(store.ReadValue(HKEY_CURRENT_USER, hostile, hostile)->Data, Bytes({5}));
    EXPECT_EQ(store.ReadValue(HKEY_CURRENT_USER, "k", "other")->Data, Bytes({6}));
    EXPECT_FALSE(store.ReadValue(HKEY_CURRENT_USER, "x", hostile));
}

TEST_F(RegistryStoreTest, ValuesSurviveReopening) {
    ASSERT_TRUE(store.WriteBinary(HKEY_CURRENT_USER, "k", "v", Bytes({1, 2, 3})));
    // Opened while the first store still exists, so the value has to come from the database and
    // not from memory.
    RegistryStore again(home.Database());
    EXPECT_EQ(again.ReadValue(HKEY_CURRENT_USER, "k", "v")->Data, Bytes({1, 2, 3}));
}

// Another program that keeps its write transaction open makes a write fail after the busy
// timeout once; the window must not wait that timeout again for every retry.
TEST_F(RegistryStoreTest, WriteBehindAnotherWriterFailsAfterOneBusyTimeout) {
    ASSERT_TRUE(store.WriteDword(HKEY_CURRENT_USER, "k", "v", 1));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(home.Database().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without changing anything, so the next write
    // from the store has to wait for it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_FALSE(store.WriteDword(HKEY_CURRENT_USER, "k", "v", 2));

    // Frees the lock; without this the last write of the test would fail as well.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The old 1 is still there as little-endian bytes, so the failed write left no trace.
    EXPECT_EQ(store.ReadValue(HKEY_CURRENT_USER, "k", "v")->Data, Bytes({1, 0, 0, 0}));
    EXPECT_TRUE(store.WriteDword(HKEY_CURRENT_USER, "k", "v", 2));
}

TEST(RegistryStoreRecovery, FileThatIsNotADatabaseIsKeptAsideAndAFreshOneUsed) {
    TestHome home;
    // No store has run yet to make this folder, and ofstream does not create folders.
    std::filesystem::create_directories(home.Database().parent_path());
    // A run of x lacks the header that every SQLite file starts with, so it cannot be opened as a
    // database.
    const std::string garbage(8192, 'x');
    std::ofstream(home.Database()) << garbage;

    ::testing::internal::CaptureStderr();
    // The capture has to be running already, because the message is printed while the constructor
    // opens the file.
    RegistryStore store(home.Database());
    const std::string told = ::testing::internal::GetCapturedStderr();

    ASSERT_TRUE(store.IsOpen());
    EXPECT_TRUE(store.WriteDword(HKEY_CURRENT_USER, "k", "v", 1));
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(home.Database().parent_path())) {
        if (entry.path().filename().string().find(".broken-") != std::string::npos) {
            kept.push_back(entry.path());
        }
    }
    // Exactly one match also means that no side file was left under such a name.
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream aside(kept[0]);
    std::string content((std::istreambuf_iterator<char>(aside)), {});
    EXPECT_EQ(content, garbage); // nothing the user had is lost
    EXPECT_NE(told.find(kept[0].string()), std::string::npos) << told;
}

TEST(RegistryStoreRecovery, TwoBrokenDatabasesInOneSecondAreBothKept) {
    TestHome home;
    std::filesystem::create_directories(home.Database().parent_path());
    // Different fillers show which file survived, so one overwriting the other would be noticed.
    const std::vector<std::string> garbage = {std::string(8192, 'x'), std::string(8192, 'y')};
    for (const std::string& content : garbage) {
        // On the second pass this truncates the fresh database of the first, whose store was
        // closed at the end of that pass.
        std::ofstream(home.Database()) << content;
        RegistryStore store(home.Database());
        ASSERT_TRUE(store.IsOpen());
    }
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(home.Database().parent_path())) {
        const std::string name = entry.path().filename().string();
        // Side files of SQLite may be set aside under similar names; only the databases themselves
        // are compared.
        if (name.find(".broken-") != std::string::npos && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            std::ifstream aside(entry.path());
            kept.emplace_back(std::istreambuf_iterator<char>(aside),
                              std::istreambuf_iterator<char>());
        }
    }
    // Directory order is unspecified; sorted, the x content comes before the y content, as in
    // garbage.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, garbage);
}
