/*
 * Runs profile export and import through a TDM built on each test's own home. An export has to
 * write the current slot's stream byte for byte. An accepted import shows up in the slot's stream,
 * in FCurrentProfileInfo and in the registry value named after the slot, while a refused one
 * leaves the slot and the registry as they were. Files are accepted when they begin with the
 * little-endian 32-bit version 259 and hold no more than MaxProfileFileSize bytes. The tests craft
 * such files in exportFolder, import them, and compare the slot with an earlier copy or with
 * StoredCurrent.
 */
#include "profiles/ProfileFiles.h"

#include "TestHome.h"
#include "profiles/AtomicFile.h"
#include "profiles/TDM.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>

using namespace zrv;
using zrv::testing::DefaultProfileKey;
using zrv::testing::TestHome;

namespace {

class ProfileFilesTest : public ::testing::Test {
protected:
    // Has to stay the first member: the initialisers of dm and exportFolder both ask it for paths,
    // and members are initialised in declaration order.
    TestHome home;
    std::unique_ptr<TDM> dm = std::make_unique<TDM>(home.ConfigFile());
    // The trailing slash lets tests append a bare file name. Used alone, the string is a path
    // without any file name, which one of the export tests relies on.
    std::string exportFolder = [this] {
        const auto folder = home.Root() / "exports";
        std::filesystem::create_directories(folder);
        return folder.string() + "/";
    }();

    // Reads through a second store on the same database, so it sees what was really written and
    // not what dm holds in memory. A missing value comes back as an empty vector, which the tests
    // take to mean that nothing was stored.
    std::vector<uint8_t> StoredCurrent() {
        RegistryStore store(home.Database());
        auto value = store.ReadValue(HKEY_CURRENT_USER, DefaultProfileKey,
                                     dm->CurrentProfileStream().FileName());
        return value ? value->Data : std::vector<uint8_t>{};
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // an import opens it. Empty bytes still create an empty file.
    void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
};

} // namespace

TEST_F(ProfileFilesTest, ExportWritesTheStoredImageUnchanged) {
    dm->SwitchToProfile(2);
    const std::string path = exportFolder + "third.pfd";
    EXPECT_EQ(ExportProfileFile(*dm, path), ProfileExported);
    // Slots count from 0 but the members from 1, so slot 2 is uiProfileGame3.
    EXPECT_EQ(ReadWholeFile(path), dm->uiProfileGame3.Stream());
}

TEST_F(ProfileFilesTest, ImportOfAnExportMakesTheCurrentSlotAnExactCopy) {
    dm->SwitchToProfile(1);
    const std::string path = exportFolder + "second.pfd";
    ASSERT_EQ(ExportProfileFile(*dm, path), ProfileExported);
    dm->SwitchToProfile(0);
    const std::string ownName = dm->uiProfileGame1.FileName();

    EXPECT_EQ(ImportProfileFile(*dm, path), ProfileImported);
    EXPECT_EQ(dm->uiProfileGame1.Stream(), dm->uiProfileGame2.Stream());
    // Stream bytes 64 to 71 belong to FProfileUID, so the copy takes over the identifier of the
    // source profile too, and the decoded record has to follow the stream.
    EXPECT_EQ(std::memcmp(&dm->FCurrentProfileInfo.ProfileHeader.FProfileUID,
                          dm->uiProfileGame2.Stream().data() + 64, 8),
              0);
    // The slot counts as changed although the import has already written it to the registry.
    EXPECT_TRUE(dm->IsProfileChanged(0));
    EXPECT_EQ(StoredCurrent(), dm->uiProfileGame2.Stream());
    EXPECT_EQ(dm->uiProfileGame1.FileName(), ownName); // the slot keeps its own name
}

TEST_F(ProfileFilesTest, VersionCheck) {
    // 03 01 00 00 reads as 3 + 1 * 256 = 259 and passes even with nothing behind it; 02 01 00 00
    // is 258. Three bytes or none cannot hold a version and get the same answer as a wrong one.
    const struct {
        std::vector<uint8_t> bytes;
        int result;
    } cases[] = {
        {{0x03, 0x01, 0x00, 0x00}, ProfileImported},
        {{0x02, 0x01, 0x00, 0x00}, ProfileImportWrongVersion},
        {{0x03, 0x01, 0x00}, ProfileImportWrongVersion},
        {{}, ProfileImportWrongVersion},
    };
    for (const auto& c : cases) {
        const std::string path = exportFolder + "v.pfd";
        WriteFile(path, c.bytes);
        EXPECT_EQ(ImportProfileFile(*dm, path), c.result) << c.bytes.size();
    }
    EXPECT_EQ(ImportProfileFile(*dm, exportFolder + "missing.pfd"), ProfileImportWrongVersion);
}

TEST_F(ProfileFilesTest, EveryRefusedFileSaysWhatIsWrongWithIt) {
    const std::string pipe = exportFolder + "pipe.pfd";
    // Mode 0600 lets the owner read the pipe, so a refusal comes from the kind of file and not
    // from its permissions.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directories(exportFolder + "folder.pfd");
    WriteFile(exportFolder + "empty.pfd", {});
    WriteFile(exportFolder + "three.pfd", {0x03, 0x01, 0x00});
    WriteFile(exportFolder + "old.pfd", {0x02, 0x01, 0x00, 0x00});
    // The result code is the same for all these paths, so only the problem and its text tell them
    // apart. For old.pfd the text has to give the decimal version, 2 + 1 * 256 = 258.
    const struct {
        std::string path;
        ProfileFileProblem problem;
        const char* text;
    } cases[] = {
        {exportFolder + "missing.pfd", ProfileFileProblem::NotFound, "does not exist"},
        {exportFolder + "folder.pfd", ProfileFileProblem::NotRegularFile, "not a regular file"},
        {pipe, ProfileFileProblem::NotRegularFile, "not a regular file"},
        {"/dev/zero", ProfileFileProblem::NotRegularFile, "not a regular file"},
        {exportFolder + "empty.pfd", ProfileFileProblem::TooShort, "too short"},
        {exportFolder + "three.pfd", ProfileFileProblem::TooShort, "3 bytes"},
        {exportFolder + "old.pfd", ProfileFileProblem::WrongVersion, "version 258"},
    };
    const std::vector<uint8_t> before = dm->uiProfileGame1.Stream();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Made anew for each case, so an answer left from the case before cannot satisfy the
        // checks.
        ProfileImportProblem problem;
        // The window answers all of them with its one version message.
        EXPECT_EQ(ImportProfileFile(*dm, c.path, &problem), ProfileImportWrongVersion);
        EXPECT_EQ(problem.Problem, c.problem);
        EXPECT_NE(problem.Text.find(c.text), std::string::npos) << problem.Text;
        EXPECT_NE(problem.Text.find(c.path), std::string::npos) << problem.Text;
    }
    EXPECT_EQ(dm->uiProfileGame1.Stream(), before);
    EXPECT_TRUE(StoredCurrent().empty());
}

