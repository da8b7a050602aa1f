// TuiMenuEx: a multi-level popup menu. Items are numbered by position (see MenuItems.h);
// choosing an item reports its name and ID to OnItemsClick (or to the item's own OnClick).
// The ID of the current choice, stored by ShowMainMenu, is shared by every menu of the
// program and decides which row each level shows selected.
#pragma once

#include "config_app/widgets/MenuItems.h"
#include "config_app/widgets/MenuParams.h"
#include "config_app/widgets/MenuPlacement.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zrv {

class TuiFunctionManager;
class TuiMenuBox;

using TuiMenuItemsExEvent =
    std::function<void(TuiMenuItemEx* Sender, const QString& AMenuItemName, uint32_t AMenuItemID,
                       void* ABufferPointer, int ASize)>;
using TuiMenuCloseEvent = std::function<void(TuiMenuItemsEx* level)>;

class TuiMenuEx : public QObject {
    Q_OBJECT
public:
    explicit TuiMenuEx(const QString& objectName, QObject* parent = nullptr);
    ~TuiMenuEx() override;

    TuiMenuItemsEx& Items() { return *FItems; }
    TMenuParams& Parameters() { return FParams; }
    const TMenuParams& Parameters() const { return FParams; }
    bool UseCustomMenuParams = false;
    TuiFunctionManager* FunctionManager = nullptr;
    int FunctionItemIndex = -1;
    TuiMenuItemsExEvent OnItemsClick;
    TuiMenuCloseEvent OnMenuClose;

    // Opens the top level anchored to `target`. The forms with an ID store it as the shared
    // current choice first; the plain form shows with the value stored last.
    void ShowMainMenu(QWidget* target, TPopupPlacement placement);
    void ShowMainMenu(int64_t selectedMenuID, QWidget* target, TPopupPlacement placement);
    // `placementRectangle` is in the target's coordinates.
    void ShowMainMenu(int64_t selectedMenuID, QWidget* target, TPopupPlacement placement,
                      const QRect& placementRectangle);

    bool IsMenuOpen() const;
    uint32_t SelectionID() const { return FSelectionID; }
    static int64_t SelectedMenuID();

    // Sets the item font family of the menu and of every level with its own parameters
    // (the font follows the language).
    void SetItemFontFamily(const QString& family);

    // Closes every open level of the menu.
    void CloseAll();

    // Used by the level popups.
    void OpenSubLevel(TuiMenuBox& from, int row);
    void CloseLevelsBelow(const TuiMenuItemsEx& level);
    void ChooseItem(TuiMenuBox& from, int row, bool pressedOnSameItem);
    void LevelClosed(TuiMenuItemsEx& level);
    TuiMenuBox* OpenBoxAt(const QPoint& globalPosition) const;
    // The parameters that apply to a level: the menu's own for levels that use the parent
    // parameters, else the level's.
    const TMenuParams& ParamsInForce(const TuiMenuItemsEx& level) const;
    QFont TextFont(const TuiMenuItemsEx& level) const;

private:
    void ShowLevel(TuiMenuItemsEx& level, QWidget* target, const QRect& targetOnScreen,
                   const QRect& targetWindowOnScreen, TPopupPlacement placement,
                   const std::optional<QRect>& placementRectangle);
    int LevelItemHeight(const TuiMenuItemsEx& level) const;
    int LevelHeight(const TuiMenuItemsEx& level, int rowsHeight, int screenHeight) const;
    int LevelWidth(const TuiMenuItemsEx& level) const;
    void ReportChoice(uint32_t itemId);
    int DepthOf(const TuiMenuItemsEx& level) const;

    std::unique_ptr<TuiMenuItemsEx> FItems;
    TMenuParams FParams;
    uint32_t FSelectionID = 0;
    std::vector<QPointer<TuiMenuBox>> FOpenBoxes; // top level first
};

} // namespace zrv
