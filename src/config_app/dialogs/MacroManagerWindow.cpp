/*
 * Builds and runs the macro window, which edits the macro set in place. Choosing a list row sets
 * the set's macro index, and ShowCurrentMacro then redraws the controls from the stored record.
 * Edit tools, mouse clicks and finished recordings change the stored actions first and then go
 * through AfterActionEdit, which repairs, copies back and redraws. FShowing silences change
 * handlers while code fills the controls, and FRecording blocks edits while the hook records. Live
 * rows are only a preview; the list handed over at the stop is what gets stored. The file is
 * written by OkClick alone.
 */
#include "config_app/dialogs/MacroManagerWindow.h"

#include "config_app/dialogs/CaptureDialogSupport.h"
#include "config_app/dialogs/CreateMacroDialog.h"
#include "config_app/dialogs/MessageDialogs.h"
#include "config_app/skin/ImageDataBase.h"
#include "config_app/skin/SkinGeometry.h"
#include "config_app/skin/SkinPainter.h"
#include "config_app/skin/SkinPalette.h"
#include "config_app/widgets/MenuEx.h"
#include "config_app/widgets/SkinButton.h"
#include "config_app/widgets/SkinCheck.h"
#include "config_app/widgets/SkinImage.h"
#include "config_app/widgets/WindowDrag.h"
#include "i18n/qt/QtTranslate.h"
#include "input/KeyNames.h"
#include "input/TuiHookQt.h"
#include "macros/MacroDatabaseError.h"
#include "macros/TuiMacroSetClass.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSpinBox>
#include <QTreeWidget>

namespace zrv {

namespace {

constexpr int WindowWidth = 757;
constexpr int WindowHeight = 582;
constexpr int HeaderHeight = skin::DialogHeaderHeight;

// Row kinds of the action list; the kind sits in the row's user data.
enum TRowKind { RowDelay, RowKeyDown, RowKeyUp, RowMouseDown, RowMouseUp };
constexpr int KindRole = Qt::UserRole;
constexpr int BindingRole = Qt::UserRole + 1; // "DELAY" on delay rows
// Has the same number as KindRole, but the two do not collide: this one is set on items of the
// macro list, KindRole on rows of the action tree.
constexpr int ErrorRole = Qt::UserRole;       // macro list: the error icon is shown

// Gives a colour as style sheets want it. The mask drops the alpha byte and the zero padding keeps
// six digits, so 0xFF00A0FF becomes "#00a0ff".
QString Hex(uint32_t colour) {
    return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

QString U16(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The cast only changes the name of the 16-bit unit type. The units are copied into the result, so
// it does not depend on the QString afterwards.
std::u16string ToU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<size_t>(text.size()));
}

// A down arrow (accent) or an up arrow (muted): a person reads press and release at a glance.
QIcon ArrowIcon(bool down) {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(down ? skin::AccentBright : skin::TextMuted));
    QPainterPath arrow;
    if (down) {
        // The y axis grows downwards, so the tip at y 11 below the base at y 4 points down; the
        // other triangle has its base at y 10 and its tip at y 3.
        arrow.addPolygon(QPolygonF({{2, 4}, {12, 4}, {7, 11}, {2, 4}}));
    } else {
        arrow.addPolygon(QPolygonF({{2, 10}, {12, 10}, {7, 3}, {2, 10}}));
    }
    painter.drawPath(arrow);
    return QIcon(pixmap);
}

// Without an error the icon is still a full 16 by 16 transparent picture, not an empty icon, so
// the macro names keep the same indent whether or not a sign is shown.
QIcon ErrorIcon(bool visible) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    if (visible) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        skin::PaintWarningSign(painter, QRectF(0, 0, 16, 16));
    }
    return QIcon(pixmap);
}

QLabel* MakeLabel(QWidget* parent, const QString& text, QRect geometry, int pixelSize = 12,
                  uint32_t colour = skin::Text) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: bold;")
                             .arg(Hex(colour))
                             .arg(pixelSize));
    return label;
}

TSkinPictureButton* MakeButton(QWidget* parent, const char* name, const QString& text,
                               QRect geometry) {
    auto* button = new TSkinPictureButton(QString::fromLatin1(name), text, parent);
    button->setGeometry(geometry);
    return button;
}

// One sheet serves both the macro list and the action tree. Placeholders %2, %3 and %6 each occur
// twice, so a change in the order of the arguments means renumbering all their uses.
QString ListStyle() {
    return QStringLiteral("QListWidget, QTreeWidget { background: %1; color: %2; border: 1px solid "
                          "%3; font-size: 12px; outline: 0; }"
                          " QListWidget::item:selected, QTreeWidget::item:selected {"
                          " background: %4; color: %2; }"
                          " QHeaderView::section { background: %5; color: %6; border: 0;"
                          " border-bottom: 1px solid %3; padding: 3px; font-size: 11px;"
                          " font-weight: bold; }"
                          " QListWidget:disabled, QTreeWidget:disabled { color: %6; }")
        .arg(Hex(skin::BackgroundDeep), Hex(skin::Text), Hex(skin::Border), Hex(skin::AccentDark),
             Hex(skin::PanelRaised), Hex(skin::TextMuted));
}

// The index must lie within the list: with three macros 0 to 2 pass, while -1 and 3 do not.
bool HasCurrent(const TuiMacroClass& macros) {
    return macros.MacroListIndex() >= 0 && macros.MacroListIndex() < macros.MacroListCount();
}

} // namespace

TFrmMacro::TFrmMacro(TuiMacroSetClass& macroSet, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), FMacroSetClass(macroSet) {
    setObjectName(QStringLiteral("FrmMacro"));
    setModal(true);
    setFixedSize(WindowWidth, WindowHeight);
    new WindowDrag(*this);
    // The controls must exist before LoadSkin and ConnectControls use their pointers. Connecting
    // after building also means that the starting values set there, such as the loop count of 1,
    // run no handler. Refresh comes last because it relies on the handlers and fills the finished
    // controls.
    BuildControls();
    LoadSkin();
    ConnectControls();
    FBridge = new HookEventBridge(uiHook1, this);
    // Passes on just what a preview row needs. Nothing is stored per key; the whole list arrives
    // in the stop callback below.
    uiHook1.OnRecordKeyboardMacroKeyEx =
        [this](int32_t, int32_t key, int32_t state, int32_t extended, double, uint32_t totalTime,
               const std::string& name, const std::string&,
               const TMacroKeyList&) { OnLiveKey(key, state, extended, totalTime, name); };
    uiHook1.OnStopRecordKeyboardMacroKey = [this](const TMacroKeyList& entries) {
        OnRecordingStopped(entries);
    };
    Refresh();
}