TEST_F(ProfileFilesTest, FilesLargerThanTheLimitAreRefused) {
    // The filler is exactly as long as the limit and gets a valid version in front, so the single
    // byte pushed on later is all that makes over.pfd unacceptable.
    std::vector<uint8_t> bytes(MaxProfileFileSize, 0x21);
    const int32_t version = ProfileFileVersion;
    std::memcpy(bytes.data(), &version, 4);
    WriteFile(exportFolder + "limit.pfd", bytes);
    bytes.push_back(0x21);
    WriteFile(exportFolder + "over.pfd", bytes);

    ProfileImportProblem problem;
    // The oversized file goes first, while the registry is still empty; after limit.pfd has been
    // imported, an empty StoredCurrent could no longer prove the refusal.
    EXPECT_EQ(ImportProfileFile(*dm, exportFolder + "over.pfd", &problem),
              ProfileImportWrongVersion);
    EXPECT_EQ(problem.Problem, ProfileFileProblem::TooLarge);
    EXPECT_NE(problem.Text.find("too large"), std::string::npos) << problem.Text;
    EXPECT_TRUE(StoredCurrent().empty());
    EXPECT_FALSE(dm->IsProfileChanged(0));

    // Up to the limit a longer file is still taken whole, as before.
    EXPECT_EQ(ImportProfileFile(*dm, exportFolder + "limit.pfd"), ProfileImported);
    EXPECT_EQ(StoredCurrent().size(), MaxProfileFileSize);
}

TEST_F(ProfileFilesTest, WrongVersionChangesNothing) {
    const std::vector<uint8_t> before = dm->uiProfileGame1.Stream();
    // The size is that of a full record, so only the version, 0x44444444, can be the reason for
    // the refusal.
    std::vector<uint8_t> bytes(sizeof(TMouseProfileInfo), 0x44);
    WriteFile(exportFolder + "bad.pfd", bytes);
    EXPECT_EQ(ImportProfileFile(*dm, exportFolder + "bad.pfd"), ProfileImportWrongVersion);
    EXPECT_EQ(dm->uiProfileGame1.Stream(), before);
    EXPECT_FALSE(dm->IsProfileChanged(0));
    EXPECT_TRUE(StoredCurrent().empty());
}

