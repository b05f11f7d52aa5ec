#pragma once

#include "dialogs/templates/TNewFromTemplateModel.h"

#include <QDialog>

class QFileSystemModel;
class QListView;
class QListWidgetItem;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeView;
class TTemplateListView;

// "Use Document Format": a document template from the templates folder, or
// any document file, for a new document or for taking over formats. On OK
// the model's FileName is an existing file. The logic is the model's; this
// class wires it to the widgets.
class TNewFromTemplateDlg : public QDialog {
    Q_OBJECT
public:
    TNewFromTemplateDlg(QWidget* AOwner, const QString& folder);
    ~TNewFromTemplateDlg() override;
    TNewFromTemplateModel& Model() { return FModel; }

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QPlainTextEdit* EDesc = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* TSTemplate = nullptr;
    QWidget* TSFile = nullptr;
    TTemplateListView* LVTemplates = nullptr;
    QTreeView* ShellTreeView = nullptr;
    QListView* SLVFile = nullptr;
    QMenu* ItemPopupMenu = nullptr;
    QFileSystemModel* FolderModel = nullptr;
    QFileSystemModel* FileModel = nullptr;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* MakeTemplatePage();
    QWidget* MakeFilePage();
    void FillTemplates();
    void ShowFolder(const QString& folder);
    void PageShown(int page);
    void TemplateChosen();
    void FileChosen();
    void FileDoubleClicked(const QModelIndex& index);
    void Refresh();
    void TryAccept();
    void RenameCurrent();
    void Renamed(QListWidgetItem* item);
    void DeleteCurrent();
    void ShowPopup();
    QString CurrentFolder() const;

    TNewFromTemplateModel FModel;
};

// Runs the dialog; the chosen file, empty on Cancel.
QString ExecuteNewFromTemplateDlg(QWidget* AOwner);