TFrmMacro::~TFrmMacro() {
    // The hook must not report into a half-destroyed window.
    uiHook1.OnRecordKeyboardMacroKeyEx = nullptr;
    uiHook1.OnStopRecordKeyboardMacroKey = nullptr;
    // The callbacks are already cleared here, so a recording still running when the window dies is
    // dropped and does not reach OnRecordingStopped.
    if (FRecording) {
        uiHook1.StopRecordKeyboardMacroKeyEx();
    }
    // The bridge refers to the hook, a member: it goes before the members.
    delete FBridge;
}

void TFrmMacro::BuildControls() {
    // Created first because later siblings are stacked above earlier ones in Qt; made after the
    // others, this picture would cover the whole window and take their clicks.
    ImageBack = new TSkinImage(QStringLiteral("ImageBack"), this);
    ImageBack->setGeometry(rect());
    ImageBack->SetBuiltInPainter([](QPainter& painter, const QRectF& area) {
        skin::PaintSurface(painter, area, HeaderHeight, 0);
    });
    LabelTitle =
        MakeLabel(this, translateQ("MACRO MANAGER"), QRect(20, 8, 500, HeaderHeight - 14), 15);
    BTNMIN = MakeButton(this, "BTNMIN", {}, QRect(WindowWidth - 66, 10, 24, 24));
    BTNMIN->SetKind(skin::ButtonKind::Minimise);
    BTNCLOSE = MakeButton(this, "BTNCLOSE", {}, QRect(WindowWidth - 36, 10, 24, 24));
    BTNCLOSE->SetKind(skin::ButtonKind::Close);

    // Left: the macros.
    MakeLabel(this, translateQ("MACRO NAME:"), QRect(20, 56, 210, 18));
    ListBoxMacroList = new QListWidget(this);
    ListBoxMacroList->setObjectName(QStringLiteral("ListBoxMacroList"));
    ListBoxMacroList->setGeometry(20, 78, 210, 282);
    ListBoxMacroList->setStyleSheet(ListStyle());
    ListBoxMacroList->setIconSize(QSize(16, 16));
    ListBoxMacroList->setLayoutDirection(Qt::LeftToRight);
    IMGMACROLISTSCROLLUP =
        MakeButton(this, "IMGMACROLISTSCROLLUP", QStringLiteral("\u25B2"), QRect(20, 364, 103, 20));
    IMGMACROLISTSCROLLDOWN = MakeButton(this, "IMGMACROLISTSCROLLDOWN", QStringLiteral("\u25BC"),
                                        QRect(127, 364, 103, 20));
    MakeLabel(this, translateQ("SELECT:"), QRect(20, 394, 210, 18));
    TextBoxSelectedMacroName = new QLineEdit(this);
    TextBoxSelectedMacroName->setObjectName(QStringLiteral("TextBoxSelectedMacroName"));
    TextBoxSelectedMacroName->setGeometry(20, 414, 210, 26);
    // Display only: the text is set from the selected list row, and a macro cannot be renamed
    // through this box.
    TextBoxSelectedMacroName->setEnabled(false);
    TextBoxSelectedMacroName->setStyleSheet(
        QStringLiteral("background: %1; color: %2; border: 1px solid %3; padding: 1px 4px;")
            .arg(Hex(skin::Panel), Hex(skin::Text), Hex(skin::Border)));
    BSBTNNEWMACRO = MakeButton(this, "BSBTNNEWMACRO", translateQ("NEW"), QRect(20, 450, 100, 30));
    BSBTNDELETEMACRO =
        MakeButton(this, "BSBTNDELETEMACRO", translateQ("DELETE"), QRect(130, 450, 100, 30));

    // Middle: the actions of the current macro.
    ListBoxMacroKey = new QTreeWidget(this);
    ListBoxMacroKey->setObjectName(QStringLiteral("ListBoxMacroKey"));
    ListBoxMacroKey->setGeometry(245, 56, 330, 304);
    ListBoxMacroKey->setStyleSheet(ListStyle());
    ListBoxMacroKey->setRootIsDecorated(false);
    ListBoxMacroKey->setUniformRowHeights(true);
    ListBoxMacroKey->setIconSize(QSize(14, 14));
    ListBoxMacroKey->setColumnCount(3);
    ListBoxMacroKey->setHeaderLabels(
        {translateQ("STATUS"), translateQ("BUTTON"), translateQ("ELAPSED TIME (MS)")});
    ListBoxMacroKey->header()->setSectionResizeMode(QHeaderView::Fixed);
    // The three fixed widths add up to 320, which leaves 10 of the list's 330 pixels over.
    ListBoxMacroKey->setColumnWidth(0, 70);
    ListBoxMacroKey->setColumnWidth(1, 130);
    ListBoxMacroKey->setColumnWidth(2, 120);
    ListBoxMacroKey->setEditTriggers(QAbstractItemView::NoEditTriggers);

    BtnMacroStart =
        MakeButton(this, "BtnMacroStart", translateQ("RECORD"), QRect(245, 368, 100, 30));
    // Tag 0 starts and tag 1 stops; the shared click handler in ConnectControls reads the number,
    // so the two values must stay in step with it.
    BtnMacroStart->setProperty("tag", 0);
    BtnMacroStart->SetStaysPressed(true);
    BtnMacroStop = MakeButton(this, "BtnMacroStop", translateQ("STOP"), QRect(355, 368, 100, 30));
    BtnMacroStop->setProperty("tag", 1);
    BtnMacroStop->SetStaysPressed(true);
    // Enabled only for the length of a recording, by StartRecording and StopRecording.
    BtnMacroStop->setEnabled(false);
    LayoutActionsFull = MakeLabel(this, translateQ("REACHED MAX"), QRect(465, 368, 110, 30), 12,
                                  skin::AccentBright);
    LayoutActionsFull->setObjectName(QStringLiteral("LayoutActionsFull"));
    LayoutActionsFull->setAlignment(Qt::AlignCenter);
    LayoutActionsFull->hide();

    MakeLabel(this, translateQ("TOTAL ELAPSED TIME"), QRect(245, 406, 150, 18), 11,
              skin::TextMuted);
    LabelAllDelayTime = MakeLabel(this, QStringLiteral("0"), QRect(395, 406, 70, 18));
    LabelAllDelayTime->setObjectName(QStringLiteral("LabelAllDelayTime"));
    LabelAllDelayTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MakeLabel(this, translateQ("MS"), QRect(470, 406, 100, 18), 11, skin::TextMuted);
    MakeLabel(this, translateQ("TOTAL ACTIONS"), QRect(245, 428, 150, 18), 11, skin::TextMuted);
    lableTotalActions = MakeLabel(this, QStringLiteral("0"), QRect(395, 428, 70, 18));
    lableTotalActions->setObjectName(QStringLiteral("lableTotalActions"));
    lableTotalActions->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MakeLabel(this, translateQ("ENTRIES"), QRect(470, 428, 100, 18), 11, skin::TextMuted);

    BuildEditTools();
    BuildOptions();

    BTNOK = MakeButton(this, "BTNOK", translateQ("OK"), QRect(WindowWidth - 236, 544, 100, 30));
    BTNCANCEL =
        MakeButton(this, "BTNCANCEL", translateQ("CANCEL"), QRect(WindowWidth - 124, 544, 100, 30));
}

