#pragma once

#include "editor/macros/TRepeatMsg.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TTimer;

// The macro editor: a macro shown command by command. It works on its own
// clones of the messages (one per row, owned here); the macro changes only
// on Apply or OK. Rows inside loop blocks are indented by one blank per
// level. Modeless; frees itself when closed, ending a recording it started.
class TEditMacroDlg : public QDialog, public TMacroRecordClient {
public:
    TEditMacroDlg(QWidget* AOwner, TRepeatMsg& AM);
    ~TEditMacroDlg() override;

    void OnStopRecording(TRepeatMsg& M1) override;

    // Opens a settings dialog on the message's typed value and stores the
    // result back; true when the user confirmed. The editor the program
    // opens edits character and paragraph formats and sections; the
    // dialogs of the other kinds are not built yet, so their button
    // changes nothing.
    std::function<bool(TMacroMsg& msg)> EditSettings;

    // ---- for the tests and the handlers ----
    QTableWidget* Grid() const { return SGCommands; }
    int32_t RowCount() const { return int32_t(FRows.size()); }
    QString RowText(int32_t row) const;
    const TMacroMsg& RowMsg(int32_t row) const { return *FRows.at(size_t(row)); }
    TMacroMsg* CurrentMsg() const;
    int32_t CurrentRow() const;
    void SetCurrentRow(int32_t row);
    // Selects the rows first to last (0-based) and makes first current.
    void SelectRows(int32_t first, int32_t last);
    int32_t RecordPicture() const { return FRecordPicture; }
    QPushButton* Button(const char* name) const;

    void BUpClick();
    void BDownClick();
    void BInsertClick();
    void BLoopClick();
    void BRecordClick();
    void BPlayClick();
    void BSaveClick();
    void BSaveAsClick();
    void BApplyClick();
    void OKBtnClick();
    void CancelBtnClick();
    void BSettingsClick();
    void DeleteSelectedRows();
    void TimerTimer();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void SetRowMsg(int32_t row, std::unique_ptr<TMacroMsg> msg);
    void InsertMsg(int32_t row, std::unique_ptr<TMacroMsg> msg);
    void InsertMacro(int32_t row, const TRepeatMsg& macro);
    void DeleteRow(int32_t row);
    void MoveRow(int32_t from, int32_t to);
    void GridToMacro(TRepeatMsg& macro) const;
    void IndentRows();
    void RefreshRowCaption();
    void SetFileName(const QString& name);
    void SaveList(const QString& name);
    void ShowRecording(bool recording);
    void ShowRecordPicture();
    void UpdateSettings();
    // The selection's first and last row; -1 for both without one.
    std::pair<int32_t, int32_t> SelectionRange() const;
    void StopOwnRecording();

    void EWParamChange();
    void ELParamChange();
    void EStringChange();
    void SettingsCtrlClick();

    TRepeatMsg& M;  // not owned; the macro being edited
    bool Updating = false;
    std::vector<std::unique_ptr<TMacroMsg>> FRows;  // the object of each row
    int32_t FRecordPicture = 2;  // 2 idle, 3 and 4 blinking while recording

    QTableWidget* SGCommands = nullptr;
    QTabWidget* PCSettings = nullptr;
    QWidget* PNone = nullptr;
    QWidget* PButton = nullptr;
    QWidget* PString = nullptr;
    QWidget* PShift = nullptr;
    QPlainTextEdit* MSettings = nullptr;
    QLineEdit* EString = nullptr;
    QCheckBox* BShiftShift = nullptr;
    QCheckBox* BShiftControl = nullptr;
    QCheckBox* BShiftAlt = nullptr;
    QLineEdit* EWParam = nullptr;
    QLineEdit* ELParam = nullptr;
    QLabel* FWParamLabel = nullptr;
    QLabel* FLParamLabel = nullptr;
    QPushButton* BRecord = nullptr;
    std::unique_ptr<TTimer> Timer;
};
