// Reading and writing the macro database file: exactly one TuiMacroSetDb image, no header.
#pragma once

#include "common/MacroRecords.h"

#include <memory>
#include <string>

namespace zrv {

enum class MacroDatabaseReadResult {
    Loaded,   // the first sizeof(TuiMacroSetDb) bytes are in the image
    TooShort, // the file holds fewer bytes; the image holds them and is not to be used
    Missing,  // no file at the path; the image is left as it was
};

// Reads the image from `path` into a new `image`. Bytes past the image are ignored.
// `bytesFound` (when given) receives how many bytes a short file holds. Throws
// MacroDatabaseError when the file exists but cannot be read, or is no regular file.
MacroDatabaseReadResult ReadMacroDatabaseImage(const std::string& path,
                                               std::unique_ptr<TuiMacroSetDb>& image,
                                               size_t* bytesFound = nullptr);

// Replaces the file at `path` with the image. The bytes go to a temporary file in the same
// folder, are flushed to disk and renamed over the target, so a crash leaves either the old
// or the new file. Throws MacroDatabaseError when that fails; the old file is then intact.
void WriteMacroDatabaseImage(const std::string& path, const TuiMacroSetDb& image);

} // namespace zrv
