/*
 * Fills a menu with 17 top-level items and, below them, the rows the function table holds for
 * each. Captions come from a short list of group names or from the table, and a row's place comes
 * from the arithmetic of its ID. The items' IDs are not set here: each is read back from the new
 * sub-item and compared with the table, and a difference is only logged.
 */
#include "config_app/widgets/AssignmentMenu.h"

#include "common/DebugLog.h"
#include "common/FunctionTable.h"
#include "config_app/widgets/MenuEx.h"

#include <algorithm>
#include <vector>

namespace zrv {

namespace {

constexpr int TopLevelCount = 17;

// Captions of the top-level items that open a sub-level and have no row of their own.
const char* GroupCaption(int menuId) {
    switch (menuId) {
    case 8:
        return "BASIC";
    case 9:
        return "ADVANCED";
    case 10:
        return "MEDIA";
    default:
        return nullptr;
    }
}

QString CaptionOfMenuID(int menuId) {
    if (const char* group = GroupCaption(menuId)) {
        return QString::fromLatin1(group);
    }
    for (const TFunctionTableRow& row : FunctionTable()) {
        if (row.MenuID == menuId) {
            return QString::fromUtf8(row.MenuEntry);
        }
    }
    // An ID without a row gives an empty caption; the item is still added, so those after it keep
    // their places.
    return {};
}

// The rows below a top-level item, in the order of their IDs.
std::vector<TFunctionTableRow> SubRowsOf(int parentId) {
    std::vector<TFunctionTableRow> rows;
    for (const TFunctionTableRow& row : FunctionTable()) {
        // The hundreds name the parent: 803 / 100 is 8, so that row goes below item 8. The first
        // test keeps 100 itself from counting as a child of item 1.
        if (row.MenuID > 100 && row.MenuID / 100 == parentId) {
            rows.push_back(row);
        }
    }
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.MenuID < b.MenuID; });
    return rows;
}

} // namespace

void FillAssignmentMenu(TuiMenuEx& menu) {
    menu.UseCustomMenuParams = true;
    menu.Parameters() = AssignmentMenuParams();
    TuiMenuItemsEx& top = menu.Items();
    top.Clear();
    for (int id = 1; id <= TopLevelCount; ++id) {
        TuiMenuItemEx& item = top.Add(CaptionOfMenuID(id));
        if (id == AssignmentMacroMenuID) {
            item.SubItems().Add(QStringLiteral("MACRO MANAGER"));
            continue;
        }
        for (const TFunctionTableRow& row : SubRowsOf(id)) {
            TuiMenuItemEx& sub = item.SubItems().Add(QString::fromUtf8(row.MenuEntry));
            if (sub.ItemID() != static_cast<uint32_t>(row.MenuID)) {
                DebugLog("function menu item %s got ID %u instead of %d", row.MenuEntry,
                         sub.ItemID(), row.MenuID);
            }
        }
    }
}

} // namespace zrv
