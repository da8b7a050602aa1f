#include "platform/KdeConfigFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace zrv {

namespace {

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool IsGroupHeader(const std::string& line) {
    return !line.empty() && line.front() == '[';
}

// "Key=..." and "Key =..." name the key; "Key[$e]=" and localised forms are other keys.
bool IsKeyLine(const std::string& line, const std::string& key) {
    if (line.compare(0, key.size(), key) != 0) {
        return false;
    }
    const size_t rest = line.find_first_not_of(" \t", key.size());
    return rest != std::string::npos && line[rest] == '=';
}

void PlaceValue(std::vector<std::string>& lines, const std::string& group, const std::string& key,
                const std::string& value) {
    const std::string header = "[" + group + "]";
    const std::string entry = key + "=" + value;
    size_t i = 0;
    while (i < lines.size() && lines[i] != header) {
        ++i;
    }
    if (i == lines.size()) {
        if (!lines.empty() && !lines.back().empty()) {
            lines.emplace_back();
        }
        lines.push_back(header);
        lines.push_back(entry);
        return;
    }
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

bool WriteAtomically(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::filesystem::path temporary = file.string() + ".zrv-new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const auto& line : lines) {
            out << line << '\n';
        }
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

bool SetKdeConfigValue(const std::filesystem::path& file, const std::string& group,
                       const std::string& key, const std::string& value) {
    std::vector<std::string> lines = ReadLines(file);
    PlaceValue(lines, group, key, value);
    return WriteAtomically(file, lines);
}

std::filesystem::path KdeConfigFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome && configHome[0] == '/') {
        return configHome;
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "") / ".config";
}

} // namespace zrv
