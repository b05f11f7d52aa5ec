#pragma once

#include "document/TUmbruchPage.h"
#include "document/TUmbruchTag.h"
#include "document/text/maintext/TPageBreakState.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

class TDatei;
class TDCFile;
class TPrintOutsBasic;

// A document's page-break state: what the page layout found out about
// where the main text falls on pages and lines (page records with their
// line starts, page 1 first), the named tags other documents' references
// ask for, and the need bits saying what the layout must compute or has
// computed. The page layout writes it; windows, references and labels read
// it. Line starts of a page ascend, and edits of the main text move them
// (TextChange) so that they keep pointing at the same text.
//
// Need bits used here: 0x400 the pagination is complete; 0x04 with 0x40
// asks for the tags to be prepared; 0x10 or 0x20 lets the stored line
// starts be used.
class TUmbruch : public TPageBreakState {
public:
    static constexpr uint32_t NeedComplete = 0x400;

    explicit TUmbruch(TDatei* ADatei) : D(ADatei) {}

    // Lays the document out through its page layout unless the pagination
    // is complete; whether it is complete then.
    bool Get();
    void SetNeed(uint32_t NU) { FNeed |= NU; }
    void ResetNeed() { FNeed &= ~NeedComplete; }
    uint32_t Need() const { return FNeed; }
    // Every part of the document reports what it needs into the state.
    void GetNeed(bool WithExternal);
    // Records the "r" commands of all parts as tags.
    void Prepare();

    // Tag pointers stay valid until the tags change.
    TUmbruchTag* AddTag(const QByteArray& ATag);
    TUmbruchTag* GetTag(const QByteArray& ATag);
    bool GetTagData(const QByteArray& ATag, TUmbruchTag*& UT, bool Force);
    const std::vector<TUmbruchTag>& Tags() const { return FTags; }
    bool HasTags() const { return true; }

    // P counts the pages from 0.
    void InvalidateFromPage(int32_t P);
    // Page pointers stay valid until the pages change.
    TUmbruchPage* GetPage(int32_t A);
    TUmbruchPage* GetCatPage(int32_t A);
    // Page i (from 1), growing the pages with empty ones when needed.
    TUmbruchPage& GetPages(int32_t i);
    int32_t PageCount() const { return int32_t(FPages.size()); }

    void Pos2Zeile(int32_t A, int32_t& Zl1, bool NoChapterCheck, int32_t& Zl3, int32_t& Zl2);
    // DP bytes were inserted (DP > 0) or deleted (DP < 0) after N.
    void TextChange(int32_t N, int32_t DP);
    void SetSharePageLines(bool Value);
    void SetShareChapterLines(bool Value);

    bool StoredLine(int32_t A, int32_t& Zl1, int32_t& Zl2, int32_t& Zl3) override;
    bool StoredChapterLine(int32_t A, int32_t& nKZ, int32_t& lineStart) override;
    bool StoredPageLine(int32_t A, int32_t& page, QString& pageText, int32_t& lineOnPage) override;

private:
    bool MayUseLines(int32_t A) const;
    int32_t PageIndexFor(int32_t A) const;
    int32_t LineIndexOn(const TUmbruchPage& page, int32_t A) const;
    int32_t LineStartAfter(int32_t pageIndex, int32_t lineIndex) const;
    int32_t MainTextEnd() const;
    bool SomePartUsesPageLines(bool perPage) const;
    TPrintOutsBasic* MasterLayout() const;
    void PrepareTagsOf(TDCFile& part);

    TDatei* D;                         // not owned; the document owns this state
    uint32_t FNeed = 0;
    std::vector<TUmbruchPage> FPages;  // page 1 first
    std::vector<TUmbruchTag> FTags;
};
