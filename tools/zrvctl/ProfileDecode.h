// "zrvctl profile decode" takes exactly one profile record of version 259, read the way an
// import reads a file (a regular file of bounded size, opened without blocking).
#pragma once

#include "common/ProfileRecords.h"
#include "profiles/ProfileFiles.h"

#include <memory>
#include <string>

namespace zrvctl {

// The record held by checked file content; empty with `problem` set when the content is no
// single record.
std::unique_ptr<zrv::TMouseProfileInfo> DecodableProfile(const zrv::ProfileFileContent& content,
                                                         const std::string& path,
                                                         std::string& problem);

} // namespace zrvctl
