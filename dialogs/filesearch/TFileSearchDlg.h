#pragma once

#include "dialogs/filesearch/TFileSearch.h"
#include "editor/search/TFindReplaceWnd.h"

#include <QString>
#include <functional>

class QCheckBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeView;

// "Search Files": the find window with a folder tree, the parts to search
// and the sorted list of the documents found, from which they are opened.
// Search looks through the selected folder (and its subfolders) with
// TFileSearch. While the tree has the focus Enter does not search; while
// the list has it, Enter opens. The selected folder is kept in
// "FileSearch"/"Path".
class TFileSearchDlg : public TFindReplaceWnd {
    Q_OBJECT
public:
    static constexpr int32_t MinWidth = 550, MinHeight = 350;  // pixels

    explicit TFileSearchDlg(QWidget* AOwner);

    void MyUpdateFindText() override;

    // The selected folder, the home folder while none is.
    QString Folder() const;
    void SetFolder(const QString& path);
    TFileSearchParts Parts() const;

    void BFindNextClick();
    // Opens every selected document, then takes the focus back.
    void BOpenClick();

    // Opens one document with its windows; the main window sets it, else
    // the document list opens it.
    std::function<void(const QString&)> OpenDocument;

    QTreeView* ShellTreeView = nullptr;
    QCheckBox* BSubDirs = nullptr;
    QGroupBox* GBParts = nullptr;
    QCheckBox* BText = nullptr;
    QCheckBox* BApparatus = nullptr;
    QCheckBox* BNotes = nullptr;
    QCheckBox* BHeader = nullptr;
    QListWidget* LBFound = nullptr;
    QPushButton* BOpen = nullptr;
    QLabel* LResult = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildFolderControls();
    void BuildResultControls();
    void ConnectFileSearchControls();
    // The button Enter presses follows the focus.
    void UpdateDefaultButton(QWidget* focused);
    // The selected folder opened out and scrolled into view.
    void ShowCurrentFolder();

    QFileSystemModel* FFolders = nullptr;  // owned by this window
    bool FFollowing = false;               // the view still opens the way to the chosen folder
};