void TFrmMacro::BuildEditTools() {
    MakeLabel(this, translateQ("ACTION EDIT TOOL:"), QRect(592, 56, 150, 18));
    // Each entry holds the address of the member pointer, so that the loop below can both create
    // the button and store it in its member.
    struct Tool {
        TSkinPictureButton** button;
        const char* name;
        QString text;
    };
    const Tool tools[] = {
        {&BSBTNInsertAction, "BSBTNInsertAction", translateQ("RECORD AFTER")},
        {&bsbtnDeleteAction, "bsbtnDeleteAction", translateQ("DELETE")},
        {&bsbtnMoveUpAction, "bsbtnMoveUpAction", translateQ("MOVE UP")},
        {&bsbtnMoveDownAction, "bsbtnMoveDownAction", translateQ("MOVE DOWN")},
        {&BSBTNPasteaction, "BSBTNPasteaction", translateQ("PASTE")},
        {&bsbtnCutAction, "bsbtnCutAction", translateQ("CUT")},
        {&bsbtnCopyAction, "bsbtnCopyAction", translateQ("COPY")},
        {&bsbtnMouseEvent, "bsbtnMouseEvent", translateQ("MOUSE ACTION...")},
    };
    int top = 78;
    for (const Tool& tool : tools) {
        *tool.button = MakeButton(this, tool.name, tool.text, QRect(592, top, 145, 28));
        // Buttons are 28 high and 36 apart, which leaves gaps of 8. The eight of them start at 78
        // and the last one, at 330, ends at 358, just above the bottom of the action list at 360.
        top += 36;
    }
    uiMenuExMouseEvent = new TuiMenuEx(QStringLiteral("uiMenuExMouseEvent"), this);
    // The id of the clicked entry goes through MouseButtonOfMenuItem in InsertMouseAction, so
    // these entries and that mapping have to agree.
    uiMenuExMouseEvent->Items().Add(translateQ("LEFT BUTTON"));
    uiMenuExMouseEvent->Items().Add(translateQ("RIGHT BUTTON"));
    uiMenuExMouseEvent->Items().Add(translateQ("MIDDLE BUTTON"));
}

void TFrmMacro::BuildOptions() {
    constexpr int Top = 486;
    BtnAutoDelay = new TSkinCheckBox(QStringLiteral("BtnAutoDelay"),
                                     translateQ("RECORD DELAYS BETWEEN ACTION"), this);
    BtnAutoDelay->setGeometry(20, Top, 270, 22);
    BtnAutoDelay->setCheckable(true);
    // Only a starting state: ShowCurrentMacro replaces it with the setting stored in the macro as
    // soon as one is shown.
    BtnAutoDelay->setChecked(true);
    BtnCustomDelay = new TSkinCheckBox(QStringLiteral("BtnCustomDelay"),
                                       translateQ("INSERT DEFAULT DELAY"), this);
    BtnCustomDelay->setGeometry(20, Top + 28, 190, 22);
    BtnCustomDelay->setCheckable(true);
    NumBoxDelay = new QSpinBox(this);
    NumBoxDelay->setObjectName(QStringLiteral("NumBoxDelay"));
    NumBoxDelay->setRange(DelayMinimum, DelayMaximum);
    NumBoxDelay->setValue(CustomDelayDefault);
    NumBoxDelay->setGeometry(212, Top + 26, 90, 26);
    NumBoxDelay->setStyleSheet(NumberBoxStyle());
    NumBoxDelay->setEnabled(false);
    MakeLabel(this, translateQ("MS"), QRect(306, Top + 28, 40, 22));

    BtnMacroLoop =
        new TSkinCheckBox(QStringLiteral("BtnMacroLoop"), translateQ("LOOPS TIMES(1-255)"), this);
    BtnMacroLoop->setGeometry(300, Top, 180, 22);
    BtnMacroLoop->setCheckable(true);
    BoxMacroLoop = new QSpinBox(this);
    BoxMacroLoop->setObjectName(QStringLiteral("BoxMacroLoop"));
    // Zero has to be allowed although the caption starts at 1: it is what the box shows when
    // repeating by key is chosen instead of a count. With a minimum of 1, setValue(0) would be
    // turned into 1.
    BoxMacroLoop->setRange(0, 255);
    BoxMacroLoop->setValue(1);
    BoxMacroLoop->setGeometry(482, Top - 2, 80, 26);
    BoxMacroLoop->setStyleSheet(NumberBoxStyle());
    BoxMacroLoop->setEnabled(false);
    BTNLOOPRUN = new TSkinCheckBox(QStringLiteral("BTNLOOPRUN"),
                                   translateQ("REPEAT RUN WHEN KEY DOWN"), this);
    BTNLOOPRUN->setGeometry(360, Top + 28, 210, 22);
    BTNLOOPRUN->setCheckable(true);
}

