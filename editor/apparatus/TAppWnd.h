#pragma once

#include "core/witnesses/TBlockMs.h"
#include "editor/apparatus/TAppNotWnd.h"

#include <vector>

class TAppFile;

// The window of an apparatus part. Besides the entries it works on the
// witness blocks: building and resolving sigla, the witness-constellation
// search and count, the witness groupings of a block and of an entry's
// readings, the checks for misplaced witnesses and for a positive
// apparatus, reading changes and positive entries; and it offers to keep
// a temporary apparatus when it closes.
class TAppWnd : public TAppNotWnd {
public:
    TAppWnd(TDCFile& AFile, TWindowHost& host);

    TAppFile& App() const;

    QString PartKindCaption() const override;
    bool Takes(int32_t id) const override;
    bool Command(int32_t id, const TCommandArg& arg) override;
    // 41058 misplaced witnesses, 41300 positive apparatus errors (1 found,
    // 0 none, -1 aborted); the other kinds as every entry window.
    int32_t Search(int32_t SrchType, bool FromCursor) override;
    // Siglum tags do not go into a text area.
    void ExIns(const QByteArray& Txt) override;
    void FormClose() override;

    // Builds (Sigla 1 or 2) or resolves (0) the block at N; closes the
    // step of its mode. False when nothing was done.
    bool SiglaBlockBilden(int32_t N, int32_t Realm, int32_t Sigla);
    int32_t GetCaretSiglumRealm();
    // The next block from A that matches the witness find data.
    bool FindSiglaBlock(int32_t A, int32_t& B1, int32_t& B2, bool WithSigla, bool Ausnahmen);
    // From the caret (or the start of a selection that ends at the search
    // limit); selects the block found.
    bool FindSigla(bool WithSigla, bool Ausnahmen);
    bool FindSiglaAgain();
    // The number of blocks that match, with the message telling it.
    int32_t CountConstellations();
    // The start of the witness block that ends at or contains A.
    int32_t BlockStart(int32_t A);
    void GoToBlockStart();
    void ShowAt(int32_t A);
    void ShowBlockWitnesses();
    void ShowVariantGroups();
    // 1 found, 0 none, -1 aborted with Esc.
    int32_t FindMisplacedMss(int32_t A, int32_t& B1, int32_t& B2);
    int32_t FindPositiveAppError(int32_t A, int32_t& B1, int32_t& B2);

    // The limit of searches from the caret, shared by the windows: -1
    // none; 1 marks a range that a match used up.
    static int32_t& SearchUntil();

private:
    // Messages 35 and 53 of a failed constellation search; true when the
    // search goes on.
    bool ConstellationNotFound(int32_t caption);
    bool FindAgain(bool WithSigla, bool Ausnahmen, int32_t caption);
    // Advances the running lists of the witness-list parts to word W and
    // gives the witnesses they list there.
    void PresentAt(int32_t W, std::vector<std::vector<TBlockMs>>& Lists, std::vector<int32_t>& Positions,
                   std::vector<TBlockMs>& Present);
    void ReportSigla(int32_t Caption, int32_t Text, const std::vector<TBlockMs>& Mss);
};
