#pragma once

#include "core/format/TSchrift.h"
#include "platform/TEscapeCheck.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;
class TDCFile;
class TDChild;
class TSpellChecker;
class TSpellEngines;

// The walk of the spell check through a document window's text, word by
// word from the caret: it skips markup areas, text that is not to be
// proofed and, outside the edit view, hidden text; asks the back-end of
// each word's language whether to show the word; and selects a shown word
// in the window. The dialog shows what it finds.
class TSpellScan {
public:
    // Starts at the beginning of the word at the later of caret and mark.
    TSpellScan(TDChild& W, TSpellEngines& Engines);

    // Whether the visible character at P belongs to a word.
    bool IsWordChar(int32_t P);
    // Finds and shows the next word to ask about; true when one is shown
    // (or Esc stopped the walk), false at the end of the text.
    bool CheckNext();
    // Types Text over the shown word as one undo step; the walk resumes
    // after it.
    void ReplaceWord(const QString& Text);

    const QString& Word() const { return WortW; }  // empty after Esc
    bool Escaped() const { return FEscaped; }
    const QStringList& Suggestions() const { return SLSpell; }
    const TSchrift& Schrift() const { return FSchrift; }
    int32_t LanguageID() const { return FLanguageID; }
    char32_t FollowingChar() const { return FFollowingChar; }
    TSpellChecker* SpellChecker() const;
    int32_t WordStart() const { return A1; }
    int32_t ResumeAt() const { return A3; }
    // Paint events of this window go first while the walk runs.
    void SetPumpWindow(QWidget* window) { FPumpWindow = window; }

private:
    bool CheckWord(bool& reachedFormat);
    bool TakeWholeForm();
    QString WordText(int32_t From, int32_t After);
    bool ShouldCheck();
    void ShowWord();
    void EndCheck();
    int32_t Last() const;
    int32_t Next(int32_t A);

    TDChild& W;
    TDCFile& F;
    TSpellEngines& FEngines;
    QWidget* FPumpWindow = nullptr;
    int32_t A1 = 0;  // start of the current word
    int32_t A2 = 0;  // its last word character
    int32_t A3 = 0;  // after it: where the next search starts
    QString WortW;
    QStringList SLSpell;
    TSchrift FSchrift;
    int32_t FLanguageID = -1;
    char32_t FFollowingChar = 0;
    bool FEscaped = false;
    TEscapePoller FEscape;
};
