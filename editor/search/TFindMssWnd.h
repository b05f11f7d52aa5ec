#pragma once

#include "editor/toolwindows/TOtherWindow.h"

#include <QPointer>

class QEvent;
class QPlainTextEdit;
class QPushButton;

// The witness search: the witnesses a reading must have, those it must not
// have and the constellation rules, edited in the program's FindMssData.
// Find Next writes the fields back as normalised lists, records the search
// for the macro and lets the active document window find the next entry
// (command 41054). Switch swaps the two lists. Opening and leaving the
// window free the search of the selection limit. One at a time
// (FindMssWnd); it frees itself when closed.
class TFindMssWnd : public TOtherWindow {
    Q_OBJECT
public:
    explicit TFindMssWnd(QWidget* AOwner);
    ~TFindMssWnd() override;

    // The fields into the record: both lists parsed, duplicates dropped.
    void UpdateRd();
    // The record into the fields: the lists with ", " between witnesses.
    void MyUpdate();
    void BFindNextClick();
    void BExchangeClick();

    QPlainTextEdit* FindMss = nullptr;
    QPlainTextEdit* FindNotMss = nullptr;
    QPlainTextEdit* MRules = nullptr;
    QPushButton* BFindNext = nullptr;
    QPushButton* BExchange = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* Help = nullptr;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // The fields take no line breaks: Enter finds, Esc closes.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildControls();
    void RecordSearch();
};

// The witness search window while there is one.
QPointer<TFindMssWnd>& FindMssWnd();
