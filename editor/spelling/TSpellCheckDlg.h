#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

class QLabel;
class QLineEdit;
class TQRXUnicodeEdit;
class QListWidget;
class QPushButton;
class TDChild;
class TSpellEngines;
class TSpellScan;

// The spell check of a document window: shows each word the back-ends
// reject, with their suggestions in the word's font, and lets the user
// change it, go on, ignore it for the program's run or add it to the
// language's custom word list. The walk itself is TSpellScan's; the
// back-ends live as long as the dialog. Modal over its window.
class TSpellCheckDlg : public QDialog {
public:
    // Engines: the back-ends to ask; null for the program's own.
    explicit TSpellCheckDlg(TDChild& W, std::unique_ptr<TSpellEngines> Engines = nullptr);
    ~TSpellCheckDlg() override;

    void ContinueCheck();
    void BNextClick();
    void BChangeClick();
    void BIgnoreClick();
    void BAddClick();
    void BOptionsClick();
    void LBSpellClick();
    void LBSpellDblClick();

    TSpellScan& Scan() const { return *FScan; }
    TSpellEngines& Engines() const { return *FEngines; }

    QLabel* ELanguage = nullptr;
    TQRXUnicodeEdit* ESpell = nullptr;
    QListWidget* LBSpell = nullptr;
    QPushButton* BNext = nullptr;
    QPushButton* BChange = nullptr;
    QPushButton* BIgnore = nullptr;
    QPushButton* BAdd = nullptr;
    QPushButton* BOptions = nullptr;
    QPushButton* BClose = nullptr;
    QPushButton* HelpBtn = nullptr;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TSuggestionDelegate;

    void BuildControls();
    void SaveWordLists();
    void ShowWord();
    void ShowBackEnd();
    void ESpellChange();

    TDChild& FWindow;
    std::unique_ptr<TSpellEngines> FEngines;
    std::unique_ptr<TSpellScan> FScan;
    bool FirstActivate = true;
};

// The open spell check dialog; null when none is open.
TSpellCheckDlg*& SpellCheckDlg();

// Opens the spell check on the window and runs it modally.
void ShowSpellCheck(TDChild& W);
