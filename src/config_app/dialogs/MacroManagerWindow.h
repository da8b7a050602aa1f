// TFrmMacro, the macro manager window (757 x 582, borderless): the macro list, the action
// list of the current macro, recording, the action edit tools and the playback options. It
// edits the caller's macro set in place; ShowMacroManager (MacroManager.h) runs it modally.
#pragma once

#include "config_app/dialogs/MacroRecordingRules.h"
#include "input/TuiHook.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class QLineEdit;

namespace zrv {

class HookEventBridge;
class TSkinCheckBox;
class TSkinImage;
class TSkinPictureButton;
class TuiMacroSetClass;
class TuiMenuEx;
class TuiMacroClass;

class TFrmMacro : public QDialog {
    Q_OBJECT
public:
    TFrmMacro(TuiMacroSetClass& macroSet, QWidget* parent = nullptr);
    ~TFrmMacro() override;

    // Fills the macro list and shows the current macro.
    void Refresh();
    // Makes the macro of that exact name current; false when none has it.
    bool SelectMacroByName(const std::u16string& name);
    // The name of the current macro (empty when there is none).
    std::u16string CurrentMacroName() const;

    // The window's actions, as its buttons and menus run them.
    void NewMacro();
    void DeleteCurrentMacro();
    void StartRecording(bool after);
    void StopRecording();
    bool Recording() const { return FRecording; }
    enum class TEditTool { RecordAfter, Delete, MoveUp, MoveDown, Paste, Cut, Copy };
    void RunEditTool(TEditTool tool);
    void InsertMouseAction(int menuItem); // 1 left, 2 right, 3 middle
    void EditDelay(int row);              // the delay editor of a delay row
    TRecordingOptions Options() const;

    // The live preview's and the stored list's rows as text: "D A", "U A", "12 ms", ...
    QStringList ActionRowTexts() const;

    TSkinImage* ImageBack = nullptr;
    QLabel* LabelTitle = nullptr;
    QListWidget* ListBoxMacroList = nullptr;
    TSkinPictureButton* IMGMACROLISTSCROLLUP = nullptr;
    TSkinPictureButton* IMGMACROLISTSCROLLDOWN = nullptr;
    QLineEdit* TextBoxSelectedMacroName = nullptr;
    TSkinPictureButton* BSBTNNEWMACRO = nullptr;
    TSkinPictureButton* BSBTNDELETEMACRO = nullptr;
    QTreeWidget* ListBoxMacroKey = nullptr;
    TSkinPictureButton* BtnMacroStart = nullptr;
    TSkinPictureButton* BtnMacroStop = nullptr;
    QLabel* LabelAllDelayTime = nullptr;
    QLabel* lableTotalActions = nullptr;
    QLabel* LayoutActionsFull = nullptr;
    TSkinCheckBox* BtnAutoDelay = nullptr;
    TSkinCheckBox* BtnCustomDelay = nullptr;
    QSpinBox* NumBoxDelay = nullptr;
    TSkinCheckBox* BtnMacroLoop = nullptr;
    QSpinBox* BoxMacroLoop = nullptr;
    TSkinCheckBox* BTNLOOPRUN = nullptr;
    TSkinPictureButton* BSBTNInsertAction = nullptr;
    TSkinPictureButton* bsbtnDeleteAction = nullptr;
    TSkinPictureButton* bsbtnMoveUpAction = nullptr;
    TSkinPictureButton* bsbtnMoveDownAction = nullptr;
    TSkinPictureButton* BSBTNPasteaction = nullptr;
    TSkinPictureButton* bsbtnCutAction = nullptr;
    TSkinPictureButton* bsbtnCopyAction = nullptr;
    TSkinPictureButton* bsbtnMouseEvent = nullptr;
    TSkinPictureButton* BTNOK = nullptr;
    TSkinPictureButton* BTNCANCEL = nullptr;
    TSkinPictureButton* BTNCLOSE = nullptr;
    TSkinPictureButton* BTNMIN = nullptr;
    TuiMenuEx* uiMenuExMouseEvent = nullptr;
    TuiHook uiHook1;

    void reject() override;

private:
    void BuildControls();
    void BuildOptions();
    void BuildEditTools();
    void LoadSkin();
    void ConnectControls();
    TuiMacroClass& Macros() const;
    bool HaveCurrentMacro() const;
    void ShowCurrentMacro();
    void UpdateErrorIcons();
    void AddActionRow(const TMACROKEY& action);
    QTreeWidgetItem* MakeRow(int kind, const QString& name, const QString& delay);
    void InsertLiveRow(QTreeWidgetItem* row);
    void SetEditingEnabled(bool enabled);
    void AfterActionEdit();
    void UpdateLoop();
    void OnMacroSelectionChanged();
    void OnLiveKey(int32_t key, int32_t state, int32_t extended, uint32_t totalTime,
                   const std::string& name);
    void OnRecordingStopped(const TMacroKeyList& entries);
    void OkClick();
    void CancelClick();

    TuiMacroSetClass& FMacroSetClass;
    HookEventBridge* FBridge = nullptr;
    bool FRecording = false;
    int FRecordMode = 0;    // 0 replaces the actions, 2 inserts after the selection
    int FLivePosition[2]{}; // live insert positions of mode 0 and mode 2
    int FNotedSelection = 0;
    bool FShowing = false; // the lists are being rebuilt: their change handlers stand still
    int FDelayRow = -1;    // the row whose delay editor is open
};

} // namespace zrv