void TFrmMacro::LoadSkin() {
    TImageDataBase& store = ImageDataBase();
    for (TSkinPictureButton* button : {BTNOK, BTNCANCEL}) {
        AssignButtonPictures(store, *button, QStringLiteral("ok-1.png"), QStringLiteral("ok-2.png"),
                             QStringLiteral("ok-3.png"), QStringLiteral("buttons"));
    }
    AssignButtonPictures(store, *BTNMIN, QStringLiteral("min-1.png"), QStringLiteral("min-3.png"),
                         QStringLiteral("min-2.png"), QStringLiteral("Buttons"));
    AssignButtonPictures(store, *BTNCLOSE, QStringLiteral("Close-1.png"),
                         QStringLiteral("Close-3.png"), QStringLiteral("Close-2.png"),
                         QStringLiteral("Buttons"));
}

void TFrmMacro::ConnectControls() {
    connect(ListBoxMacroList, &QListWidget::currentRowChanged, this,
            [this] { OnMacroSelectionChanged(); });
    // A click on the row that is already current sends no currentRowChanged, so this handler
    // reloads the macro in that case. During a recording it returns early, since reloading would
    // wipe the preview rows.
    connect(ListBoxMacroList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (FRecording) {
            return;
        }
        ListBoxMacroKey->clear();
        Macros().SetMacroListIndex(ListBoxMacroList->row(item));
        ShowCurrentMacro();
    });
    auto scroll = [this](int direction) {
        QScrollBar* bar = ListBoxMacroList->verticalScrollBar();
        // The bar keeps its value within its own range, so a click at either end of the list has
        // no effect.
        bar->setValue(bar->value() + direction * bar->singleStep());
    };
    connect(IMGMACROLISTSCROLLUP, &QAbstractButton::clicked, this, [scroll] { scroll(-1); });
    connect(IMGMACROLISTSCROLLDOWN, &QAbstractButton::clicked, this, [scroll] { scroll(1); });
    connect(BSBTNNEWMACRO, &QAbstractButton::clicked, this, [this] { NewMacro(); });
    connect(BSBTNDELETEMACRO, &QAbstractButton::clicked, this, [this] { DeleteCurrentMacro(); });

    // One handler for both record buttons; the tag says which was clicked.
    auto recordClick = [this](TSkinPictureButton* button) {
        if (button->property("tag").toInt() == 0) {
            StartRecording(false);
        } else if (FRecording) {
            StopRecording();
        }
    };
    connect(BtnMacroStart, &QAbstractButton::clicked, this,
            [this, recordClick] { recordClick(BtnMacroStart); });
    connect(BtnMacroStop, &QAbstractButton::clicked, this,
            [this, recordClick] { recordClick(BtnMacroStop); });

    const std::pair<TSkinPictureButton*, TEditTool> tools[] = {
        {BSBTNInsertAction, TEditTool::RecordAfter}, {bsbtnDeleteAction, TEditTool::Delete},
        {bsbtnMoveUpAction, TEditTool::MoveUp},      {bsbtnMoveDownAction, TEditTool::MoveDown},
        {BSBTNPasteaction, TEditTool::Paste},        {bsbtnCutAction, TEditTool::Cut},
        {bsbtnCopyAction, TEditTool::Copy},
    };
    for (const auto& [button, tool] : tools) {
        // The init-capture makes a copy of the structured binding, because C++17 does not let a
        // lambda capture such a name directly.
        connect(button, &QAbstractButton::clicked, this,
                [this, tool = tool] { RunEditTool(tool); });
    }
    connect(bsbtnMouseEvent, &QAbstractButton::clicked, this, [this] {
        uiMenuExMouseEvent->ShowMainMenu(0, bsbtnMouseEvent, TPopupPlacement::Left);
    });
    uiMenuExMouseEvent->OnItemsClick = [this](TuiMenuItemEx*, const QString&, uint32_t id, void*,
                                              int) { InsertMouseAction(static_cast<int>(id)); };

    connect(ListBoxMacroKey, &QTreeWidget::currentItemChanged, this, [this] {
        // Rebuilding the rows and inserting preview rows both move the current item. Without this
        // test those moves would overwrite the stored action index and the selection noted for a
        // recording.
        if (FShowing || FRecording) {
            return;
        }
        // With no current item this gives -1. The noted selection takes that value, while the
        // action index in the set stays as it was.
        const int row = ListBoxMacroKey->indexOfTopLevelItem(ListBoxMacroKey->currentItem());
        FNotedSelection = row;
        if (HaveCurrentMacro() && row >= 0) {
            Macros().CurrentMacroAction()->SetActionIndex(row);
        }
    });
    connect(ListBoxMacroKey, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        EditDelay(ListBoxMacroKey->indexOfTopLevelItem(item));
    });

    // A default delay needs delay recording, so switching this off switches the other off too, and
    // ticking the other ticks this one. The two handlers cannot set each other off, because
    // clicked is sent for a user's click and not for setChecked.
    connect(BtnAutoDelay, &QAbstractButton::clicked, this, [this] {
        if (!BtnAutoDelay->isChecked()) {
            BtnCustomDelay->setChecked(false);
            NumBoxDelay->setEnabled(false);
        }
        if (HaveCurrentMacro()) {
            Macros().SetMacroAutoDelay(Macros().MacroListIndex(),
                                       BtnAutoDelay->isChecked() ? 1 : 0);
            FMacroSetClass.SaveBackCurrentMacroClassDataToCurrentMacroList();
        }
    });
    connect(BtnCustomDelay, &QAbstractButton::clicked, this, [this] {
        NumBoxDelay->setEnabled(BtnCustomDelay->isChecked());
        if (BtnCustomDelay->isChecked()) {
            BtnAutoDelay->setChecked(true);
        }
    });
    connect(BtnMacroLoop, &QAbstractButton::clicked, this, [this] {
        const bool loop = BtnMacroLoop->isChecked();
        FShowing = true; // the box's own change handler would update twice
        BoxMacroLoop->setEnabled(loop);
        BoxMacroLoop->setValue(loop ? 1 : 0);
        FShowing = false;
        // Looping by count and repeating while the key is down exclude each other. UpdateLoop
        // reads both boxes and the count, so it runs only after all three agree: ticked stores
        // repeat 0 and count 1, unticked stores repeat 1 and count 0.
        BTNLOOPRUN->setChecked(!loop);
        UpdateLoop();
    });
    // The mirror image of the handler above, arriving at the same two states from the other box.
    connect(BTNLOOPRUN, &QAbstractButton::clicked, this, [this] {
        const bool loop = !BTNLOOPRUN->isChecked();
        BtnMacroLoop->setChecked(loop);
        FShowing = true;
        BoxMacroLoop->setEnabled(loop);
        BoxMacroLoop->setValue(loop ? 1 : 0);
        FShowing = false;
        UpdateLoop();
    });
    connect(BoxMacroLoop, &QSpinBox::valueChanged, this, [this] {
        // Only a change made by the user is stored; code that fills the box raises FShowing around
        // it.
        if (!FShowing) {
            UpdateLoop();
        }
    });

    connect(BTNOK, &QAbstractButton::clicked, this, [this] { OkClick(); });
    connect(BTNCANCEL, &QAbstractButton::clicked, this, [this] { CancelClick(); });
    connect(BTNCLOSE, &QAbstractButton::clicked, this, [this] {
        // Ends without the question that CancelClick asks. Edits already made stay in the set in
        // memory, but nothing is written to the file from here.
        StopRecording();
        done(ModalResultCancel);
    });
    connect(BTNMIN, &QAbstractButton::clicked, this, [this] {
        // The whole application window goes down, not this modal window alone, which would leave
        // its blocked parent on the screen. Without a parent the dialog itself is minimised.
        QWidget* main = parentWidget() != nullptr ? parentWidget()->window() : this;
        main->showMinimized();
    });
}

