#pragma once

#include "document/text/part/TDocumentDCFile.h"

// A part divided into sections by section tags "{S\...\S}". A tag closes
// its section and stands at the end of the section's last paragraph;
// section 1 begins at position 1, section n + 1 after the paragraph end
// that follows the n-th tag.
class TAbschnittFile : public TDocumentDCFile {
public:
    int32_t ThisAbschnitt(int32_t A) override;
    int32_t AbschnittBeginn(int32_t A) override;
    int32_t Pos2PosAbschnitt(int32_t A) override;
    // The 1-based number of the section containing A.
    int32_t Pos2nAbschnitt(int32_t A);
    // The first position of section N; -1 when there is no such section.
    int32_t nAbschnitt2Pos(int32_t N);
    bool HasFinalSection();
    void NotifyBeforeInsert(int32_t N, int32_t M, int32_t lPC, const char* PC) override;
    void CleanUp(int32_t Flags) override;

    // The section number at a known position.
    int32_t nAbschnittA = 0;
    int32_t nAbschnittN = 1;

protected:
    using TDocumentDCFile::TDocumentDCFile;

    // Clean-up passes that are not forced run at random once in n calls.
    bool CleanUpDue(int32_t n) const;
    int32_t ParagraphEndAfter(int32_t A);
    int32_t LastParagraphStart();

private:
    static constexpr int32_t CacheStep = 5000;  // the cache moves on after this many bytes

    void DropDoubleSectionTags();
    void MoveTextBeforeSectionTags();
    void EnsureFinalParagraphEnd();
    void EnsureFinalSection();
};
