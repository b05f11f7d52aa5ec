#pragma once

#include "editor/window/TDChild.h"

#include <cstdint>

class THdlFile;

// The window of a document's header and footer part. The part holds one
// block per main-text section: three paragraphs of header and footer text
// and a fourth with the section tag, so paragraph ends are structure that
// typing and pasting must not add to. The methods answer whether the text
// changed, which closes the command's undo step.
class THdlWnd : public TDChild {
public:
    THdlWnd(TDCFile& AFile, TWindowHost& host);

    THdlFile& Header() const;

    // The header and footer commands this window performs itself.
    static bool Takes(int32_t id);
    bool Command(int32_t id, const TCommandArg& arg);

    // Inserted text loses its line feeds: a pasted paragraph end becomes a
    // line break. The document's own rewrites of the part keep them.
    void Insert(int32_t N, int32_t M, const char* PC) override;
    // The paragraphs of the caret's block that the caret or the selection
    // touches take the text of the previous block's paragraphs.
    bool CopyPreviousSection();
    // The reference from the header reference dialog at the caret.
    bool InsertHeaderReference();

    // Header texts cite no words.
    void ShiftReferences(int32_t Diff) override {}
    // The caret goes to the start of the block of Wort1's main-text section.
    void Synchronize(int32_t Wort1, int32_t Wort2, bool Exp) override;

private:
    struct TParagraph {
        int32_t Start;  // first byte
        int32_t End;    // its CR
    };
    std::vector<TParagraph> Paragraphs(int32_t From, int32_t To);
};