TuiMacroClass& TFrmMacro::Macros() const {
    return FMacroSetClass.CurrentMacroClass();
}

// The condition for following CurrentMacroAction: the index must be in range and the pointer must
// not be null. Methods here test it before they dereference that pointer.
bool TFrmMacro::HaveCurrentMacro() const {
    const TuiMacroClass& macros = Macros();
    return HasCurrent(macros) && macros.CurrentMacroAction() != nullptr;
}

std::u16string TFrmMacro::CurrentMacroName() const {
    if (!HasCurrent(Macros())) {
        return {};
    }
    TMACROKEYINFO info{};
    Macros().GetCurrentMacroKeyItem(info);
    return MacroNameOf(info);
}

void TFrmMacro::Refresh() {
    // Clearing and filling the list can change its current row. Unsilenced,
    // OnMacroSelectionChanged would then write such a passing row into the set as the macro index.
    FShowing = true;
    ListBoxMacroList->clear();
    ListBoxMacroList->setEnabled(false);
    FShowing = false;
    // With no macros the list stays disabled from above, and the fields that a former macro filled
    // are emptied by hand because ShowCurrentMacro is not reached.
    if (Macros().MacroListCount() == 0) {
        ListBoxMacroKey->clear();
        BSBTNDELETEMACRO->setEnabled(false);
        TextBoxSelectedMacroName->clear();
        LabelAllDelayTime->setText(QStringLiteral("0"));
        lableTotalActions->setText(QStringLiteral("0"));
        return;
    }
    ListBoxMacroList->setEnabled(true);
    FShowing = true;
    for (const TMACROKEYINFO& macro : Macros().MacroKeyInfoList()) {
        // The item adds itself at the end of the list, so list row and macro index are the same
        // number. The selection handlers rely on this when they pass a row to SetMacroListIndex.
        auto* item = new QListWidgetItem(U16(MacroNameOf(macro)), ListBoxMacroList);
        item->setIcon(ErrorIcon(false));
    }
    FShowing = false;
    ListBoxMacroList->setFocus();
    const int index = Macros().MacroListIndex();
    ListBoxMacroList->setCurrentRow(index);
    if (index >= 0 && index < ListBoxMacroList->count()) {
        // Called directly because setCurrentRow sends no signal when the row does not change; the
        // macro is shown in either case.
        ShowCurrentMacro();
    }
    UpdateErrorIcons();
}

// Moves the set's index first and the list row after it. An unknown name returns false and leaves
// the selection untouched.
bool TFrmMacro::SelectMacroByName(const std::u16string& name) {
    const int index = Macros().IndexOfMacroName(name);
    if (index < 0) {
        return false;
    }
    Macros().SetMacroListIndex(index);
    ListBoxMacroList->setCurrentRow(index);
    ShowCurrentMacro();
    return true;
}

void TFrmMacro::OnMacroSelectionChanged() {
    if (FShowing) {
        return;
    }
    const int row = ListBoxMacroList->currentRow();
    if (row >= 0 && ListBoxMacroList->count() > 0) {
        // During a recording the button has to stay off, as SetEditingEnabled left it.
        BSBTNDELETEMACRO->setEnabled(!FRecording);
        Macros().SetMacroListIndex(row);
        ShowCurrentMacro();
    } else {
        BSBTNDELETEMACRO->setEnabled(false);
        TextBoxSelectedMacroName->clear();
    }
}

// Builds a row that belongs to no list yet; the caller hands it over by adding it to the action
// tree. The kind in column 0 is the row's real type, from which ActionRowTexts works. A delay row
// fills only the time column, a key or mouse row only the icon and the name.
QTreeWidgetItem* TFrmMacro::MakeRow(int kind, const QString& name, const QString& delay) {
    auto* row = new QTreeWidgetItem;
    row->setData(0, KindRole, kind);
    if (kind == RowDelay) {
        row->setData(0, BindingRole, QStringLiteral("DELAY"));
        row->setText(2, delay);
        row->setForeground(2, QColor::fromRgba(skin::TextMuted));
    } else {
        const bool down = kind == RowKeyDown || kind == RowMouseDown;
        row->setIcon(0, ArrowIcon(down));
        // The blank merely sets the name off from the column edge; ActionRowTexts trims it away
        // again.
        row->setText(1, QLatin1Char(' ') + name);
        row->setForeground(1, QColor::fromRgba(down ? skin::Text : skin::TextMuted));
    }
    return row;
}

// Adds one row at the end for a delay, key or mouse action. Row numbers are used as action indexes
// by the selection handler and by EditDelay, which holds as long as every action in the macro has
// its row.
void TFrmMacro::AddActionRow(const TMACROKEY& action) {
    switch (action.nKeyType) {
    case MACRO_ACTION_DELAY:
        ListBoxMacroKey->addTopLevelItem(MakeRow(RowDelay, {}, QString::number(action.delayMs())));
        break;
    case MACRO_ACTION_KEY:
        ListBoxMacroKey->addTopLevelItem(
            MakeRow(action.nKeyState == KEY_STATE_DOWN ? RowKeyDown : RowKeyUp,
                    QString::fromStdString(GetKeyDescription(action.VALUE1, action.VALUE2)), {}));
        break;
    case MACRO_ACTION_MOUSE:
        // Mouse button names go through the translation, key names appear as the key table gives
        // them. A mouse action passes 0 where a key passes its VALUE2.
        ListBoxMacroKey->addTopLevelItem(
            MakeRow(action.nKeyState == KEY_STATE_DOWN ? RowMouseDown : RowMouseUp,
                    translateQ(QString::fromStdString(GetKeyDescription(action.VALUE1, 0))), {}));
        break;
    default:
        break; // other types have no row
    }
}

