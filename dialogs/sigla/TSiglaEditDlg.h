#pragma once

#include "witnesses/sigla/TSiglaEditor.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TDateiFormat;

// "Edit Sigla": the sigla of one format with their texts, fonts, wants,
// realms, witnesses and descriptions; the work is TSiglaEditor's, this
// window shows it. Closing with a siglum without witnesses asks first.
// DocumentButton enables "Document..." with the document's refresh and
// rebuild of the sigla.
class TSiglaEditDlg : public QDialog {
    Q_OBJECT
public:
    TSiglaEditDlg(QWidget* owner, TDateiFormat& format, bool documentButton);

    TSiglaEditor& Editor() { return FEditor; }
    // The list's selection and current row as the editor takes them.
    TSiglaRows Rows() const;
    // The list filled again, with the selection rows gives.
    void FillList(const TSiglaRows& rows);
    void ShowCurrent();
    TSiglumFields Fields() const;

    QListWidget* LBSigla = nullptr;
    QPushButton *BUp = nullptr, *BDown = nullptr, *BNew = nullptr, *BDuplicate = nullptr, *BClone = nullptr;
    QPushButton *BDelete = nullptr, *BCopyList = nullptr, *BImportTree = nullptr;
    QPushButton *BFont1 = nullptr, *BFont2 = nullptr, *BApply = nullptr, *BMssGroups = nullptr;
    QPushButton *BDocumentApply = nullptr, *BUndo = nullptr, *BRedo = nullptr, *CancelBtn = nullptr;
    QLineEdit *EText = nullptr, *ESize = nullptr, *EPos = nullptr, *EWant = nullptr, *ERealms = nullptr;
    QPlainTextEdit *MMss = nullptr, *MComments = nullptr;
    QMenu* DocumentMenu = nullptr;

    void BNewClick(TSiglaEditor::TNewKind kind);
    void BUpClick();
    void BDownClick();
    void BDeleteClick();
    void BApplyClick();
    void BFontClick(int32_t which);
    void BMssGroupsClick();
    void BImportTreeClick();
    // The tree of a file as new sigla.
    void ImportTreeFile(const QString& fileName);
    void UndoClick(bool redo);

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls(bool documentButton);
    void Connect();
    void ListClicked();
    void UpdateButtons();

    TSiglaEditor FEditor;
};
