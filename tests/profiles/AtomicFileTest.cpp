#include "profiles/AtomicFile.h"

#include "TestHome.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

using namespace zrv;
using zrv::testing::TestHome;

namespace {

std::vector<uint8_t> Pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    }
    return bytes;
}

// Disk space a file takes, in bytes.
uint64_t AllocatedBytes(const std::filesystem::path& file) {
    struct stat info {};
    return stat(file.c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_blocks) * 512 : 0;
}

// Whether the folder's file system keeps holes: a file only lengthened takes no space.
bool KeepsHoles(const std::filesystem::path& folder) {
    const auto probe = folder / "hole-probe.bin";
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool keeps = fd >= 0 && ftruncate(fd, 1 << 20) == 0 && AllocatedBytes(probe) < (1 << 20);
    if (fd >= 0)
        close(fd);
    std::filesystem::remove(probe);
    return keeps;
}

} // namespace

// The buffer is sized from the file's length; sizes on and around the read growth step show
// a lost or repeated piece at a boundary.
TEST(ReadWholeFile, ReturnsEveryByteOfFilesOfAnySize) {
    TestHome home;
    for (const size_t size : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537},
                              size_t{143360}, size_t{300001}}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> bytes = Pattern(size);
        const auto file = home.Root() / "whole.bin";
        WriteFileAtomically(file, bytes);
        EXPECT_EQ(ReadWholeFile(file), bytes);
    }
}

// Files of the kernel's own report no length; they are read to their end all the same.
TEST(ReadWholeFile, ReadsAFileThatReportsNoLength) {
    const std::filesystem::path file = "/proc/self/cmdline";
    ASSERT_EQ(std::filesystem::file_size(file), 0u);
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> expected{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ReadWholeFile(file), expected);
}

TEST(ReadWholeFile, AMissingFileIsAnError) {
    TestHome home;
    EXPECT_THROW(ReadWholeFile(home.Root() / "absent.bin"), std::filesystem::filesystem_error);
}

// Pieces of zeros are left as holes; the file still reads back byte for byte, whatever the
// zeros' place: first, between data, at the end, in a cut last piece, or everywhere.
TEST(WriteFileAtomically, ZerosAnywhereReadBackExactly) {
    TestHome home;
    const auto file = home.Root() / "zeros.bin";
    struct Layout {
        const char* name;
        size_t size;
        std::vector<size_t> nonZero; // offsets of the only bytes that are not zero
    };
    const Layout layouts[] = {
        {"all zero", 3 * 4096 + 5, {}},
        {"zero first piece", 3 * 4096, {4096, 3 * 4096 - 1}},
        {"zero between", 3 * 4096, {0, 2 * 4096}},
        {"zero tail", 5 * 4096, {10}},
        {"last byte of a cut piece", 2 * 4096 + 7, {2 * 4096 + 6}},
        {"one byte", 1, {0}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        std::vector<uint8_t> bytes(layout.size, 0);
        for (const size_t offset : layout.nonZero)
            bytes[offset] = 0x5A;
        WriteFileAtomically(file, bytes);
        EXPECT_EQ(std::filesystem::file_size(file), layout.size);
        EXPECT_EQ(ReadWholeFile(file), bytes);
    }
}

TEST(WriteFileAtomically, AMostlyEmptyRecordTakesLittleDiskSpace) {
    TestHome home;
    if (!KeepsHoles(home.Root()))
        GTEST_SKIP() << "the file system here keeps no holes";
    std::vector<uint8_t> bytes(1 << 20, 0);
    bytes[100] = 1;
    bytes[bytes.size() / 2] = 2;
    const auto file = home.Root() / "record.bin";
    WriteFileAtomically(file, bytes);
    EXPECT_LT(AllocatedBytes(file), 256u * 1024);
    EXPECT_EQ(ReadWholeFile(file), bytes);
}
