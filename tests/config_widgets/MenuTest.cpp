#include "QtTestApp.h"

#include "common/FunctionTable.h"
#include "config_app/widgets/AssignmentMenu.h"
#include "config_app/widgets/FunctionManager.h"
#include "config_app/widgets/MenuBox.h"
#include "config_app/widgets/MenuEx.h"
#include "config_app/widgets/SkinButton.h"
#include "i18n/Translate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

using namespace zrv;

namespace {

void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& local) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
    QMouseEvent event(type, QPointF(local), widget->mapToGlobal(QPointF(local)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void SendKey(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &event);
}

int RowOfID(const TuiMenuBox* box, uint32_t id) {
    const auto& rows = box->Rows();
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].ItemID == id) {
            return static_cast<int>(r);
        }
    }
    return -1;
}

QPoint RowCentre(const TuiMenuBox* box, uint32_t id) {
    return box->RowRect(RowOfID(box, id)).center();
}

struct Choice {
    QString name;
    uint32_t id = 0;
    void* buffer = nullptr;
    int size = -1;
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        zrvtest::EnsureApplication();
        window = std::make_unique<QWidget>();
        window->setGeometry(60, 60, 420, 300);
        target = new TSkinPictureButton(QStringLiteral("BtnSet1"), QStringLiteral("Default"),
                                        window.get());
        target->setGeometry(20, 20, 150, 26);
        window->show();
        menu = std::make_unique<TuiMenuEx>(QStringLiteral("UIMENUEX1"));
        menu->OnItemsClick = [this](TuiMenuItemEx*, const QString& name, uint32_t id, void* buffer,
                                    int size) {
            choices.push_back({name, id, buffer, size});
        };
    }
    void TearDown() override {
        menu.reset();
        window.reset();
    }

    TuiMenuBox* TopBox() { return menu->Items().Popup(); }
    TuiMenuBox* SubBox(uint32_t parentId) {
        return menu->Items().FindItemByID(parentId)->SubItems().Popup();
    }
    // Presses and releases the mouse on the row of `id` in `box`, then lets the report run.
    void Click(TuiMenuBox* box, uint32_t id) {
        SendMouse(box, QEvent::MouseButtonPress, RowCentre(box, id));
        SendMouse(box, QEvent::MouseButtonRelease, RowCentre(box, id));
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    TSkinPictureButton* target = nullptr;
    std::unique_ptr<TuiMenuEx> menu;
    std::vector<Choice> choices;
};

} // namespace

TEST_F(MenuTest, ItemIDsFollowPositionsOnEveryLevel) {
    TuiMenuItemsEx& top = menu->Items();
    for (int i = 0; i < 13; ++i) {
        top.Add(QStringLiteral("entry"));
    }
    TuiMenuItemEx& thirteenth = top[12];
    thirteenth.SubItems().Add();
    thirteenth.SubItems().Add();
    TuiMenuItemEx& third = thirteenth.SubItems().Add();
    EXPECT_EQ(top[4].ItemID(), 5u);
    EXPECT_EQ(top[4].Name(), QStringLiteral("Item5"));
    EXPECT_EQ(third.ItemID(), 1303u);
    EXPECT_EQ(third.Name(), QStringLiteral("Item3"));
    EXPECT_EQ(third.SubItems().Add().ItemID(), 130301u);
}

TEST_F(MenuTest, NumberingSkipsNamesTakenInAnyCase) {
    TuiMenuItemsEx& top = menu->Items();
    top.Add(QStringLiteral("only"), QStringLiteral("item1"));
    TuiMenuItemEx& added = top.Add();
    EXPECT_EQ(added.Name(), QStringLiteral("Item2"));
    EXPECT_EQ(added.ItemID(), 2u);
}

TEST_F(MenuTest, OnlyANameAsAddWritesItTakesANumber) {
    TuiMenuItemsEx& top = menu->Items();
    top.Add(QStringLiteral("zero-padded"), QStringLiteral("Item04")); // number 1, not 4
    top.Add(QStringLiteral("other case"), QStringLiteral("iTeM3"));   // number 2, and 3
    TuiMenuItemEx& added = top.Add();
    EXPECT_EQ(added.Name(), QStringLiteral("Item4"));
    EXPECT_EQ(added.ItemID(), 4u);
}

TEST_F(MenuTest, ItemsFromAFormKeepDistinctIDsAfterTakingTheirStoredNames) {
    TuiMenuItemsEx& top = menu->Items();
    top.Add(QStringLiteral("CLICK"), QStringLiteral("MenuClick"));
    top.Add(QStringLiteral("RIGHT CLICK"), QStringLiteral("MenuRight"));
    EXPECT_EQ(top[0].ItemID(), 1u);
    EXPECT_EQ(top[1].ItemID(), 2u);
    EXPECT_EQ(top[1].Name(), QStringLiteral("MenuRight"));
}

