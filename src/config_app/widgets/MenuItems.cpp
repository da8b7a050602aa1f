#include "config_app/widgets/MenuItems.h"

#include "config_app/skin/SkinPalette.h"
#include "config_app/widgets/MenuBox.h"

namespace zrv {

namespace {
const QString ItemNamePrefix = QStringLiteral("Item");

QFont DefaultItemFont() {
    QFont font(QStringLiteral("楷体_GB2312"));
    font.setPixelSize(18);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

// The number of a name given out by Add ("Item7", in any letter case), or 0 for another name.
int NumberInItemName(QStringView name) {
    if (!name.startsWith(ItemNamePrefix, Qt::CaseInsensitive))
        return 0;
    const QStringView digits = name.sliced(ItemNamePrefix.size());
    // QString::number writes neither a sign nor a leading zero.
    if (digits.isEmpty() || digits.size() > 9 || digits.front() == u'0')
        return 0;
    int number = 0;
    for (const QChar digit : digits) {
        if (digit < u'0' || digit > u'9')
            return 0;
        number = number * 10 + (digit.unicode() - u'0');
    }
    return number;
}
} // namespace

TuiMenuItemEx::TuiMenuItemEx(TuiMenuItemsEx* owner, uint32_t itemId)
    : FOwner(owner), FItemID(itemId),
      FSubItems(std::make_unique<TuiMenuItemsEx>(owner->RootMenu(), this)) {}

TuiMenuItemEx::~TuiMenuItemEx() = default;

bool TuiMenuItemEx::HasSubItems() const {
    return FSubItems->Count() > 0;
}

TuiMenuEx* TuiMenuItemEx::RootMenu() const {
    return FOwner->RootMenu();
}

TuiMenuItemsEx::TuiMenuItemsEx(TuiMenuEx* root, TuiMenuItemEx* parentItem)
    : ItemDefaultFont(DefaultItemFont()),
      // The built-in menu look is dark, so the default text is light.
      ItemDefaultFontFill(QColor::fromRgba(skin::Text)), FRootMenu(root), FParentItem(parentItem) {}

TuiMenuItemsEx::~TuiMenuItemsEx() {
    delete FPopup.data();
}

uint32_t TuiMenuItemsEx::IdForNumber(int number) const {
    const auto n = static_cast<uint32_t>(number);
    return FParentItem ? FParentItem->ItemID() * 100 + n : n;
}

int TuiMenuItemsEx::LowestFreeNumber() const {
    // n items take at most 2n numbers (a name and an ID each), so one of the first 2n + 1
    // is free. One pass marks them: the assignment menu adds dozens of items at start.
    std::vector<bool> taken(2 * FItems.size() + 2, false);
    const auto mark = [&taken](int64_t number) {
        if (number > 0 && number < static_cast<int64_t>(taken.size()))
            taken[static_cast<size_t>(number)] = true;
    };
    const int64_t firstId = IdForNumber(0);
    for (const auto& item : FItems) {
        // A renamed item still holds its ID, so its number is not given out twice.
        mark(static_cast<int64_t>(item->ItemID()) - firstId);
        mark(NumberInItemName(item->Name()));
    }
    int number = 1;
    while (taken[static_cast<size_t>(number)])
        ++number;
    return number;
}

TuiMenuItemEx& TuiMenuItemsEx::Add(const QString& caption) {
    const int number = LowestFreeNumber();
    auto item = std::make_unique<TuiMenuItemEx>(this, IdForNumber(number));
    item->SetName(ItemNamePrefix + QString::number(number));
    item->Caption = caption;
    FItems.push_back(std::move(item));
    return *FItems.back();
}

TuiMenuItemEx& TuiMenuItemsEx::Add(const QString& caption, const QString& storedName) {
    TuiMenuItemEx& item = Add(caption);
    if (!storedName.isEmpty()) {
        item.SetName(storedName);
    }
    return item;
}

void TuiMenuItemsEx::Delete(int index) {
    if (index >= 0 && index < Count()) {
        FItems.erase(FItems.begin() + index);
        if (FPopup) {
            FPopup->Rebuild();
        }
    }
}

void TuiMenuItemsEx::Clear() {
    FItems.clear();
    ItemIndex = -1;
    if (FPopup) {
        FPopup->Rebuild();
    }
}

TuiMenuItemEx* TuiMenuItemsEx::FindItemByID(uint32_t itemId) {
    for (const auto& item : FItems) {
        if (item->ItemID() == itemId) {
            return item.get();
        }
        if (TuiMenuItemEx* below = item->SubItems().FindItemByID(itemId)) {
            return below;
        }
    }
    return nullptr;
}

void TuiMenuItemsEx::SetItemCheckedState(int index, bool state) {
    if (index >= 0 && index < Count()) {
        FItems[static_cast<size_t>(index)]->Checked = state;
    }
}

void TuiMenuItemsEx::UpdateMenuState() {
    if (IsOpen()) {
        FPopup->Rebuild();
    }
}

void TuiMenuItemsEx::ItemSetMaxSize(int width) {
    if (width > ItemMaxWidth) {
        ItemMaxWidth = width;
        if (IsOpen()) {
            FPopup->resize(width, FPopup->height());
        }
    }
}

bool TuiMenuItemsEx::IsOpen() const {
    return FPopup && FPopup->isVisible();
}

} // namespace zrv
