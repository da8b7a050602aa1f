// A throw-away home folder for one test: HOME and XDG_CONFIG_HOME point into a fresh
// temporary folder, so the registry database and the documents folder are the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace zrv::testing {

class TestHome {
public:
    TestHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zrv-home-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        setenv("HOME", root_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ / ".config").c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
        configFile_ = root_ / "config.ini";
    }
    ~TestHome() {
        std::error_code ignored;
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // config.ini of the test; absent until written (a missing file means all defaults).
    const std::filesystem::path& ConfigFile() const { return configFile_; }
    std::filesystem::path Documents() const { return root_ / "Documents"; }
    std::filesystem::path ProfileFolder() const { return Documents() / "ZRVProfile"; }
    std::filesystem::path Database() const { return root_ / ".config" / "zrv" / "registry.sqlite"; }

    void WriteConfig(const std::string& text) const { std::ofstream(configFile_) << text; }

private:
    std::filesystem::path root_;
    std::filesystem::path configFile_;
};

// The registry key of profiles when config.ini names no folder.
inline const char* const DefaultProfileKey = "software\\software\\zrvgmmouse";

} // namespace zrv::testing
