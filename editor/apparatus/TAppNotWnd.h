#pragma once

#include "document/text/part/TDCFile.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "platform/TBusyCursor.h"
#include "platform/TUserInteraction.h"

#include <QString>
#include <cstdint>

class TAppNotFile;
struct TAppEintrag;

// The window of an apparatus or notes part. Besides what every document
// window does it makes the entries the main-text window asks for, line
// cross references, sets and clears the flag bits of references, redirects
// entries to other words, deletes and shifts references, finds references
// whose words changed, follows the main text and edits the part's default
// section format. Positions are byte positions of the part; N and M are
// caret and mark (M below 0: no selection).
class TAppNotWnd : public TDChild {
public:
    TAppNotWnd(TDCFile& AFile, TWindowHost& host);

    TAppNotFile& AppNot() const;

    QString PartKindCaption() const override { return QStringLiteral("?"); }
    // A new entry for main-text words W1..W2 with the flag word Flags (0
    // or below: the part's defaults) at its sorted place; an entry for the
    // same words is entered instead. The caret ends at its paragraph's end.
    virtual void NewReference(int32_t W1, int32_t W2, int32_t Flags);
    // A line cross reference to W1..W2 at the caret; closes its own step.
    void NewCrossRef(int32_t W1, int32_t W2);

    // The commands this window kind performs itself; Command answers
    // whether the text changed, which closes the command's undo step.
    virtual bool Takes(int32_t id) const;
    virtual bool Command(int32_t id, const TCommandArg& arg);

    // The reference options of the entries at A1 or in A1..A2; RecParam -1
    // asks the options dialog, otherwise it holds the packed options.
    void EditReference(int32_t A1, int32_t A2, int32_t RecParam);
    // Sets or clears the flag bit the command id names; whether a
    // reference changed.
    bool ManipulateReference(int32_t MsgItemID, int32_t N, int32_t M);
    bool ClearReference(int32_t N, int32_t M) override { return ManipulateReference(41087, N, M); }
    // Without a selection the entry's tag goes and its text stays; with
    // one the selected text and the entry tags in it go. Closes the step.
    void EditDelReference(int32_t N, int32_t M);
    // The entry at the caret takes the words of the main-text window's
    // caret or selection and moves to its sorted place; whether it changed.
    bool RedirectReference();
    void ShiftReferences(int32_t Diff) override;
    // The next entry or cross reference after A whose words changed, with
    // its data; -1 none.
    int32_t GetNextDirty(int32_t A, TAppEintrag& ET);
    // 41050: the next dirty reference (1 found, 0 not); other kinds 0.
    virtual int32_t Search(int32_t SrchType, bool FromCursor);
    void Synchronize(int32_t Wort1, int32_t Wort2, bool Exp) override;
    // Pending word changes first, so that the entries cite current words.
    void Activate();
    void DoActivate() override { Activate(); }

protected:
    // The part's default section format from its dialog, carried into the
    // parts sharing its standard template (41034), or set from a recorded
    // format (122).
    bool FormatDefaultSection();
    bool SetDefaultSection(const TCommandArg& arg);
    bool ConvertFootnote();
    bool MacroPlaying() const;
    // Esc during a loop: asks whether to stop; true to stop.
    bool AbortFormatting();
    void MoveCaretTo(int32_t A);

private:
    int32_t FlagTarget(int32_t MsgItemID, int32_t N);
    bool ChangeOneFlag(int32_t MsgItemID, int32_t N);
    bool ChangeRangeFlags(int32_t MsgItemID, int32_t N, int32_t M);
    void RefreshReference(int32_t A, bool Force);
};

// Keeps the part's window from repainting per change while it lives.
class TWindowUpdateHold {
public:
    explicit TWindowUpdateHold(TDCFile& F) : FF(F) { ++FF.WindowUpdate; }
    ~TWindowUpdateHold() { --FF.WindowUpdate; }
    TWindowUpdateHold(const TWindowUpdateHold&) = delete;
    TWindowUpdateHold& operator=(const TWindowUpdateHold&) = delete;

private:
    TDCFile& FF;
};

