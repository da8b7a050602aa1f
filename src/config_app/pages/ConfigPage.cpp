/*
 * Gives each page its form name as the Qt object name.
 */
#include "config_app/pages/ConfigPage.h"

namespace zrv {

ConfigPage::ConfigPage(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
}

} // namespace zrv
