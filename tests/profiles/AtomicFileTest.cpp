#include "profiles/AtomicFile.h"

#include "TestHome.h"

#include <gtest/gtest.h>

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
