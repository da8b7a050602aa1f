#include "i18n/qt/QtTranslate.h"

#include "i18n/Translate.h"

namespace zrv {

QString translateQ(const QString& text) {
    std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()),
                             static_cast<size_t>(text.size()));
    std::u16string result = translate(view);
    return QString::fromUtf16(result.data(), static_cast<qsizetype>(result.size()));
}

} // namespace zrv
