#pragma once

#include "dialogs/hyphenation/THyphenationDlg.h"

#include <QPointer>
#include <cstdint>

class TDChild;

// The hyphenation dialog over a document window: the window searches from
// its caret and inserts at it, the caret stays within the found word (after
// the line's start, not beyond its break) and an undo takes the window's
// last undo step back and searches again from two words before. The
// window's caret shows as active while the dialog is open.
class TChildHyphDlg : public THyphenationDlg {
public:
    static constexpr int32_t UndoCommand = 24325;

    explicit TChildHyphDlg(TDChild& W);
    ~TChildHyphDlg() override;

    TDateiFormat& GetFormat() override;
    void InsertHyphen(const QByteArray& H) override;
    bool FindNext() override;
    void CaretLeft() override;
    void CaretRight() override;
    void PrevHyphenationPos() override;
    void NextHyphenationPos() override;
    bool CanUndo() override { return nUndo > 0; }
    void UndoHyphen() override;

    int32_t nUndo = 0;  // marks inserted here that can still be undone

protected:
    void done(int r) override;

private:
    // The end of the found word: the line's break position.
    int32_t WordEnd() const;
    void MoveCaret(int32_t A);
    void ForceCaret(bool On);

    QPointer<TDChild> FW;  // the owner; gone when its window closes
};
