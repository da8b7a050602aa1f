#include "i18n/Translate.h"

#include "common/TextFields.h"

#include <mutex>

namespace zrv {
namespace {

struct ActiveTranslation {
    std::mutex mutex;
    std::shared_ptr<const TranslationTable> table;
};

ActiveTranslation& Active() {
    static ActiveTranslation active;
    return active;
}

std::shared_ptr<const TranslationTable> ActiveTable() {
    std::lock_guard lock(Active().mutex);
    return Active().table;
}

} // namespace

void SetActiveTranslation(std::shared_ptr<const TranslationTable> table) {
    std::lock_guard lock(Active().mutex);
    Active().table = std::move(table);
}

void SetActiveTranslation(const LanguageResource& resource) {
    const TranslationTable* table = resource.CurrentTable();
    SetActiveTranslation(table ? std::make_shared<const TranslationTable>(*table) : nullptr);
}

std::u16string translate(std::u16string_view text) {
    if (text.empty())
        return {};
    if (auto table = ActiveTable()) {
        auto found = table->find(text);
        if (found != table->end() && !found->second.empty())
            return found->second;
    }
    return std::u16string(text);
}

std::string translate(std::string_view text) {
    if (text.empty())
        return {};
    auto table = ActiveTable();
    if (!table)
        return std::string(text);
    return ToUtf8(translate(FromUtf8(text)));
}

} // namespace zrv