void TFrmMacro::ShowCurrentMacro() {
    // Filling the controls would otherwise call UpdateLoop and the selection handler, which would
    // write half-filled controls back into the macro.
    FShowing = true;
    // Clearing the rows also destroys an open delay editor and its row. The reset makes the
    // editor's closing handler return before it touches that row.
    FDelayRow = -1;
    const int selected = ListBoxMacroList->currentRow();
    TextBoxSelectedMacroName->setText(selected >= 0 ? ListBoxMacroList->item(selected)->text()
                                                    : QString());
    ListBoxMacroList->setEnabled(false);
    ListBoxMacroKey->clear();
    TuiActionsClass* actions = HaveCurrentMacro() ? Macros().CurrentMacroAction() : nullptr;
    // Stays zeroed when there is no current macro, so the window then shows looping by count with
    // a count of 0 and no recorded delays.
    TMACROKEYINFO info{};
    if (actions != nullptr) {
        Macros().GetCurrentMacroKeyItem(info);
    }
    BTNLOOPRUN->setChecked(info.nLoopRunWhenPressed != 0);
    // The count box is derived from the stored repeat flag and not from the count, so exactly one
    // of the two modes is ticked whatever the record holds.
    BtnMacroLoop->setChecked(!BTNLOOPRUN->isChecked());
    BoxMacroLoop->setEnabled(BtnMacroLoop->isChecked());
    BoxMacroLoop->setValue(info.nLoopCount);
    if (actions != nullptr) {
        for (const TMACROKEY& action : actions->Actions()) {
            AddActionRow(action);
        }
    }
    ListBoxMacroList->setEnabled(!FRecording);
    BtnAutoDelay->setChecked(info.nAutoAddDelay == 1);
    // The stored index may be -1 or lie beyond the rows, and then no row is selected. The noted
    // selection is set by hand because FShowing keeps the handler from doing it.
    if (actions != nullptr && actions->ActionIndex() >= 0 &&
        actions->ActionIndex() < ListBoxMacroKey->topLevelItemCount()) {
        ListBoxMacroKey->setCurrentItem(ListBoxMacroKey->topLevelItem(actions->ActionIndex()));
        FNotedSelection = actions->ActionIndex();
    }
    LabelAllDelayTime->setText(QString::number(actions != nullptr ? actions->TotalDelay() : 0));
    // Delay rows count too: a press, a wait and a release make 3.
    lableTotalActions->setText(QString::number(ListBoxMacroKey->topLevelItemCount()));
    FShowing = false;
}

void TFrmMacro::UpdateErrorIcons() {
    const auto& list = Macros().MacroKeyInfoList();
    // Stops at the shorter of the two lists, so neither is read past its end if they differ in
    // length.
    for (int i = 0; i < ListBoxMacroList->count() && i < static_cast<int>(list.size()); ++i) {
        const bool error = list[static_cast<size_t>(i)].HaveErrors >= 1;
        QListWidgetItem* item = ListBoxMacroList->item(i);
        // Keeps the state as data, so it can be read from the item without examining the picture.
        item->setData(ErrorRole, error);
        item->setIcon(ErrorIcon(error));
    }
}

// Gives the visible rows as plain text, in order. A press of A, a delay of 60 and the release
// become "D A", "60 ms" and "U A"; key and mouse rows look alike.
QStringList TFrmMacro::ActionRowTexts() const {
    QStringList rows;
    for (int i = 0; i < ListBoxMacroKey->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = ListBoxMacroKey->topLevelItem(i);
        const QString name = row->text(1).trimmed();
        switch (row->data(0, KindRole).toInt()) {
        case RowDelay:
            rows << row->text(2) + QStringLiteral(" ms");
            break;
        case RowKeyDown:
        case RowMouseDown:
            rows << QStringLiteral("D ") + name;
            break;
        default:
            rows << QStringLiteral("U ") + name;
            break;
        }
    }
    return rows;
}

void TFrmMacro::NewMacro() {
    if (Macros().IsFull()) {
        ShowMessageBox(translateQ("WARNING"), translateQ("TOO MANY MACROS TO BE CREATE!"), this);
        return;
    }
    std::u16string name;
    // The name comes back empty on CANCEL, and an empty name entered with OK is treated the same
    // way.
    if (ShowCreateMacroDialog(name, this) == ModalResultOK && !name.empty()) {
        const QString text = U16(name);
        bool found = false;
        for (int i = 0; i < ListBoxMacroList->count(); ++i) {
            // A name already in the list selects that macro instead of creating a second one,
            // which matters because DeleteCurrentMacro finds its macro by name. The comparison is
            // case-sensitive, so "Jump" and "jump" count as different.
            if (ListBoxMacroList->item(i)->text() == text) {
                ListBoxMacroList->setFocus();
                ListBoxMacroList->setCurrentRow(i);
                found = true;
                break;
            }
        }
        if (!found) {
            Macros().CreateNewMacro(name);
            Refresh();
        }
    }
    FMacroSetClass.SaveBackCurrentMacroClassDataToCurrentMacroList();
}

void TFrmMacro::DeleteCurrentMacro() {
    const int row = ListBoxMacroList->currentRow();
    if (!HaveCurrentMacro() || row < 0) {
        return;
    }
    if (ShowMessageBox(translateQ("DELETE THIS MACRO?"),
                       translateQ("ARE YOU SURE YOU WANT TO DELETE THIS MACRO?"),
                       this) == ModalResultCancel) {
        return;
    }
    // The name is read from the row before Refresh empties the list. Refresh then selects
    // whichever macro index the set holds after the deletion.
    FMacroSetClass.DeleteMacro(ToU16(ListBoxMacroList->item(row)->text()));
    FMacroSetClass.SaveBackCurrentMacroClassDataToCurrentMacroList();
    Refresh();
}

