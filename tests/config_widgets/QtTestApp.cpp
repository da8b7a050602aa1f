/*
 * Creates the single QApplication on first request, deletes it when the GoogleTest run ends, and
 * writes test pictures to a screenshots folder. Fixtures call EnsureApplication before building
 * widgets, and a global test environment does the teardown through the shared pointer.
 */
#include "QtTestApp.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace zrvtest {

namespace {

QApplication* Application = nullptr;

// The application ends with the test run, before the program's exit handlers tear down
// Qt's own globals.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        delete Application;
        Application = nullptr;
    }
};

// The initialiser makes the registration happen before main; GoogleTest takes ownership of the
// environment.
[[maybe_unused]] const auto* const Registered =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace

void EnsureApplication() {
    if (Application != nullptr) {
        return;
    }
    // QApplication keeps references to argc and argv for its whole life, so they are static rather
    // than locals.
    static int argc = 1;
    static char name[] = "test_config_widgets";
    static char* argv[] = {name, nullptr};
    // The platform is chosen in the QApplication constructor, so this has to be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application = new QApplication(argc, argv);
}

void SaveScreenshot(const QImage& image, const QString& name) {
    const QDir folder(QStringLiteral(ZRV_BIN_DIR "/../screenshots"));
    const QString path = folder.absoluteFilePath(name);
    EXPECT_FALSE(image.isNull()) << "nothing was drawn for " << path.toStdString();
    EXPECT_TRUE(folder.mkpath(QStringLiteral("."))) << path.toStdString();
    EXPECT_TRUE(image.save(path)) << "cannot save " << path.toStdString();
}

} // namespace zrvtest
