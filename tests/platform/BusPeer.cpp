// The other program in the message bus tests: listens under a class name, prints every
// message it handles ("<message> <wParam> <lParam>") and answers with wParam + lParam + 1.
//   --class NAME --folder DIR     where to listen
//   --nested-to NAME              on MSG_CFG_SELECT_PROFILE, first send MSG_MON_RELOAD_PROFILES
//                                 (1, wParam) to NAME and print "nested <result>"
//   --slow-first MS               take MS milliseconds over the first message
// It prints "ready" once it listens and ends on MSG_CFG_TERMINATE.
#include "common/Messages.h"
#include "platform/MessageBus.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

struct Options {
    std::string className;
    std::string folder;
    std::string nestedTo;
    int slowFirstMs = 0;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--class")
            options.className = value;
        else if (name == "--folder")
            options.folder = value;
        else if (name == "--nested-to")
            options.nestedTo = value;
        else if (name == "--slow-first")
            options.slowFirstMs = std::atoi(value);
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options = ParseOptions(argc, argv);
    zrv::MessageBus bus(options.className, options.folder);
    bool first = true;
    bus.setHandler([&](uint32_t message, int64_t wParam, int64_t lParam) -> int64_t {
        if (first && options.slowFirstMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(options.slowFirstMs));
        first = false;
        std::printf("%u %lld %lld\n", message, static_cast<long long>(wParam),
                    static_cast<long long>(lParam));
        if (message == zrv::MSG_CFG_SELECT_PROFILE && !options.nestedTo.empty()) {
            const auto result = bus.send(options.nestedTo, zrv::MSG_MON_RELOAD_PROFILES, 1, wParam);
            std::printf("nested %lld\n", result ? static_cast<long long>(*result) : -1LL);
        }
        if (message == zrv::MSG_CFG_TERMINATE)
            QCoreApplication::quit();
        std::fflush(stdout);
        return wParam + lParam + 1;
    });
    if (!bus.listen())
        return 2;
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