TEST_F(MenuTest, ClearingALevelNumbersFromOneAgain) {
    TuiMenuItemEx& macro = menu->Items().Add(QStringLiteral("MACRO"));
    for (int i = 0; i < 11; ++i) {
        menu->Items().Add();
    }
    TuiMenuItemsEx& macros = menu->Items()[0].SubItems();
    macros.Add(QStringLiteral("MACRO MANAGER"));
    macros.Add(QStringLiteral("MACRO #1 <a>"));
    macros.Clear();
    EXPECT_EQ(macros.Add(QStringLiteral("MACRO MANAGER")).ItemID(), macro.ItemID() * 100 + 1);
}

TEST_F(MenuTest, CaptionsAreShownTranslated) {
    SetActiveTranslation(
        std::make_shared<const TranslationTable>(TranslationTable{{u"CLICK", u"\u70b9\u51fb"}}));
    FillAssignmentMenu(*menu);
    menu->ShowMainMenu(0, target, TPopupPlacement::Bottom);
    SetActiveTranslation(std::shared_ptr<const TranslationTable>());
    EXPECT_EQ(TopBox()->Rows()[0].Text, QString::fromUtf16(u"\u70b9\u51fb"));
    EXPECT_EQ(TopBox()->Rows()[1].Text, QStringLiteral("RIGHT CLICK"));
    EXPECT_EQ(menu->Items()[0].Caption, QStringLiteral("CLICK"));
}

TEST_F(MenuTest, SetItemCheckedStateIgnoresIndexesOutsideTheLevel) {
    menu->Items().Add();
    menu->Items().SetItemCheckedState(0, true);
    menu->Items().SetItemCheckedState(1, true);
    menu->Items().SetItemCheckedState(-1, true);
    EXPECT_TRUE(menu->Items()[0].Checked);
}

TEST_F(MenuTest, AssignmentMenuCarriesEveryFunctionOfTheTable) {
    FillAssignmentMenu(*menu);
    TuiMenuItemsEx& top = menu->Items();
    ASSERT_EQ(top.Count(), 17);
    EXPECT_EQ(top[7].Caption, QStringLiteral("BASIC"));
    EXPECT_EQ(top[8].Caption, QStringLiteral("ADVANCED"));
    EXPECT_EQ(top[9].Caption, QStringLiteral("MEDIA"));
    EXPECT_EQ(top[16].Caption, QStringLiteral("DISABLE"));
    for (const TFunctionTableRow& row : FunctionTable()) {
        const TuiMenuItemEx* item = top.FindItemByID(static_cast<uint32_t>(row.MenuID));
        ASSERT_NE(item, nullptr) << row.MenuID;
        EXPECT_EQ(item->Caption, QString::fromUtf8(row.MenuEntry)) << row.MenuID;
    }
    EXPECT_EQ(top.FindItemByID(1009)->Caption, QStringLiteral("MUTE(MICROPHONE)"));
    EXPECT_EQ(top.FindItemByID(1101)->Caption, QStringLiteral("MACRO MANAGER"));
    EXPECT_EQ(top[9].SubItems().Count(), 9);
}

TEST_F(MenuTest, SelectedIDIsSharedAndResetByANewMenu) {
    FillAssignmentMenu(*menu);
    menu->ShowMainMenu(1005, target, TPopupPlacement::Bottom);
    EXPECT_EQ(TuiMenuEx::SelectedMenuID(), 1005);
    // The top level has no item 1005 and no index of its own: nothing selected.
    EXPECT_EQ(TopBox()->SelectedRow(), -1);
    SendMouse(TopBox(), QEvent::MouseMove, RowCentre(TopBox(), 10));
    ASSERT_NE(SubBox(10), nullptr);
    ASSERT_TRUE(SubBox(10)->isVisible());
    EXPECT_EQ(SubBox(10)->SelectedRow(), 4);
    menu->CloseAll();

    // The plain overload shows with the value stored last, whichever menu stored it.
    TuiMenuEx other(QStringLiteral("other"));
    EXPECT_EQ(TuiMenuEx::SelectedMenuID(), 0);
    TuiMenuEx third(QStringLiteral("third"));
    third.ShowMainMenu(3, target, TPopupPlacement::Bottom);
    third.CloseAll();
    menu->ShowMainMenu(target, TPopupPlacement::Bottom);
    EXPECT_EQ(TopBox()->SelectedRow(), RowOfID(TopBox(), 3));
}

