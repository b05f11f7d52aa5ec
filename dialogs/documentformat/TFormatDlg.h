#pragma once

#include "dialogs/documentformat/TFormatDlgModel.h"
#include "dialogs/documentformat/TPageTabPresenter.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QPushButton;
class QTabWidget;
class TDocumentTabs;
class TMarginsTab;
class TMarginsTabPresenter;
class TNotesTab;
class TNotesTabPresenter;
class TPageTab;
class TScriptTab;
class TScriptTabPresenter;
class TTemplatesTab;

// "Document Format": every setting of a document's format on ten tabs,
// all editing one working copy. OK checks the numbers (a wrong one keeps
// the dialog open) and copies the result back as one undoable change;
// Cancel throws it away. The dialog opens on the tab shown when it was
// last closed in this run.
class TFormatDlg : public QDialog {
    Q_OBJECT
public:
    enum TTab { Page, Templates, Notes, Margins, Script, Associated, Sigla, Bibliography, General, Legacy };

    TFormatDlg(QWidget* AOwner, TDateiFormat& AFormat, QString& ABeschreibung);
    ~TFormatDlg() override;

    TFormatDlgModel& Model() { return FModel; }
    TPageTabPresenter& PagePresenter() { return *FPagePresenter; }
    TNotesTabPresenter& NotesPresenter() { return *FNotesPresenter; }
    TDocumentTabs& DocumentTabs() { return *FDocumentTabs; }
    // The help context of the tab shown.
    int32_t HelpContext() const { return FHelpContext; }

    void OKBtnClick();

    QTabWidget* PageControl = nullptr;
    TPageTab* PageTab = nullptr;
    TTemplatesTab* TemplatesTab = nullptr;
    TNotesTab* NotesTab = nullptr;
    TMarginsTab* MarginsTab = nullptr;
    TScriptTab* ScriptTab = nullptr;
    QCheckBox* BDefault = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    void BuildTabs();
    void BuildButtons();
    void CreateNotesPresenters();
    void FormCreate();
    void PageControlChange(int index);
    void ReadControls();

    TFormatDlgModel FModel;
    std::unique_ptr<TPageTabPresenter> FPagePresenter;
    std::unique_ptr<TNotesTabPresenter> FNotesPresenter;
    std::unique_ptr<TMarginsTabPresenter> FMarginsPresenter;
    std::unique_ptr<TScriptTabPresenter> FScriptPresenter;
    std::unique_ptr<TDocumentTabs> FDocumentTabs;
    int32_t FHelpContext = 0;
};
