#include "config_app/widgets/MenuEx.h"

#include "config_app/widgets/FunctionManager.h"
#include "config_app/widgets/MenuBox.h"
#include "i18n/qt/QtTranslate.h"

#include <QCursor>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace zrv {

namespace {

// The current choice shown selected, shared by every menu of the program.
int64_t SharedSelectedMenuID = 0;

constexpr int DefaultItemHeight = 40;
constexpr int MinimumCustomItemHeight = 20;
constexpr int CaptionAllowance = 100; // room for the check mark, padding and arrow

QRect ScreenRectOf(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

void ClearItemIndexes(TuiMenuItemsEx& level, const TuiMenuItemsEx* keep) {
    if (&level != keep) {
        level.ItemIndex = -1;
    }
    for (int i = 0; i < level.Count(); ++i) {
        ClearItemIndexes(level[i].SubItems(), keep);
    }
}

void SetFontFamilies(TuiMenuItemsEx& level, const QString& family) {
    level.Params.ItemFont.setFamily(family);
    level.ItemDefaultFont.setFamily(family);
    for (int i = 0; i < level.Count(); ++i) {
        SetFontFamilies(level[i].SubItems(), family);
    }
}

} // namespace

TuiMenuEx::TuiMenuEx(const QString& objectName, QObject* parent)
    : QObject(parent), FItems(std::make_unique<TuiMenuItemsEx>(this, nullptr)) {
    setObjectName(objectName);
    SharedSelectedMenuID = 0;
}

TuiMenuEx::~TuiMenuEx() {
    OnMenuClose = nullptr;
    FOpenBoxes.clear();
    FItems.reset();
}

int64_t TuiMenuEx::SelectedMenuID() {
    return SharedSelectedMenuID;
}

void TuiMenuEx::ShowMainMenu(QWidget* target, TPopupPlacement placement) {
    if (target == nullptr) {
        return;
    }
    ShowLevel(*FItems, target, ScreenRectOf(target), target->window()->frameGeometry(), placement,
              std::nullopt);
}

void TuiMenuEx::ShowMainMenu(int64_t selectedMenuID, QWidget* target, TPopupPlacement placement) {
    SharedSelectedMenuID = selectedMenuID;
    ShowMainMenu(target, placement);
}

void TuiMenuEx::ShowMainMenu(int64_t selectedMenuID, QWidget* target, TPopupPlacement placement,
                             const QRect& placementRectangle) {
    SharedSelectedMenuID = selectedMenuID;
    if (target == nullptr) {
        return;
    }
    const QRect onScreen(target->mapToGlobal(placementRectangle.topLeft()),
                         placementRectangle.size());
    ShowLevel(*FItems, target, ScreenRectOf(target), target->window()->frameGeometry(), placement,
              onScreen);
}

bool TuiMenuEx::IsMenuOpen() const {
    return std::any_of(FOpenBoxes.begin(), FOpenBoxes.end(),
                       [](const QPointer<TuiMenuBox>& box) { return box && box->isVisible(); });
}

const TMenuParams& TuiMenuEx::ParamsInForce(const TuiMenuItemsEx& level) const {
    return level.UseParentParameter ? FParams : level.Params;
}

QFont TuiMenuEx::TextFont(const TuiMenuItemsEx& level) const {
    return UseCustomMenuParams ? ParamsInForce(level).ItemFont : level.ItemDefaultFont;
}

void TuiMenuEx::SetItemFontFamily(const QString& family) {
    FParams.ItemFont.setFamily(family);
    SetFontFamilies(*FItems, family);
}

int TuiMenuEx::LevelItemHeight(const TuiMenuItemsEx& level) const {
    if (!UseCustomMenuParams) {
        return DefaultItemHeight;
    }
    if (level.UseParentParameter) {
        return std::max(static_cast<int>(FParams.ItemHeight), MinimumCustomItemHeight);
    }
    return static_cast<int>(level.Params.ItemHeight);
}

int TuiMenuEx::LevelHeight(const TuiMenuItemsEx& level, int rowsHeight, int screenHeight) const {
    const QMargins& rootMargins = FParams.BGMargins;
    int height = rowsHeight;
    if (level.UseParentParameter) {
        if (UseCustomMenuParams) {
            height += rootMargins.top() + rootMargins.bottom();
        }
    } else {
        height += 5 + rootMargins.top() + rootMargins.bottom();
    }
    height = std::min(height, screenHeight);
    const double custom = ParamsInForce(level).CustomHeight;
    return custom != 0 ? static_cast<int>(custom) : height;
}

int TuiMenuEx::LevelWidth(const TuiMenuItemsEx& level) const {
    // The item with the longest caption (in characters, the first on ties) sets the width.
    QString longest;
    for (int i = 0; i < level.Count(); ++i) {
        const QString text = translateQ(level[i].Caption);
        if (text.size() > longest.size()) {
            longest = text;
        }
    }
    const int textWidth = QFontMetrics(TextFont(level)).horizontalAdvance(longest);
    const TMenuParams& params = ParamsInForce(level);
    int width = 0;
    if (level.UseParentParameter) {
        width = textWidth + CaptionAllowance;
        if (UseCustomMenuParams) {
            width += FParams.BGMargins.left() + FParams.BGMargins.right();
        }
    } else {
        const int base =
            params.ItemAutoSize ? textWidth + CaptionAllowance : static_cast<int>(params.ItemWidth);
        width = base + params.BGMargins.left() + params.BGMargins.right();
    }
    return params.CustomWidth != 0 ? static_cast<int>(params.CustomWidth) : width;
}

void TuiMenuEx::ShowLevel(TuiMenuItemsEx& level, QWidget* target, const QRect& targetOnScreen,
                          const QRect& targetWindowOnScreen, TPopupPlacement placement,
                          const std::optional<QRect>& placementRectangle) {
    const bool wasOpen = level.IsOpen();
    if (!level.FPopup) {
        level.FPopup = new TuiMenuBox(level, target->window());
    }
    TuiMenuBox* box = level.FPopup.data();
    box->Rebuild();
    const int rowsHeight = box->LayoutRows(LevelItemHeight(level));
    box->setCursor(ParamsInForce(level).ItemCursor);

    const QScreen* screen = target->screen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
    const int height = LevelHeight(level, rowsHeight, screenRect.height());
    int width = box->width();
    if (!wasOpen) {
        width = LevelWidth(level);
        level.ItemMaxWidth = std::max(level.ItemMaxWidth, width);
    }
    box->resize(width, height);

    TPopupPlacementInput input;
    input.Placement = placement;
    input.Target = targetOnScreen;
    input.TargetWindow = targetWindowOnScreen;
    input.PopupSize = box->size();
    input.Screen = screenRect;
    input.Mouse = QCursor::pos();
    input.PlacementRectangle = placementRectangle;
    box->move(PlacePopup(input));
    if (!wasOpen) {
        FOpenBoxes.emplace_back(box);
    }
    box->show();
    box->raise();
}

void TuiMenuEx::OpenSubLevel(TuiMenuBox& from, int row) {
    const auto& rows = from.Rows();
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        return;
    }
    TuiMenuItemEx& item = from.Level()[rows[static_cast<size_t>(row)].Index];
    const QRect rowRect = from.RowRect(row);
    const QRect rowOnScreen(from.mapToGlobal(rowRect.topLeft()), rowRect.size());
    ShowLevel(item.SubItems(), &from, rowOnScreen, from.frameGeometry(), TPopupPlacement::Right,
              std::nullopt);
}