TEST_F(MenuTest, AParentItemIsNeverShownAsTheChoice) {
    FillAssignmentMenu(*menu);
    menu->ShowMainMenu(10, target, TPopupPlacement::Bottom);
    EXPECT_EQ(TopBox()->SelectedRow(), -1);
}

TEST_F(MenuTest, HoverOpensASubLevelBesideItsItemAndClosesIt) {
    FillAssignmentMenu(*menu);
    menu->ShowMainMenu(1, target, TPopupPlacement::Bottom);
    SendMouse(TopBox(), QEvent::MouseMove, RowCentre(TopBox(), 8));
    ASSERT_TRUE(SubBox(8) && SubBox(8)->isVisible());
    const QRect parentOnScreen = TopBox()->frameGeometry();
    EXPECT_EQ(SubBox(8)->x(), parentOnScreen.right() + 1);

    SendMouse(TopBox(), QEvent::MouseMove, RowCentre(TopBox(), 9));
    EXPECT_FALSE(SubBox(8)->isVisible());
    EXPECT_TRUE(SubBox(9)->isVisible());

    SendMouse(TopBox(), QEvent::MouseMove, RowCentre(TopBox(), 1));
    EXPECT_FALSE(SubBox(9)->isVisible());
    EXPECT_TRUE(menu->IsMenuOpen());
}

TEST_F(MenuTest, PressAndReleaseOnAnItemReportsItAfterClosingTheMenu) {
    FillAssignmentMenu(*menu);
    menu->ShowMainMenu(1, target, TPopupPlacement::Bottom);
    SendMouse(TopBox(), QEvent::MouseMove, RowCentre(TopBox(), 10));
    Click(SubBox(10), 1009);

    EXPECT_FALSE(menu->IsMenuOpen());
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].id, 1009u);
    EXPECT_EQ(choices[0].name, QStringLiteral("Item9"));
    EXPECT_EQ(choices[0].buffer, nullptr);
    EXPECT_EQ(choices[0].size, 0);
    EXPECT_EQ(menu->SelectionID(), 1009u);
    EXPECT_EQ(menu->Items().ItemIndex, -1);
    EXPECT_EQ(menu->Items().FindItemByID(10)->SubItems().ItemIndex, 8);
}

TEST_F(MenuTest, ReleaseWithoutAPressOnTheSameItemClosesWithoutReporting) {
    FillAssignmentMenu(*menu);
    menu->ShowMainMenu(1, target, TPopupPlacement::Bottom);
    SendMouse(TopBox(), QEvent::MouseButtonPress, RowCentre(TopBox(), 1));
    SendMouse(TopBox(), QEvent::MouseButtonRelease, RowCentre(TopBox(), 2));
    QApplication::processEvents();
    EXPECT_FALSE(menu->IsMenuOpen());
    EXPECT_TRUE(choices.empty());
}

TEST_F(MenuTest, ReleaseOverAParentItemOrOutsideDoesNothing) {
    FillAssignmentMenu(*menu);
    menu->ShowMainMenu(1, target, TPopupPlacement::Bottom);
    Click(TopBox(), 13);
    SendMouse(TopBox(), QEvent::MouseButtonRelease, QPoint(-50, -50));
    QApplication::processEvents();
    EXPECT_TRUE(menu->IsMenuOpen());
    EXPECT_TRUE(choices.empty());
}

TEST_F(MenuTest, AnItemsOwnHandlerWinsAndTheFunctionBufferIsPassed) {
    TuiFunctionManager functions;
    const uint32_t payload = 0xA5A5;
    functions.Items().Add().SetBuffer(&payload, sizeof payload);
    menu->FunctionManager = &functions;
    menu->FunctionItemIndex = 0;
    menu->Items().Add(QStringLiteral("one"));
    TuiMenuItemEx& own = menu->Items().Add(QStringLiteral("two"));
    int ownCalls = 0;
    own.OnClick = [&](TuiMenuItemEx* sender, void* buffer, int size) {
        ++ownCalls;
        EXPECT_EQ(sender, &own);
        EXPECT_EQ(*static_cast<uint32_t*>(buffer), payload);
        EXPECT_EQ(size, 4);
    };
    menu->ShowMainMenu(0, target, TPopupPlacement::Bottom);
    Click(TopBox(), 2);
    EXPECT_EQ(ownCalls, 1);
    EXPECT_TRUE(choices.empty());

    menu->ShowMainMenu(0, target, TPopupPlacement::Bottom);
    Click(TopBox(), 1);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].size, 4);
}

