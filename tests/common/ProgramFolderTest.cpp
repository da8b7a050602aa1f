// Where the programs find their data, each other and the hook library: the build tree's one
// folder, and an installed layout under any prefix.
#include "common/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zrv {
namespace {

namespace fs = std::filesystem;

struct Layout {
    const char* name;
    std::vector<const char*> folders; // made below the root
    std::vector<const char*> files;
    const char* executableFolder;
    const char* programFolder;
    const char* libraryFolder;
};

void PrintTo(const Layout& layout, std::ostream* out) {
    *out << layout.name;
}

class ProgramFolderLayout : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zrv-layout-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
};

TEST_P(ProgramFolderLayout, FindsDataAndLibraryFolders) {
    const Layout& layout = GetParam();
    for (const char* folder : layout.folders) {
        fs::create_directories(root_ / folder);
    }
    for (const char* file : layout.files) {
        std::ofstream(root_ / file) << "x";
    }
    const fs::path executableFolder = root_ / layout.executableFolder;
    EXPECT_EQ(ProgramFolderOf(executableFolder), root_ / layout.programFolder);
    EXPECT_EQ(PrivateLibraryFolderOf(executableFolder), root_ / layout.libraryFolder);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ProgramFolderLayout,
    ::testing::Values(
        Layout{"BuildTree", {"build/bin"}, {}, "build/bin", "build/bin", "build/bin"},
        Layout{"Installed",
               {"usr/bin", "usr/share/zrv", "usr/lib/zrv"},
               {},
               "usr/bin",
               "usr/share/zrv",
               "usr/lib/zrv"},
        // A prefix with share/ for other programs but none of ours is not an installation.
        Layout{"OtherProgramsShare",
               {"opt/bin", "opt/share/other"},
               {},
               "opt/bin",
               "opt/bin",
               "opt/bin"},
        // share/zrv as a file is not the data folder.
        Layout{"ShareZrvIsAFile", {"p/bin", "p/share"}, {"p/share/zrv"}, "p/bin", "p/bin", "p/bin"},
        // The library folder follows the data folder even before lib/zrv exists, so a
        // missing library is reported under the path it belongs to.
        Layout{"InstalledWithoutLibrary",
               {"q/bin", "q/share/zrv"},
               {},
               "q/bin",
               "q/share/zrv",
               "q/lib/zrv"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramFolder, SiblingProgramsSitBesideTheExecutable) {
    const fs::path executable = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(ExecutableFolder(), executable.parent_path());
    EXPECT_EQ(SiblingProgram("zrvmon"), executable.parent_path() / "zrvmon");
}

} // namespace
} // namespace zrv
