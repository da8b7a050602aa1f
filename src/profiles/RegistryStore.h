// The per-user registry on Linux: typed values keyed by (root, key path, value name) in one
// SQLite database shared by both programs. Keys and value names compare case-insensitively
// (ASCII letters), as registry names do. Key paths and names are data only: every statement
// takes them as bound parameters.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace zrv {

constexpr uint32_t HKEY_CURRENT_USER = 0x80000001;
constexpr uint32_t HKEY_LOCAL_MACHINE = 0x80000002;

enum RegistryValueType : uint32_t {
    REG_BINARY = 3,
    REG_DWORD = 4,
};

struct RegistryValue {
    RegistryValueType Type = REG_BINARY;
    std::vector<uint8_t> Data; // REG_DWORD: 4 bytes, little-endian
};

// Raised where a registry read meets data of the wrong type (a binary load of a DWORD).
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RegistryStore {
public:
    // Opens (creating when needed) the database file. A file that cannot be opened or is not
    // a database is renamed aside under a name of its own (MoveAsideUnique) and a fresh one is
    // used; the user is told once per process on stderr.
    explicit RegistryStore(std::filesystem::path databaseFile);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // The store of this user (RegistryDatabasePath()); one connection per path and process.
    static std::shared_ptr<RegistryStore> ForCurrentUser();

    const std::filesystem::path& DatabaseFile() const { return databaseFile_; }
    bool IsOpen() const { return db_ != nullptr; }
    // Gives back the pages the connection keeps cached; later reads fetch them again.
    void ReleaseMemory();

    // "Open": true when the key exists afterwards. With create, a missing key is created.
    bool OpenKey(uint32_t root, const std::string& keyPath, bool create);
    bool KeyExists(uint32_t root, const std::string& keyPath);

    std::optional<RegistryValue> ReadValue(uint32_t root, const std::string& keyPath,
                                           const std::string& name);
    // Writes the value (replacing any value of that name) and creates the key if needed.
    // The value is replaced in one transaction, so readers see the old or the new one.
    bool WriteBinary(uint32_t root, const std::string& keyPath, const std::string& name,
                     std::span<const uint8_t> data);
    bool WriteDword(uint32_t root, const std::string& keyPath, const std::string& name,
                    uint32_t value);
    bool DeleteValue(uint32_t root, const std::string& keyPath, const std::string& name);

    // Valid roots are HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE.
    static bool IsValidRoot(uint32_t root);

private:
    int Open();      // an SQLite result code
    int Configure(); // an SQLite result code
    void MoveBrokenDatabaseAside();
    bool WriteValue(uint32_t root, const std::string& keyPath, const std::string& name,
                    RegistryValueType type, std::span<const uint8_t> data);
    bool InsertKey(uint32_t root, const std::string& keyPath);
    bool Execute(const char* sql);

    std::filesystem::path databaseFile_;
    sqlite3* db_ = nullptr;
};

// Key paths are stored without leading or trailing backslashes, so "software\x\" and
// "software\x" name the same key.
std::string NormalizeKeyPath(const std::string& keyPath);

} // namespace zrv
