// zrv-translation-editor [FILE]: edits a language file (default: ui.local in the program
// folder) and writes it back with "Save to language file".
#include "TuiLanguageDesignForm.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        std::puts("usage: zrv-translation-editor [FILE]\n"
                  "Edits the language file FILE (default: ui.local in the program folder).");
        return 0;
    }
    if (argc > 2) {
        std::fputs("usage: zrv-translation-editor [FILE]\n", stderr);
        return 2;
    }
    QApplication application(argc, argv);
    std::filesystem::path file =
        argc == 2 ? std::filesystem::path(argv[1]) : std::filesystem::path();
    zrv::TuiLanguageDesignForm form(nullptr, file);
    form.show();
    return application.exec();
}
