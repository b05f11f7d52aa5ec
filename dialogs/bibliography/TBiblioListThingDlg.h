#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>

class QAction;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class TBiblio;
class TBiblioListThing;

// The common part of the citation and bibliography item dialogs: the list
// of the items of a working copy of the field, and the incremental search
// over the bibliography's used items and its source's items that adds
// items to it. OK copies the working copy into the field.
class TBiblioListThingDlg : public QDialog {
public:
    // The source search stops listing after this time, so that a large
    // library keeps the dialog answering.
    static constexpr uint64_t SourceSearchLimitMs = 3000;

    TBiblioListThingDlg(QWidget* Owner, TBiblioListThing& Field, TBiblio& B);
    ~TBiblioListThingDlg() override;

    void FillItems();
    void Search();
    void ShowSearch();
    void HideSearch();
    bool SearchShown() const;
    // Adds the highlighted result to the working copy.
    void TakeResult();
    void Refresh();
    void OKBtnClick();
    void reject() override;

    TBiblioListThing& WorkingCopy() const { return *R; }

    QListWidget* LBItems = nullptr;
    QLineEdit* EPopup = nullptr;
    QListWidget* LBPopup = nullptr;
    QPushButton* BRefresh = nullptr;
    QAction* ARefresh = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    virtual void ItemSelected() {}
    // Down on the selected item opens the search.
    virtual bool DownOpensSearch() const;
    // The working copy is complete: copy it into the field and close.
    virtual void Confirm();
    // Where the kinds put their own controls, above the buttons.
    QVBoxLayout* Extra() const { return FExtra; }
    bool eventFilter(QObject* watched, QEvent* event) override;

    TBiblioListThing& Ref;
    std::unique_ptr<TBiblioListThing> R;  // the working copy; owned
    TBiblio& Bib;

private:
    bool ItemsKey(QKeyEvent& key);
    bool SearchKey(QKeyEvent& key);
    bool ResultsKey(QKeyEvent& key);

    QVBoxLayout* FExtra = nullptr;
};