// Takes a snapshot of the recording controls. OnLiveKey and OnRecordingStopped both use it, so the
// preview and the stored list follow the same ticks; the check boxes are disabled while recording.
TRecordingOptions TFrmMacro::Options() const {
    TRecordingOptions options;
    options.autoDelay = BtnAutoDelay->isChecked();
    options.customDelay = BtnCustomDelay->isChecked();
    options.customDelayValue = NumBoxDelay->value();
    options.loop = BtnMacroLoop->isChecked();
    options.loopValue = BoxMacroLoop->value();
    return options;
}

void TFrmMacro::SetEditingEnabled(bool enabled) {
    // Reaches every button in the window, check boxes, OK, CANCEL and the close button included.
    // Stop is left out because it works the other way round: it is enabled while the others are
    // not.
    for (auto* button : findChildren<QAbstractButton*>()) {
        if (button != BtnMacroStop) {
            button->setEnabled(enabled);
        }
    }
    ListBoxMacroList->setEnabled(enabled);
    ListBoxMacroKey->setEnabled(enabled);
    if (enabled) {
        // The loop above enabled the delete button regardless of the selection, so it is corrected
        // here.
        BSBTNDELETEMACRO->setEnabled(ListBoxMacroList->currentRow() >= 0);
    }
}

// Without after the recording replaces the macro's actions (mode 0); with it the recording goes in
// behind the selected action (mode 2). A call during a recording does nothing.
void TFrmMacro::StartRecording(bool after) {
    if (FRecording) {
        return;
    }
    if (ListBoxMacroList->currentRow() < 0 || ListBoxMacroList->count() == 0 ||
        !HaveCurrentMacro()) {
        // The button stays pressed after a click, so it has to be released by hand when no
        // recording begins.
        BtnMacroStart->setChecked(false);
        return;
    }
    LayoutActionsFull->hide();
    FRecordMode = after ? 2 : 0;
    if (!after) {
        // Empties the view only. The stored actions remain until OnRecordingStopped replaces them.
        ListBoxMacroKey->clear();
    }
    // The counters of preview rows start again at 0; InsertLiveRow uses the first for mode 0 and
    // the second for mode 2.
    FLivePosition[0] = 0;
    FLivePosition[1] = 0;
    uiHook1.RecordKeyboardMacroKeyEx();
    SetEditingEnabled(false);
    BtnMacroStart->setChecked(true);
    // SetEditingEnabled skips this button, so it is switched on separately.
    BtnMacroStop->setEnabled(true);
    BtnMacroStop->setChecked(true);
    FRecording = true;
}

// Does nothing while idle, so OK, CANCEL and close can call it without testing first. The result
// is not handled here: it arrives through the hook's stop callback in OnRecordingStopped.
void TFrmMacro::StopRecording() {
    if (!FRecording) {
        return;
    }
    BtnMacroStart->setChecked(false);
    FLivePosition[0] = 0;
    FLivePosition[1] = 0;
    FRecording = false; // the stored list is shown as in the idle window
    uiHook1.StopRecordKeyboardMacroKeyEx();
    SetEditingEnabled(true);
    BtnMacroStop->setChecked(false);
    BtnMacroStop->setEnabled(false);
}

// Works out where the next preview row belongs and gives the row to the tree. A new recording
// fills rows 0, 1, 2 and so on. Recording after a noted selection of 4 fills 5, 6, 7, and with a
// selection of -1 it starts at 0.
void TFrmMacro::InsertLiveRow(QTreeWidgetItem* row) {
    int at = 0;
    if (FRecordMode == 0) {
        at = FLivePosition[0]++;
    } else {
        at = std::max(FNotedSelection, -1) + 1 + FLivePosition[1]++;
    }
    // Keeps the position within the existing rows; the row count itself is allowed and appends.
    at = std::clamp(at, 0, ListBoxMacroKey->topLevelItemCount());
    ListBoxMacroKey->insertTopLevelItem(at, row);
    ListBoxMacroKey->scrollToItem(row);
}

void TFrmMacro::OnLiveKey(int32_t, int32_t state, int32_t, uint32_t totalTime,
                          const std::string& name) {
    // Hidden at each key and shown again below if needed, so the notice always speaks of the
    // latest key.
    LayoutActionsFull->hide();
    const TLiveStep step = LiveStepFor(ListBoxMacroKey->topLevelItemCount(), totalTime, Options());
    // A full list takes neither the delay nor the key, so no delay is left standing without the
    // key it leads to.
    if (step.full) {
        LayoutActionsFull->show();
        return;
    }
    // The delay is the wait before this key, so its row goes in first. It is present only when
    // LiveStepFor asks for one under the current options.
    if (step.delayRow) {
        InsertLiveRow(MakeRow(RowDelay, {}, QString::number(*step.delayRow)));
    }
    InsertLiveRow(MakeRow(state != 0 ? RowKeyDown : RowKeyUp, QString::fromStdString(name), {}));
    lableTotalActions->setText(QString::number(ListBoxMacroKey->topLevelItemCount()));
}

void TFrmMacro::OnRecordingStopped(const TMacroKeyList& entries) {
    if (!HaveCurrentMacro()) {
        return;
    }
    TMACROKEYINFO current{};
    Macros().GetCurrentMacroKeyItem(current);
    // Built from the hook's entries and the current macro's record, not from the preview rows,
    // which AfterActionEdit throws away when it redraws.
    const TMACROKEYINFO record = StoreRecording(current, entries, Options());
    if (FRecordMode == 0) {
        Macros().CurrentMacroAction()->SetMacroKeyInfo(record);
    } else {
        // The place comes from the action index in the set, which the selection handler leaves
        // alone while recording.
        Macros().InsertMacroAfter(record, Macros().CurrentMacroAction()->ActionIndex());
    }
    AfterActionEdit();
}

// The pairing check and its repair, then the copy into the set, so that what the repair
// removed reaches the set (and the file on OK) at once.
void TFrmMacro::AfterActionEdit() {
    if (HaveCurrentMacro()) {
        TuiActionsClass* actions = Macros().CurrentMacroAction();
        actions->CheckErrors();
        actions->RemoveErrors();
    }
    FMacroSetClass.SaveBackCurrentMacroClassDataToCurrentMacroList();
    ShowCurrentMacro();
    UpdateErrorIcons();
}

