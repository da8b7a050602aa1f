// Whole-file reads and crash-safe whole-file writes. A write goes to a temporary file in the
// target's folder, is flushed to disk and renamed over the target, so a crash at any moment
// leaves either the old file or the new one, never a torn mix.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace zrv {

// Throws std::filesystem::filesystem_error when the file cannot be created, written,
// flushed or renamed; the temporary file is removed again in that case.
void WriteFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> bytes);

// The same, unless the target is a regular file that already holds exactly these bytes: then
// nothing is written (no temporary file, no flush, no rename) and the result is false. True
// when the file was written. Saving an unchanged store thus costs a read, not a flush.
bool WriteFileAtomicallyIfChanged(const std::filesystem::path& target,
                                  std::span<const uint8_t> bytes);

// Whether every byte is zero (true for none). A whole-file write leaves such pieces as
// holes; a reader into zeroed memory need not copy them.
bool AllZero(std::span<const uint8_t> bytes);

// The whole content. Throws std::filesystem::filesystem_error when the file cannot be read.
std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& file);

} // namespace zrv
