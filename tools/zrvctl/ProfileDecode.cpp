/*
 * Turns file content that has already been read into a profile record, or into a null pointer with
 * a message.
 */
#include "ProfileDecode.h"

#include <cstring>

namespace zrvctl {

std::unique_ptr<zrv::TMouseProfileInfo> DecodableProfile(const zrv::ProfileFileContent& content,
                                                         const std::string& path,
                                                         std::string& problem) {
    if (content.Problem != zrv::ProfileFileProblem::None) {
        problem = zrv::DescribeProfileFileProblem(content, path);
        return nullptr;
    }
    // Only an exact match may pass, because the copy below takes its length from the content: a
    // longer one would write past the record.
    if (content.Bytes.size() != sizeof(zrv::TMouseProfileInfo)) {
        problem = "'" + path + "' is not a profile file: " + std::to_string(content.Bytes.size()) +
                  " bytes, a profile has " + std::to_string(sizeof(zrv::TMouseProfileInfo));
        return nullptr;
    }
    auto profile = std::make_unique<zrv::TMouseProfileInfo>();
    std::memcpy(static_cast<void*>(profile.get()), content.Bytes.data(), content.Bytes.size());
    return profile;
}

} // namespace zrvctl