TEST_F(ProfileFilesTest, ShortFileReplacesOnlyTheFront) {
    // PointerSpeed lies behind the 100 bytes of the short file, so the 13 saved here has to
    // survive the import.
    dm->FCurrentProfileInfo.ConfigInfo.PointerSpeed = 13;
    dm->SaveBackToCurrentProfileInfo();
    std::vector<uint8_t> bytes(100, 0x77);
    const int32_t version = 259;
    std::memcpy(bytes.data(), &version, 4);
    WriteFile(exportFolder + "short.pfd", bytes);
    ASSERT_EQ(ImportProfileFile(*dm, exportFolder + "short.pfd"), ProfileImported);
    // The last byte of the file, as 100 bytes cover offsets 0 to 99.
    EXPECT_EQ(dm->FCurrentProfileInfo.FunctionList.FunctionInfo[27], 0x77); // offset 99
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.PointerSpeed, 13);
    // The registry gets the merged full record, not just the 100 bytes that were read.
    EXPECT_EQ(StoredCurrent().size(), sizeof(TMouseProfileInfo));
}

TEST_F(ProfileFilesTest, LongFileIsKeptWholeInStreamAndRegistry) {
    // The 16 extra bytes lie past the end of TMouseProfileInfo and have no field there, so only
    // the raw bytes can carry them into the registry.
    std::vector<uint8_t> bytes(sizeof(TMouseProfileInfo) + 16, 0x10);
    const int32_t version = 259;
    std::memcpy(bytes.data(), &version, 4);
    WriteFile(exportFolder + "long.pfd", bytes);
    ASSERT_EQ(ImportProfileFile(*dm, exportFolder + "long.pfd"), ProfileImported);
    EXPECT_EQ(StoredCurrent(), bytes);
}

TEST_F(ProfileFilesTest, ExistingProbeNamesDoNotBlockExport) {
    // A folder with something in it can be neither opened for writing nor removed by a plain
    // remove, so the export has to get past this name.
    std::filesystem::create_directories(exportFolder + "tmp2323");
    std::ofstream(exportFolder + "tmp2323/x") << "x";
    EXPECT_EQ(ExportProfileFile(*dm, exportFolder + "p.pfd"), ProfileExported);
    // The probe leaves nothing behind.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(exportFolder)) {
        (void)entry;
        ++entries;
    }
    // These are tmp2323 and p.pfd; the iterator does not descend, so tmp2323/x is not counted.
    EXPECT_EQ(entries, 2);
}

TEST_F(ProfileFilesTest, UnwritableOrMissingFolderIsNotExported) {
    // Missing parent folders are not created on the way.
    EXPECT_EQ(ExportProfileFile(*dm, exportFolder + "missing/deeper/p.pfd"), ProfileNotExported);
    EXPECT_EQ(ExportProfileFile(*dm, ""), ProfileNotExported);
    EXPECT_EQ(ExportProfileFile(*dm, exportFolder), ProfileNotExported);
    std::ofstream(exportFolder + "plain") << "a file, not a folder";
    EXPECT_EQ(ExportProfileFile(*dm, exportFolder + "plain/p.pfd"), ProfileNotExported);
    chmod(exportFolder.c_str(), 0555);
    // Root may write despite mode 0555, and the refusal could not be seen then. GTEST_SKIP returns
    // from the test, so the mode is restored before it.
    if (access(exportFolder.c_str(), W_OK) == 0) {
        chmod(exportFolder.c_str(), 0755);
        GTEST_SKIP() << "running with privileges that ignore folder permissions";
    }
    EXPECT_EQ(ExportProfileFile(*dm, exportFolder + "p.pfd"), ProfileNotExported);
    // The check above is an EXPECT, so this line is reached even when it fails and the folder does
    // not stay read-only.
    chmod(exportFolder.c_str(), 0755);
    EXPECT_FALSE(std::filesystem::exists(exportFolder + "p.pfd"));
}

TEST_F(ProfileFilesTest, UnreadableFileLeavesTheCurrentProfileWhole) {
    // A folder where a file is expected: it exists but reading it fails.
    std::filesystem::create_directories(exportFolder + "dir.pfd");
    const std::vector<uint8_t> before = dm->uiProfileGame1.Stream();
    EXPECT_EQ(ImportProfileFile(*dm, exportFolder + "dir.pfd"), ProfileImportWrongVersion);
    EXPECT_EQ(dm->uiProfileGame1.Stream(), before);
}

TEST_F(ProfileFilesTest, PipesAndDevicesAreNotRead) {
    // A pipe nobody writes to would block the import; a device like /dev/zero never ends.
    const std::string pipe = exportFolder + "pipe.pfd";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::vector<uint8_t> before = dm->uiProfileGame1.Stream();
    for (const std::string& path : {pipe, std::string("/dev/zero")}) {
        EXPECT_EQ(ImportProfileFile(*dm, path), ProfileImportWrongVersion) << path;
    }
    EXPECT_EQ(dm->uiProfileGame1.Stream(), before);
}
