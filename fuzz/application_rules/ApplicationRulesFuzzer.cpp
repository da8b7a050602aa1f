// The stored profiles per application as the settings give them to DecodeRules: any bytes
// are taken whole or refused whole, and what is taken encodes back to the same bytes, with
// every class one that zrvctl would accept and every profile 0..4.
#include "app/ApplicationRules.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<zrv::ApplicationRule> rules{{"kept", 0}};
    const std::vector<zrv::ApplicationRule> before = rules;
    std::string error;
    if (!zrv::DecodeRules(text, rules, error)) {
        if (error.empty() || rules != before)
            std::abort();
        return 0;
    }
    for (const zrv::ApplicationRule& rule : rules) {
        if (!zrv::WindowClassProblem(rule.windowClass).empty() || rule.profileIndex < 0 ||
            rule.profileIndex > 4)
            std::abort();
    }
    // Numbers may be written differently ("02"); the encoded form reads back the same.
    std::vector<zrv::ApplicationRule> again;
    if (!zrv::DecodeRules(zrv::EncodeRules(rules), again, error) || again != rules)
        std::abort();
    return 0;
}