TEST_F(MenuTest, KeysMoveTheSelectionAndEnterDoesNotChoose) {
    FillAssignmentMenu(*menu);
    menu->ShowMainMenu(0, target, TPopupPlacement::Bottom);
    TuiMenuBox* box = TopBox();
    SendKey(box, Qt::Key_End);
    EXPECT_EQ(box->SelectedRow(), 16);
    SendKey(box, Qt::Key_Home);
    EXPECT_EQ(box->SelectedRow(), 0);
    SendKey(box, Qt::Key_Down);
    SendKey(box, Qt::Key_Right);
    EXPECT_EQ(box->SelectedRow(), 2);
    SendKey(box, Qt::Key_Up);
    EXPECT_EQ(box->SelectedRow(), 1);
    EXPECT_EQ(box->HotRow(), 1); // one row looks selected, not the hovered one beside it
    SendKey(box, Qt::Key_F, QStringLiteral("f"));
    EXPECT_EQ(box->SelectedRow(), RowOfID(box, 4)); // FORWARD, the first caption with F
    SendKey(box, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(menu->IsMenuOpen());
    EXPECT_TRUE(choices.empty());
}

TEST_F(MenuTest, OpenLevelTakesNewStateAndWidthOnRequest) {
    menu->Items().Add(QStringLiteral("one"));
    menu->Items().Add(QStringLiteral("hidden")).Visible = false;
    menu->Items().Add(QStringLiteral("off")).Enabled = false;
    menu->ShowMainMenu(0, target, TPopupPlacement::Bottom);
    ASSERT_EQ(TopBox()->Rows().size(), 2u);
    EXPECT_FALSE(TopBox()->Rows()[0].IsChecked);

    menu->Items().SetItemCheckedState(0, true);
    menu->Items().UpdateMenuState();
    EXPECT_TRUE(TopBox()->Rows()[0].IsChecked);

    const int width = TopBox()->width();
    menu->Items().ItemSetMaxSize(width + 80);
    EXPECT_EQ(TopBox()->width(), width + 80);
    menu->Items().ItemSetMaxSize(width);
    EXPECT_EQ(TopBox()->width(), width + 80);

    Click(TopBox(), 3); // a disabled item is not chosen
    EXPECT_TRUE(menu->IsMenuOpen());
    EXPECT_TRUE(choices.empty());
}

TEST_F(MenuTest, EscapeClosesTheLevelAndTheLevelsBelowIt) {
    FillAssignmentMenu(*menu);
    int closings = 0;
    menu->OnMenuClose = [&closings](TuiMenuItemsEx*) { ++closings; };
    menu->ShowMainMenu(0, target, TPopupPlacement::Bottom);
    SendMouse(TopBox(), QEvent::MouseMove, RowCentre(TopBox(), 15));
    SendKey(TopBox(), Qt::Key_Escape);
    EXPECT_FALSE(menu->IsMenuOpen());
    EXPECT_EQ(closings, 2);
}

TEST_F(MenuTest, EveryClosingLevelIsReported) {
    FillAssignmentMenu(*menu);
    std::vector<TuiMenuItemsEx*> closed;
    menu->OnMenuClose = [&closed](TuiMenuItemsEx* level) { closed.push_back(level); };
    menu->ShowMainMenu(0, target, TPopupPlacement::Bottom);
    SendMouse(TopBox(), QEvent::MouseMove, RowCentre(TopBox(), 13));
    menu->CloseAll();
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[0], &menu->Items().FindItemByID(13)->SubItems());
    EXPECT_EQ(closed[1], &menu->Items());
}

TEST_F(MenuTest, AssignmentMenuIsSizedByItsRowsAndLongestCaption) {
    FillAssignmentMenu(*menu);
    menu->ShowMainMenu(0, target, TPopupPlacement::Bottom);
    EXPECT_EQ(TopBox()->height(), 17 * 25);
    const QFontMetrics metrics(menu->Parameters().ItemFont);
    EXPECT_EQ(TopBox()->width(),
              metrics.horizontalAdvance(QStringLiteral("LIGHT EFFECTS SWITCH")) + 100);
}

