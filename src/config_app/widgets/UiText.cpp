/*
 * Returns the key text itself; the char overload ends here too.
 */
#include "config_app/widgets/UiText.h"

namespace zrv {

QString TranslateText(const QString& keyText) {
    return keyText;
}

} // namespace zrv
