// A profile file as the user offers it: checked as an import checks it, printed as
// "zrvctl profile decode" prints it, and, when the import takes it, imported into a profile
// store (an in-memory settings database) and printed again as "zrvctl profile show" does.
// The input's first byte picks its form: 0 = the file's bytes as they are; 1 = bytes laid
// over a factory profile at an offset given by the next four bytes, so that small inputs
// reach every field of a whole record; 2 = the same, with the rest of the input appended,
// a longer file.
#include "ProfileDecode.h"
#include "ProfilePrinter.h"

#include "profiles/FactoryDefaults.h"
#include "profiles/ProfileFiles.h"
#include "profiles/RegistryStore.h"
#include "profiles/TDM.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace zrv;

// Swallows what the printer writes.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

struct Store {
    Store() {
        home = std::filesystem::temp_directory_path() /
               ("zrv-fuzz-profile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
        registry = std::make_shared<RegistryStore>(":memory:");
        dm = std::make_unique<TDM>(home / "no-config.ini", registry);
    }
    ~Store() {
        dm.reset();
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    std::filesystem::path home;
    std::shared_ptr<RegistryStore> registry;
    std::unique_ptr<TDM> dm;
};

std::vector<uint8_t> FileBytes(const uint8_t* data, size_t size) {
    if (size == 0) {
        return {};
    }
    const uint8_t form = data[0] % 3;
    if (form == 0 || size < 5) {
        return std::vector<uint8_t>(data + 1, data + size);
    }
    std::vector<uint8_t> bytes(sizeof(TMouseProfileInfo), 0);
    RestoreProfileStreamToDefault(bytes, 1);
    uint32_t offset = 0;
    std::memcpy(&offset, data + 1, 4);
    offset %= static_cast<uint32_t>(bytes.size());
    const size_t length = std::min(size - 5, bytes.size() - offset);
    std::memcpy(bytes.data() + offset, data + 5, length);
    if (form == 2) {
        bytes.insert(bytes.end(), data + 5, data + size);
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Store store;
    NullBuffer sink;
    std::ostream out(&sink);

    const std::vector<uint8_t> bytes = FileBytes(data, size);
    const ProfileFileContent content = CheckProfileFileBytes(bytes);
    const std::string text = DescribeProfileFileProblem(content, "fuzz.pfd");
    if ((content.Problem == ProfileFileProblem::None && content.Bytes != bytes) || text.empty()) {
        std::abort();
    }
    std::string problem;
    if (const auto profile = zrvctl::DecodableProfile(content, "fuzz.pfd", problem)) {
        zrvctl::PrintProfile(*profile, out);
    } else if (problem.empty()) {
        std::abort();
    }
    if (content.Problem != ProfileFileProblem::None) {
        return 0;
    }

    TDM& dm = *store.dm;
    ImportProfileContent(dm, bytes);
    // The store holds the file's bytes in front; a shorter file leaves the rest of the record.
    const auto stored =
        store.registry->ReadValue(HKEY_CURRENT_USER, dm.CurrentProfileStream().KeyPath(),
                                  dm.CurrentProfileStream().FileName());
    if (!stored || stored->Data.size() != std::max(bytes.size(), sizeof(TMouseProfileInfo)) ||
        std::memcmp(stored->Data.data(), bytes.data(), bytes.size()) != 0) {
        std::abort();
    }
    zrvctl::PrintProfile(dm.FCurrentProfileInfo, out);
    return 0;
}
