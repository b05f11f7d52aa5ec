#pragma once

#include "core/markup/TTextStatus.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;
class TDateiFormat;
class THyphenationKeys;
class TZKSpinEdit;
struct TFormatSilbentrennung;

// "Hyphenation": manual hyphenation line by line. The search stops at a
// line after which the next word could have been hyphenated and puts a
// caret at the best permitted point of that word; the user inserts a soft
// hyphen ("^-") or an invisible break point ("^!") there, moves the caret,
// goes on to the next line or undoes. Where the text is walked and the
// caret shown is left to the ten virtual operations, implemented over a
// document window and over the print preview. The first activation starts
// the search; the end of the search says so (unless Esc ended it) and
// closes the dialog with OK. While the dialog exists the arrow keys and the
// minus key act on it (THyphenationKeys).
class THyphenationDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int32_t HyphenationHelp = 5032;
    static constexpr int32_t CompleteText = 655;     // "Hyphenation is complete."
    static constexpr int32_t CompleteCaption = 654;  // "Hyphenation"
    static constexpr int32_t MaxMinLetters = 99;

    explicit THyphenationDlg(QWidget* AOwner);
    ~THyphenationDlg() override;

    // ---- the ten operations, in their slot order ----
    virtual void BNextClick();
    // The format whose hyphenation settings apply.
    virtual TDateiFormat& GetFormat() = 0;
    // Inserts the markup text at the caret and updates the view.
    virtual void InsertHyphen(const QByteArray& H) = 0;
    // The next line that can be hyphenated, caret placed; false at the end.
    virtual bool FindNext() = 0;
    virtual void CaretLeft() = 0;
    virtual void CaretRight() = 0;
    virtual void PrevHyphenationPos() = 0;
    virtual void NextHyphenationPos() = 0;
    virtual bool CanUndo() = 0;
    virtual void UndoHyphen() = 0;

    // ---- the buttons ----
    void BHyphClick();
    void BBreakLineClick();
    // With Shift one character, else to the next permitted point.
    void BLeftClick(bool Shift);
    void BRightClick(bool Shift);
    void BUndoClick();
    void BOptionsClick();
    void BOKClick();
    void BCancel2Click();

    // Whether the keys of the hyphenation panel act now.
    bool HyphPanelEnabled() const;
    // The options as OK stores them: Breite from the text in the user's
    // number format (millimetres, one decimal) when it is a number; the
    // letter counts at least 1. Whether anything could be read.
    static void StoreOptions(TFormatSilbentrennung& S, const QString& BreiteText, int32_t Before, int32_t After);

    // The open dialog; the keys act on it.
    static THyphenationDlg* Current();

    TTextStatus St;
    bool Esc = false;
    bool FirstActivate = true;

    QWidget* PHyph = nullptr;
    QPushButton* BClose = nullptr;
    QPushButton* BOptions = nullptr;
    QPushButton* BNext = nullptr;
    QPushButton* BHyph = nullptr;
    QPushButton* BBreakLine = nullptr;
    QPushButton* BUndo = nullptr;
    QToolButton* BLeft2 = nullptr;
    QToolButton* BRight2 = nullptr;
    QWidget* PHyph2 = nullptr;
    QPushButton* BLeft = nullptr;
    QPushButton* BRight = nullptr;
    QWidget* POptions = nullptr;
    QLineEdit* EBreite = nullptr;
    TZKSpinEdit* SEMinLettersBefore = nullptr;
    TZKSpinEdit* SEMinLettersAfter = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* BCancel2 = nullptr;
    QPushButton* HelpBtn = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* MIUndo = nullptr;

protected:
    // A layout of its own for derived dialogs: controls they add to the
    // hyphenation panel go here, below the buttons.
    QWidget* PanelExtra() const { return FPanelExtra; }
    void UpdateUndoControls();
    // Starts the search on the first activation.
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void done(int r) override;

private:
    void MakeControls();
    QWidget* MakeHyphPanel();
    QWidget* MakeOptionsPanel();
    void MakePopupMenu();
    void StartSearch();
    void InsertAndGoOn(const QByteArray& H);
    void SetHyphPanelEnabled(bool On);
    void ShowOptions(bool On);
    bool ShiftHeld() const;

    QWidget* FPanelExtra = nullptr;
    std::unique_ptr<THyphenationKeys> FKeys;
};