int TuiMenuEx::DepthOf(const TuiMenuItemsEx& level) const {
    for (size_t i = 0; i < FOpenBoxes.size(); ++i) {
        if (FOpenBoxes[i] && &FOpenBoxes[i]->Level() == &level) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TuiMenuEx::CloseLevelsBelow(const TuiMenuItemsEx& level) {
    const int depth = DepthOf(level);
    if (depth < 0) {
        return;
    }
    // Deepest first; closing removes a level from the open list, so work on a copy.
    const auto open = FOpenBoxes;
    for (auto i = static_cast<int>(open.size()) - 1; i > depth; --i) {
        if (open[static_cast<size_t>(i)]) {
            open[static_cast<size_t>(i)]->close();
        }
    }
}

void TuiMenuEx::CloseAll() {
    const auto open = FOpenBoxes;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (*it) {
            (*it)->close();
        }
    }
    FOpenBoxes.clear();
}

void TuiMenuEx::LevelClosed(TuiMenuItemsEx& level) {
    const int depth = DepthOf(level);
    if (depth >= 0) {
        FOpenBoxes.erase(FOpenBoxes.begin() + depth);
    }
    if (OnMenuClose) {
        OnMenuClose(&level);
    }
}

TuiMenuBox* TuiMenuEx::OpenBoxAt(const QPoint& globalPosition) const {
    for (auto it = FOpenBoxes.rbegin(); it != FOpenBoxes.rend(); ++it) {
        if (*it && (*it)->isVisible() && (*it)->frameGeometry().contains(globalPosition)) {
            return it->data();
        }
    }
    return nullptr;
}

void TuiMenuEx::ChooseItem(TuiMenuBox& from, int row, bool pressedOnSameItem) {
    const TuiMenuBoxItem chosen = from.Rows().at(static_cast<size_t>(row));
    TuiMenuItemsEx& level = from.Level();
    ClearItemIndexes(*FItems, &level);
    level.ItemIndex = chosen.Index;
    CloseAll();
    if (!pressedOnSameItem) {
        return;
    }
    FSelectionID = chosen.ItemID;
    // Reported from the event loop, after the popups are gone and the window has been
    // repainted, so a handler may open a dialog at once.
    const uint32_t itemId = chosen.ItemID;
    QMetaObject::invokeMethod(
        this, [this, itemId] { ReportChoice(itemId); }, Qt::QueuedConnection);
}

void TuiMenuEx::ReportChoice(uint32_t itemId) {
    TuiMenuItemEx* item = FItems->FindItemByID(itemId);
    if (item == nullptr) {
        return; // the items were rebuilt meanwhile
    }
    void* buffer = nullptr;
    int size = 0;
    if (FunctionManager != nullptr && FunctionItemIndex >= 0 &&
        FunctionItemIndex < FunctionManager->Items().Count()) {
        TuiFunctionItem& function = FunctionManager->Items()[FunctionItemIndex];
        buffer = function.BufferPointer();
        size = static_cast<int>(function.GetBufferSize());
    }
    if (item->OnClick) {
        item->OnClick(item, buffer, size);
    } else if (OnItemsClick) {
        OnItemsClick(item, item->Name(), itemId, buffer, size);
    }
}

} // namespace zrv