// Applies one tool at the set's action index, not at the tree's current row. AfterActionEdit then
// redraws from the changed list, so no tool has to move rows itself.
void TFrmMacro::RunEditTool(TEditTool tool) {
    if (!HaveCurrentMacro() || FRecording) {
        return;
    }
    TuiActionsClass& actions = *Macros().CurrentMacroAction();
    const int index = actions.ActionIndex();
    switch (tool) {
    case TEditTool::RecordAfter:
        StartRecording(true);
        // Leaves without AfterActionEdit: nothing has changed yet, and OnRecordingStopped calls it
        // when the recording ends.
        return;
    case TEditTool::Delete:
        actions.DeleteAction(index);
        break;
    case TEditTool::MoveUp:
        actions.MoveUpAction(index);
        break;
    case TEditTool::MoveDown:
        actions.MoveDownAction(index);
        break;
    case TEditTool::Paste:
        actions.PasteAction(index);
        break;
    case TEditTool::Cut:
        actions.CutAction(index);
        break;
    case TEditTool::Copy:
        actions.CopyAction(index);
        break;
    }
    AfterActionEdit();
}

void TFrmMacro::InsertMouseAction(int menuItem) {
    // A result of 0 stands for a menu entry without a button, and the test below then inserts
    // nothing.
    const uint8_t button = MouseButtonOfMenuItem(menuItem);
    if (!HaveCurrentMacro() || FRecording || button == 0) {
        return;
    }
    TuiActionsClass& actions = *Macros().CurrentMacroAction();
    const std::vector<TMACROKEY> click = MouseClickActions(button, BtnAutoDelay->isChecked());
    // The click is refused as a whole if it does not fit, so a press is never stored without its
    // release.
    if (!ActionsFit(actions.GetCount(), click.size())) {
        return;
    }
    // One after another after the selection, so the click stays together and in order.
    int at = actions.IsEmpty() ? 0 : std::max(actions.ActionIndex(), 0);
    for (const TMACROKEY& action : click) {
        actions.InsertActionAfter(action, at);
        // Relies on InsertActionAfter leaving the action index on the action just inserted. With a
        // fixed position each new action would land in front of the one before, and the click
        // would come out reversed.
        at = actions.ActionIndex();
    }
    AfterActionEdit();
}

void TFrmMacro::EditDelay(int row) {
    QTreeWidgetItem* item = ListBoxMacroKey->topLevelItem(row);
    // A row number outside the list gives a null item, so a double click on nothing ends here, as
    // does one on a key or mouse row.
    if (item == nullptr || item->data(0, BindingRole).toString() != QStringLiteral("DELAY") ||
        !HaveCurrentMacro() || FRecording) {
        return;
    }
    auto* editor = new QSpinBox;
    editor->setObjectName(QStringLiteral("TextEditDelay"));
    editor->setRange(DelayMinimum, DelayMaximum);
    editor->setValue(Macros().CurrentMacroAction()->GetDelayValue(row));
    editor->setStyleSheet(NumberBoxStyle());
    // The tree takes ownership of the editor, which was created without a parent for that reason.
    ListBoxMacroKey->setItemWidget(item, 2, editor);
    // Marks which row has an open editor; -1 means none, and the closing handler trusts the item
    // pointer only while this matches.
    FDelayRow = row;
    editor->setFocus();
    // The typed delay is taken when the editor is left (Enter or the focus elsewhere), so a
    // delay of several digits is not taken at its first digit.
    connect(editor, &QSpinBox::editingFinished, this, [this, editor, item, row] {
        // Enter and the loss of focus can both report the end of one edit. The first report resets
        // FDelayRow to -1, so the second returns here; so does one that comes after the rows were
        // rebuilt.
        if (FDelayRow != row || !HaveCurrentMacro()) {
            return;
        }
        FDelayRow = -1;
        const int value = std::clamp(editor->value(), DelayMinimum, DelayMaximum);
        Macros().CurrentMacroAction()->SetDelayValue(row, value);
        FMacroSetClass.SaveBackCurrentMacroClassDataToCurrentMacroList();
        // Reads the value back from the macro, so the row shows what was stored and not merely
        // what was typed.
        item->setText(2, QString::number(Macros().CurrentMacroAction()->GetDelayValue(row)));
        LabelAllDelayTime->setText(QString::number(Macros().CurrentMacroAction()->TotalDelay()));
        // Removing the editor can take the focus from it and send editingFinished again, so it is
        // disconnected first.
        editor->disconnect(this);
        ListBoxMacroKey->removeItemWidget(item, 2);
    });
}

void TFrmMacro::UpdateLoop() {
    if (!HaveCurrentMacro() || FShowing) {
        return;
    }
    // The count is stored as 0 unless looping by count is ticked, whatever the box says. The box
    // holds 0 to 255, so the cast loses nothing.
    Macros().SetMacroLoopValue(
        Macros().MacroListIndex(), BTNLOOPRUN->isChecked() ? 1 : 0,
        BtnMacroLoop->isChecked() ? static_cast<uint16_t>(BoxMacroLoop->value()) : 0);
    FMacroSetClass.SaveBackCurrentMacroClassDataToCurrentMacroList();
}

void TFrmMacro::OkClick() {
    // A recording still running is ended before the set is written to the file.
    StopRecording();
    try {
        FMacroSetClass.SaveMacroSetDB();
    } catch (const MacroDatabaseError& error) {
        // Nothing is lost: the edits stay in the set and the window stays open.
        ShowMessageBox(translateQ("WARNING"),
                       translateQ("THE MACRO DATABASE CANNOT BE WRITTEN!") + QLatin1Char('\n') +
                           QString::fromStdString(error.path()),
                       this);
        return;
    }
    done(ModalResultOK);
}

// Asks before leaving, and only OK in the message box closes the window. The result is then
// Cancel; the edits already made to the set in memory are not rolled back here.
void TFrmMacro::CancelClick() {
    StopRecording();
    if (ShowMessageBox(translateQ("WARNING"),
                       translateQ("DO YOU WANT TO LEAVE MACRO MANAGER WITHOUT SAVING?"),
                       this) == ModalResultOK) {
        done(ModalResultCancel);
    }
}

// Escape reaches a QDialog through reject, so it asks the same question as CANCEL. The override
// does not call the base version, and CancelClick closes through done, which does not lead back
// here.
void TFrmMacro::reject() {
    CancelClick();
}

} // namespace zrv
