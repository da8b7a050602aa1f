// The items of a TuiMenuEx: a tree of levels (TuiMenuItemsEx), each holding items
// (TuiMenuItemEx) that may carry a sub-level. Every item gets a numeric ID from its place:
// N on the top level, parent ID x 100 + N below, N being the number of its "Item<N>" name.
#pragma once

#include "config_app/widgets/MenuBox.h"
#include "config_app/widgets/MenuParams.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zrv {

class TuiMenuEx;
class TuiMenuItemsEx;
class TuiMenuBox;
class TuiMenuItemEx;

using TuiMenuItemExEvent =
    std::function<void(TuiMenuItemEx* Sender, void* ABufferPointer, int ASize)>;

class TuiMenuItemEx {
public:
    TuiMenuItemEx(TuiMenuItemsEx* owner, uint32_t itemId);
    ~TuiMenuItemEx();
    TuiMenuItemEx(const TuiMenuItemEx&) = delete;
    TuiMenuItemEx& operator=(const TuiMenuItemEx&) = delete;

    const QString& Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }
    uint32_t ItemID() const { return FItemID; }

    QString Caption;
    QString Hint;
    QString Data;
    QString Description;
    QString ShortDescription;
    int ShortCut = 0;
    QImage Bitmap;
    QImage BitmapOver;
    QImage BitmapDown;
    TuiMenuItemExEvent OnClick;
    bool Enabled = true;
    bool RadioItem = false;
    bool Default = false;
    bool Visible = true;
    bool Checked = false;
    int ImageIndex = -1;
    double ItemHeight = 0; // 0: the level's item height
    bool IsSelected = false;

    TuiMenuItemsEx& SubItems() { return *FSubItems; }
    const TuiMenuItemsEx& SubItems() const { return *FSubItems; }
    bool HasSubItems() const;
    TuiMenuItemsEx* Owner() const { return FOwner; }
    TuiMenuEx* RootMenu() const;

private:
    QString FName;
    TuiMenuItemsEx* FOwner;
    uint32_t FItemID;
    std::unique_ptr<TuiMenuItemsEx> FSubItems;
};

class TuiMenuItemsEx {
public:
    // The top level of `root` (parentItem null) or the sub-level of `parentItem`.
    TuiMenuItemsEx(TuiMenuEx* root, TuiMenuItemEx* parentItem);
    ~TuiMenuItemsEx();
    TuiMenuItemsEx(const TuiMenuItemsEx&) = delete;
    TuiMenuItemsEx& operator=(const TuiMenuItemsEx&) = delete;

    // Inserts an unnamed item: it is named "Item<N>" and numbered by N.
    TuiMenuItemEx& Add(const QString& caption = {});
    // Inserts the way a form loads an item: numbered first, then given its stored name.
    TuiMenuItemEx& Add(const QString& caption, const QString& storedName);
    int Count() const { return static_cast<int>(FItems.size()); }
    TuiMenuItemEx& operator[](int index) { return *FItems.at(static_cast<size_t>(index)); }
    const TuiMenuItemEx& operator[](int index) const {
        return *FItems.at(static_cast<size_t>(index));
    }
    void Delete(int index);
    void Clear();
    // The item of this level or a level below with that ID, or null.
    TuiMenuItemEx* FindItemByID(uint32_t itemId);

    TuiMenuItemEx* ParentItem() const { return FParentItem; }
    TuiMenuEx* RootMenu() const { return FRootMenu; }

    // Sets Checked of item `index` when the index is inside the level.
    void SetItemCheckedState(int index, bool state);
    // Copies the items' state again into an open popup of this level.
    void UpdateMenuState();
    // Widens the open popup to `width` when that is wider than any width seen so far.
    void ItemSetMaxSize(int width);

    int ItemIndex = -1;
    bool ItemAutoSize = true;
    int ItemMaxWidth = 0;
    QFont ItemDefaultFont;
    QBrush ItemDefaultFontFill;
    bool UseParentParameter = true;
    TMenuParams Params;

    // The popup of this level; null before its first show.
    TuiMenuBox* Popup() const { return FPopup.data(); }
    bool IsOpen() const;

private:
    friend class TuiMenuEx;

    uint32_t IdForNumber(int number) const;
    // The lowest number that neither the name nor the ID of an item of this level holds.
    int LowestFreeNumber() const;

    TuiMenuEx* FRootMenu;
    TuiMenuItemEx* FParentItem;
    std::vector<std::unique_ptr<TuiMenuItemEx>> FItems;
    QPointer<TuiMenuBox> FPopup;
};

} // namespace zrv
