/*
 * Sets one key in one group of a KDE configuration file and keeps the other lines as they are. The
 * text is split into lines, the entry is replaced or inserted, and the joined result goes to a
 * temporary file that is renamed over the old one. A missing file is treated as empty; any other
 * read failure leaves the file untouched.
 */
#include "platform/KdeConfigFile.h"

#include "common/DebugLog.h"
#include "common/OutsideFile.h"

#include <cstdlib>
#include <fstream>
#include <vector>

namespace zrv {

namespace {

// Lines as std::getline splits them: on '\n', a last line without a break included.
std::vector<std::string> SplitLines(std::string_view content) {
    // "a\nb" and "a\nb\n" both give two lines; an empty text gives none.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < content.size()) {
        const size_t end = content.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(content.substr(start));
            break;
        }
        lines.emplace_back(content.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Each line gets a break, so a file whose last line had none gains one.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

bool IsGroupHeader(const std::string& line) {
    return !line.empty() && line.front() == '[';
}

// "Key=..." and "Key =..." name the key; "Key[$e]=" and localised forms are other keys.
bool IsKeyLine(const std::string& line, const std::string& key) {
    if (line.compare(0, key.size(), key) != 0) {
        return false;
    }
    // The first character after the key, blanks skipped, must be '='. For the key "Speed", "Speed
    // =1" matches, while "SpeedMax=1" stops at 'M' and "Speed[$e]=1" at '['.
    const size_t rest = line.find_first_not_of(" \t", key.size());
    return rest != std::string::npos && line[rest] == '=';
}

void PlaceValue(std::vector<std::string>& lines, const std::string& group, const std::string& key,
                const std::string& value) {
    const std::string header = "[" + group + "]";
    const std::string entry = key + "=" + value;
    size_t i = 0;
    // The whole line must equal the header, so "[A][B]" is not taken for group "A".
    while (i < lines.size() && lines[i] != header) {
        ++i;
    }
    if (i == lines.size()) {
        // A blank line sets the new group off from the text before it, unless one is already there
        // or the file is empty.
        if (!lines.empty() && !lines.back().empty()) {
            lines.emplace_back();
        }
        lines.push_back(header);
        lines.push_back(entry);
        return;
    }
    // A new key goes after the group's last non-blank line, so blank lines before the next group
    // stay there. With "[A]", "x=1", "", "[B]", lastEntry becomes 1 and the entry is inserted at
    // index 2.
    size_t lastEntry = i;
    for (size_t j = i + 1; j < lines.size() && !IsGroupHeader(lines[j]); ++j) {
        if (IsKeyLine(lines[j], key)) {
            lines[j] = entry;
            return;
        }
        if (!lines[j].empty()) {
            lastEntry = j;
        }
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastEntry + 1), entry);
}

bool WriteAtomically(const std::filesystem::path& file, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // Lies in the same folder as the target, so the rename stays within one file system and
    // readers see either the old file or the new one.
    const std::filesystem::path temporary = file.string() + ".zrv-new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushed before the test so that a write error, such as a full disk, shows up while the
        // old file is still in place. A folder that could not be created also ends here, as the
        // stream did not open.
        out.flush();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace

std::string KdeConfigWithValue(std::string_view content, const std::string& group,
                               const std::string& key, const std::string& value) {
    std::vector<std::string> lines = SplitLines(content);
    PlaceValue(lines, group, key, value);
    return JoinLines(lines);
}

// The file is read the way every outside file is: a pipe or a device in its place is not
// read (it would block or never end), and neither is a file of absurd size.
bool SetKdeConfigValue(const std::filesystem::path& file, const std::string& group,
                       const std::string& key, const std::string& value) {
    const OutsideFileContent current = ReadOutsideFile(file, MaxKdeConfigFileSize);
    // Going on after a failed read would replace the user's whole file with this single entry.
    if (current.Status != OutsideFileStatus::Read &&
        current.Status != OutsideFileStatus::NotFound) {
        DebugLog("pointer: %s is left alone: it cannot be read as a configuration file",
                 file.c_str());
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(current.Bytes.data()),
                                current.Bytes.size());
    return WriteAtomically(file, KdeConfigWithValue(text, group, key, value));
}

std::filesystem::path KdeConfigFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute path counts; a relative or empty value falls back to the folder under HOME.
    if (configHome && configHome[0] == '/') {
        return configHome;
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "") / ".config";
}

} // namespace zrv