TEST_F(MenuTest, LevelsWithTheirOwnParametersUseThem) {
    menu->UseCustomMenuParams = true;
    menu->Parameters().ItemHeight = 10; // raised to the minimum of 20
    menu->Parameters().BGMargins = QMargins(4, 6, 4, 8);
    TuiMenuItemEx& parent = menu->Items().Add(QStringLiteral("parent"));
    menu->Items().Add(QStringLiteral("plain"));
    TuiMenuItemsEx& level = parent.SubItems();
    level.UseParentParameter = false;
    level.Params.ItemHeight = 30;
    level.Params.ItemAutoSize = false;
    level.Params.ItemWidth = 150;
    level.Params.BGMargins = QMargins(5, 0, 7, 0);
    level.Add(QStringLiteral("a"));
    level.Add(QStringLiteral("b")).ItemHeight = 44;

    menu->ShowMainMenu(0, target, TPopupPlacement::Bottom);
    EXPECT_EQ(TopBox()->height(), 2 * 20 + 6 + 8);
    SendMouse(TopBox(), QEvent::MouseMove, RowCentre(TopBox(), 1));
    TuiMenuBox* sub = level.Popup();
    ASSERT_TRUE(sub && sub->isVisible());
    EXPECT_EQ(sub->height(), 30 + 44 + 5 + 6 + 8);
    EXPECT_EQ(sub->width(), 150 + 5 + 7);
    menu->CloseAll();

    level.Params.CustomWidth = 222;
    level.Params.CustomHeight = 111;
    menu->ShowMainMenu(0, target, TPopupPlacement::Bottom);
    SendMouse(TopBox(), QEvent::MouseMove, RowCentre(TopBox(), 1));
    EXPECT_EQ(sub->size(), QSize(222, 111));
}

struct PlacementCase {
    const char* name;
    TPopupPlacement placement;
    QRect target;
    std::optional<QRect> placementRectangle;
    QPoint expected;
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, PlacesThePopup) {
    const PlacementCase& c = GetParam();
    TPopupPlacementInput input;
    input.Placement = c.placement;
    input.Target = c.target;
    input.TargetWindow = QRect(900, 100, 801, 638);
    input.PopupSize = QSize(200, 300);
    input.Screen = QRect(0, 0, 1920, 1080);
    input.Mouse = QPoint(1000, 400);
    input.PlacementRectangle = c.placementRectangle;
    EXPECT_EQ(PlacePopup(input), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    ::testing::Values(PlacementCase{"fits to the right", TPopupPlacement::Right,
                                    QRect(950, 200, 150, 26), std::nullopt, QPoint(1100, 200)},
                      PlacementCase{"below the target", TPopupPlacement::Bottom,
                                    QRect(950, 200, 150, 26), std::nullopt, QPoint(950, 226)},
                      PlacementCase{"at the mouse", TPopupPlacement::Mouse,
                                    QRect(950, 200, 150, 26), std::nullopt, QPoint(1000, 400)},
                      // 1600 + 150 + 200 reaches 1920: the popup moves to the left of the window.
                      PlacementCase{"moved left of the window", TPopupPlacement::Right,
                                    QRect(1600, 200, 150, 26), std::nullopt, QPoint(700, 200)},
                      PlacementCase{"placement rectangle moves by the target width and down",
                                    TPopupPlacement::Absolute, QRect(1600, 200, 150, 26),
                                    QRect(1650, 210, 10, 10), QPoint(1500, 230)},
                      PlacementCase{"kept above the screen bottom", TPopupPlacement::Bottom,
                                    QRect(950, 1000, 150, 26), std::nullopt, QPoint(950, 780)}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(MenuTest, MenuThatDoesNotFitOpensLeftOfTheWindow) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window->setGeometry(screen.right() - 260, 80, 250, 300);
    target->setGeometry(200, 20, 40, 26);
    QApplication::processEvents();
    FillAssignmentMenu(*menu);
    menu->ShowMainMenu(0, target, TPopupPlacement::Right);
    const QRect popup = TopBox()->frameGeometry();
    EXPECT_EQ(popup.right() + 1, window->frameGeometry().left());
}

TEST_F(MenuTest, RenderAssignmentMenuForALook) {
    FillAssignmentMenu(*menu);
    menu->ShowMainMenu(1005, target, TPopupPlacement::Bottom);
    SendMouse(TopBox(), QEvent::MouseMove, RowCentre(TopBox(), 10));
    TuiMenuBox* media = SubBox(10);
    SendMouse(media, QEvent::MouseMove, RowCentre(media, 1007));

    const QImage top = TopBox()->grab().toImage();
    const QImage sub = media->grab().toImage();
    const int subTop = 10 + RowOfID(TopBox(), 10) * 25;
    QImage sheet(top.width() + sub.width() + 30, std::max(top.height(), subTop + sub.height()) + 20,
                 QImage::Format_ARGB32);
    sheet.fill(QColor(0x2A, 0x2D, 0x33));
    QPainter painter(&sheet);
    painter.drawImage(10, 10, top);
    painter.drawImage(top.width() + 20, subTop, sub);
    painter.end();
    zrvtest::SaveScreenshot(sheet, QStringLiteral("assignment-menu.png"));
}
