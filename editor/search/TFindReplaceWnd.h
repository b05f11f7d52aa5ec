#pragma once

#include "editor/search/FindHistory.h"
#include "editor/toolwindows/TOtherWindow.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class TQRXUnicodeEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TDChild;
class TSearchData;

// What the find window asks of the main window and the program; the main
// window sets them, tests set their own. Unset ones do nothing.
struct TFindWindowHooks {
    std::function<void()> SetSearchUntil;    // a new search starts: the limit from the active window
    std::function<void()> ClearSearchUntil;  // the window is left: no limit
    std::function<TFindHistory&()> FindHistory;
    std::function<TReplaceHistory&()> ReplaceHistory;
    std::function<void(int32_t helpContext)> ShowHelp;
};
TFindWindowHooks& FindWindowHooks();

// The modeless window in which the user states what to search for: a text
// (with caret codes, or a regular expression), character and paragraph
// formats, templates, the search area and the options. It edits the
// program's find data directly and keeps the recent searches; it does not
// search itself but hands the search to the active document window. While
// it is active it takes the main window's format commands, which then
// change the searched format. The replace and file-search windows derive
// from it and extend the five virtual operations, calling the inherited
// one. One at a time (FindReplaceWnd); it frees itself when closed.
class TFindReplaceWnd : public TOtherWindow {
    Q_OBJECT
public:
    static constexpr int32_t MinFontSize = 9;
    static constexpr int32_t MaxFontSize = 18;

    explicit TFindReplaceWnd(QWidget* AOwner);
    ~TFindReplaceWnd() override;

    // Whether a search can start; an invalid regular expression shows its
    // message in the status line instead.
    bool CanFind();
    // The find data (Repl false) or the replace data into the macro.
    void RecordFindReplace(bool Repl);

    virtual void FindDataToControls();
    virtual void ControlsToFindData();
    virtual void SetEditFontSize(int32_t size);
    virtual void MyUpdate();
    virtual void MyUpdateFindText();

    // Down or F4 without Alt drops the history list down; true when taken.
    bool EFindReplKeyDown(QKeyEvent* event, QComboBox* CB);
    int32_t EditFontSize() const;

    // The format commands change the searched format.
    intptr_t WindowCommand(int32_t id, intptr_t lParam) override;

    // The controls, for the windows built on this one and for tests.
    TQRXUnicodeEdit* EFindWhat = nullptr;
    QComboBox* CBFindWhat = nullptr;
    QComboBox* CBTextType = nullptr;
    QCheckBox* BCaseSensitive = nullptr;
    QCheckBox* BWholeWords = nullptr;
    QCheckBox* BDecompose = nullptr;
    QCheckBox* BRegEx = nullptr;
    QCheckBox* BNoDiacritics = nullptr;
    QToolButton* BBackwards = nullptr;
    QAction* ABackward = nullptr;
    QPushButton* FindPlain = nullptr;
    QPushButton* FindParagraph = nullptr;
    QPushButton* FindFont = nullptr;
    QLabel* FindFormatShow = nullptr;
    QLabel* FindFontShow = nullptr;
    QToolButton* SBFontPlus = nullptr;
    QToolButton* SBFontMinus = nullptr;
    QPushButton* BFindNext = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* Help = nullptr;
    QPushButton* BSave = nullptr;
    QPushButton* BLoad = nullptr;

    // The data the format commands change.
    TSearchData* DFind = nullptr;
    bool NoUpdate = false;

    // Saved searches in the settings store.
    void BSaveClick();
    void BLoadClick();
    // The searched formats and templates go.
    void FindPlainClick();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Esc closes the window, as its Cancel button does.
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    // The replace data while the focused control has the tag 1 (property
    // "findTag"), else the find data.
    virtual void ChooseDFind();
    void FormChange();
    // The active document window, also while this window has the focus.
    static TDChild* ActiveDocumentWindow();
    TFindHistory& History();
    void FillHistoryList();
    // Each item of CB drawn from its history record, entry(row), in the
    // record's face; ItemHeight pixels high.
    void DrawHistoryItems(QComboBox* CB, std::function<const TSearchData*(int)> entry);
    static void SetHistoryItemHeight(QComboBox* CB, int32_t ItemHeight);
    // Leaving the find edit: an empty find text in the data empties it.
    void EFindWhatExit();
    // Where subclasses put their own controls, above the buttons.
    QVBoxLayout* FindPanel = nullptr;
    QVBoxLayout* ButtonPanel = nullptr;

private:
    void BuildControls();
    void PlaceEditOverList();
    void EnableOptionBoxes();
    void FindParagraphClick();
    void FindFontClick();
    void CBFindWhatClick(int index);

    QWidget* FFindBox = nullptr;  // holds the list with the edit over it
    int32_t FEditFontSize = 10;
    bool FLoading = true;
    bool FPlaced = false;
};

// The open find window, none while there is none.
QPointer<TFindReplaceWnd>& FindReplaceWnd();

// The open find window when it is of kind T; one of another kind is closed
// first (one find or replace window at a time).
template <class T>
T* TakeFindReplaceWnd()
{
    QPointer<TFindReplaceWnd> window = FindReplaceWnd();
    if (window == nullptr)
        return nullptr;
    if (auto* wanted = qobject_cast<T*>(window.data()))
        return wanted;
    window->close();
    if (window != nullptr)
        delete window.data();  // at once, not on the next pass: it hands the focus back now
    return nullptr;
}
