#pragma once

#include "editor/window/TDChild.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class TAbschnitt;
class TAppNotFile;
struct TChapter;
class TMarkInsertion;
class TTextPositionInfo;
class TTxtFile;

// The window of a document's main text. Besides what every document
// window does it makes apparatus and notes entries and footnote marks for
// the words at the caret or the selection, and inserts section breaks and
// chapter identifiers. The methods answer whether the text changed, which
// closes the command's undo step.
class TTxtWnd : public TDChild {
public:
    TTxtWnd(TDCFile& AFile, TWindowHost& host);

    TTxtFile& Text() const;

    // The main-text commands this window performs itself.
    static bool Takes(int32_t id);
    bool Command(int32_t id, const TCommandArg& arg);
    // The part a new entry command id goes to when none is named: the one
    // part of its kind shown in a window, else the user's choice; 0 none.
    int32_t ChooseTargetPart(int32_t id);

    // A new entry (AppOrNot 1 apparatus, 2 notes), footnote, or with
    // Single a cross reference, in part Nr of the kind.
    bool NewAppNotReference(bool Single, int32_t Nr, int32_t AppOrNot);
    // A section break at N; only without a selection (M negative).
    bool InsertAbschnitt(int32_t N, int32_t M);
    // Whether a chapter identifier may go at N (M negative) or around N..M.
    bool CanInsertChapter(int32_t N, int32_t M);
    // A chapter identifier around N..M, or one with the text S at N.
    bool InsertChapter(int32_t N, int32_t M);
    bool InsertChapter(int32_t N, const QString& S);
    // The chapter format: of the chapter tag governing A (or the next one),
    // of every tag in A..B, the common format in A1..A2 or of the chapter
    // governing A1, and the chapter dialog over that.
    bool ChangeChapter(int32_t A, const TChapter& Format);
    bool ChangeChapters(int32_t A, int32_t B, const TChapter& Format, bool NoAsk);
    bool GetChapterFormat(int32_t A1, int32_t A2, TChapter& Format);
    bool FormatChapter(int32_t A1, int32_t A2);
    // The section format of N's section, of the sections from N to M's, the
    // common format of the sections in N..M, and the section dialog.
    bool ChangeAbschnittFormat(int32_t N, const TAbschnitt& NA);
    bool ChangeAbschnittFormats(int32_t N, int32_t M, const TAbschnitt& NA);
    void GetAbschnittFormat(int32_t N, int32_t M, TAbschnitt& Format);
    bool FormatSections(int32_t N, int32_t M);
    // The footnote-format dialog on the first mark in A1..A2.
    bool EditReference(int32_t A1, int32_t A2);
    // Numbers the synchronisation commands anew, or with Delete empties
    // their numbers; whether anything changed.
    bool RenumberSyncCommands(bool Delete);

    // A reference to the first footnote mark in N..M (M negative: to the
    // end) on the clipboard; whether the mark had to be given an id.
    bool CopyFootnoteReference(int32_t N, int32_t M);
    // The table-of-contents field from its dialog, outside every area.
    bool InsertTableOfContents();
    // The section and word popup at the caret; it deletes itself on close.
    TTextPositionInfo* ShowPositionInfo();

    // The footnote marks in N..M (M negative: to the end) show their
    // numbers anew; whether any changed.
    bool ClearReference(int32_t N, int32_t M) override;
    void OverwriteMarked() override;
    bool PasteData(const QString& ClipFrm, const QByteArray* Hnd, double DateiID, bool Cut, int32_t N, int32_t M,
                   TSchrift& NeuSchr) override;
    void ShiftReferences(int32_t Diff) override;
    // Moves the caret to word Wort1 and highlights up to word Wort2.
    void Synchronize(int32_t Wort1, int32_t Wort2, bool Exp) override;
    // Then the page that holds the caret goes to the status bar.
    void SetCaretActPos(int32_t AP) override;

private:
    int32_t TargetPart(int32_t Nr, int32_t AppOrNot);
    bool RangeAllowed(int32_t N, int32_t M);
    void TrimWhiteSpace(int32_t& N, int32_t& M);
    bool SingleFootnote(TAppNotFile& part, char letter, int32_t N, int32_t M, bool selected);
    bool FramedFootnote(TAppNotFile& part, char letter, int32_t N, int32_t M, bool selected);
    QByteArray ChapterOpening(int32_t N);
    bool RewriteChapterTag(int32_t p, const TChapter& Format);
};
