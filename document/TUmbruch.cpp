/*
 * Keeps the page ends and line starts that a layout found for the main text, and answers which
 * page or line a position lies on. FNeed gathers as bits what is wanted of the layout, and stored
 * lines are used only when a line-position bit is set and the layout has come far enough.
 * Otherwise Pos2Zeile turns to the text itself. Get and GetTagData drive the layout, TextChange
 * moves the stored positions after an edit, and InvalidateFromPage marks later pages as no longer
 * done.
 */
#include "document/TUmbruch.h"

#include "core/markup/TCommandStr.h"
#include "core/numbers/NumberFormatting.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/seams/TPOManagerBasic.h"
#include "document/seams/TPrintOutsBasic.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/markup/TMarkupWalker.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TAppContext.h"

#include <algorithm>

namespace {

// Prepare requires both of these bits, whereas either bit of NeedLinePositions is enough for
// MayUseLines.
constexpr uint32_t NeedPrepareTags = 0x04 | 0x40;
constexpr uint32_t NeedLinePositions = 0x10 | 0x20;
// Contains 0x40 and 0x20, so a tag also satisfies half of NeedPrepareTags and the test in
// MayUseLines.
constexpr uint32_t NeedTag = 0x68;
constexpr uint32_t NeedSharePageLines = 0x108;
// Includes the bits of NeedSharePageLines and adds 0x200.
constexpr uint32_t NeedShareChapterLines = 0x308;
constexpr int32_t DoneInvalidated = 0x040 | 0x400;
constexpr uint32_t TagWaitMs = 2000;       // how long GetTagData waits for a tag unless forced
constexpr int32_t StageUpdating = 3;       // the layout's background work has reached its update

// A position after an edit at N by DP bytes. Positions inside a deleted
// range collapse to N, so that line starts stay in ascending order.
int32_t Shifted(int32_t p, int32_t N, int32_t DP)
{
    // After 20 bytes are deleted at 100, position 130 becomes 110, and 110 becomes 100 instead of
    // 90.
    return std::max(p + DP, N);
}

}  // namespace

QString TUmbruchPage::FormattedPageNumber() const
{
    return FormatNumber(Page, PTyp);
}

TPrintOutsBasic* TUmbruch::MasterLayout() const
{
    // The active master's layout goes before the document's own; the result may be null, and
    // callers check it.
    TDatei* master = Dateien().ActiveMaster();
    return TPOManagerBasic::Current().GetPO(master != nullptr ? master : D, 0);
}

// Pages laid out while word changes waited (by the background) set the
// entries beside other lines than the printed pages do: where a layout
// can, it makes them again, with the changes applied.
bool TUmbruch::Get()
{
    TPrintOutsBasic* layout = MasterLayout();
    if (layout != nullptr && D != nullptr && !D->ChangeWordQueue().empty())
        FNeed &= ~NeedComplete;
    if ((FNeed & NeedComplete) == 0 && layout != nullptr)
        layout->GetUmbruch(true);
    // FNeed is read again because the layout run may have changed it.
    return (FNeed & NeedComplete) != 0;
}

void TUmbruch::GetNeed(bool WithExternal)
{
    if (D == nullptr || D->Format == nullptr)
        return;
    for (int32_t i = 0; i < D->Format->DCFileCount(); ++i)
        if (TDCFile* part = D->Format->DCFile(i))
            FNeed |= part->GetNeedUmbruch(WithExternal, FNeed);
}

void TUmbruch::PrepareTagsOf(TDCFile& part)
{
    TMarkupWalker walker(part);
    // The pattern is three bytes long, so the search goes on right behind it, even after a command
    // that was skipped.
    for (int32_t at = part.Search(0, "{Q\\"); at >= 0; at = part.Search(at + 3, "{Q\\")) {
        TCommandStr c;
        if (!walker.GetCommand(at + 1, c) || !c.IsCommand("r"))
            continue;
        const QByteArray name = c.A1 <= c.A2 ? part.GetAnsiString(c.A1, c.A2).trimmed() : QByteArray();
        if (name.isEmpty())
            continue;
        TUmbruchTag* tag = GetTag(name);
        if (tag == nullptr)
            tag = AddTag(name);
        // The first place naming a tag fills A1 and the second A2; further ones change nothing.
        const int32_t A = part.TextFilePos1(at);
        if (tag->A1 == -1)
            tag->A1 = A;
        else if (tag->A2 == -1)
            tag->A2 = A;
    }
}

void TUmbruch::Prepare()
{
    if ((FNeed & NeedPrepareTags) != NeedPrepareTags || D == nullptr || D->Format == nullptr)
        return;
    TDateiFormat& format = *D->Format;
    PrepareTagsOf(*format.TxtFile);
    for (int32_t i = 1; i <= format.nNotApp(); ++i)
        if (TAppNotFile* part = format.ANotApp(i))
            PrepareTagsOf(*part);
}

TUmbruchTag* TUmbruch::AddTag(const QByteArray& ATag)
{
    FTags.push_back(TUmbruchTag{ATag});
    // Asking for a tag also asks the layout for what tags need. The returned pointer leads into
    // FTags and must not be used once InvalidateFromPage has dropped the tag.
    FNeed |= NeedTag;
    return &FTags.back();
}

TUmbruchTag* TUmbruch::GetTag(const QByteArray& ATag)
{
    if (ATag.isNull())
        return nullptr;
    auto found = std::find_if(FTags.begin(), FTags.end(), [&](const TUmbruchTag& t) { return t.Tag == ATag; });
    return found != FTags.end() ? &*found : nullptr;
}

bool TUmbruch::GetTagData(const QByteArray& ATag, TUmbruchTag*& UT, bool Force)
{
    UT = GetTag(ATag);
    TPOManagerBasic& manager = TPOManagerBasic::Current();
    // A known tag needs only its own document's layout brought up to the later of its two pages,
    // and only if that layout is not already running. The tag is then looked up anew, as layout
    // work may replace it.
    if (UT != nullptr) {
        TPrintOutsBasic* own = manager.GetPO(D, 0);
        if (own != nullptr && !own->GetIsLayouting()) {
            own->GetPage(std::max(UT->P1, UT->P2), false);
            UT = GetTag(ATag);
        }
    } else if (TPrintOutsBasic* layout = MasterLayout()) {
        TClock& clock = TAppContext::Current().Clock();
        const uint32_t start = clock.GetTickCount();
        // Runs the layout step by step until it has no more to do, the tag has its PZ2, everything
        // is complete or the update stage is reached.
        for (;;) {
            const bool more = layout->Timer();
            UT = GetTag(ATag);
            if (!more || (UT != nullptr && UT->PZ2 >= 0) || (FNeed & NeedComplete) != 0 ||
                layout->UpdateStage() >= StageUpdating)
                break;
            // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to
            // 0x100 is 512 ms. With Force there is no time limit.
            if (!Force && clock.GetTickCount() - start >= TagWaitMs)
                break;
        }
    }
    // True with a null UT means that the layout is complete and has no such tag, so callers must
    // test UT too.
    return UT != nullptr || (FNeed & NeedComplete) != 0;
}

void TUmbruch::InvalidateFromPage(int32_t P)
{
    if (P >= PageCount())
        return;
    // The pages stay in the list and lose only their done bits; a negative P counts from the first
    // page.
    FNeed &= ~NeedComplete;
    for (size_t i = size_t(std::max(P, 0)); i < FPages.size(); ++i)
        FPages[i].Done &= ~DoneInvalidated;
    std::erase_if(FTags, [P](const TUmbruchTag& t) { return t.P1 >= P; });
}

TUmbruchPage* TUmbruch::GetPage(int32_t A)
{
    const int32_t i = PageIndexFor(A);
    return i >= 0 ? &FPages[size_t(i)] : nullptr;
}

TUmbruchPage* TUmbruch::GetCatPage(int32_t A)
{
    // CatA must lie beyond A, while GetPage also accepts a page that ends exactly at A.
    auto found = std::find_if(FPages.begin(), FPages.end(), [A](const TUmbruchPage& p) { return p.CatA > A; });
    return found != FPages.end() ? &*found : nullptr;
}

TUmbruchPage& TUmbruch::GetPages(int32_t i)
{
    // Page numbers here start at 1, and lower ones mean page 1. Asking for a page beyond the end
    // creates it and those before it.
    i = std::max(i, 1);
    if (PageCount() < i)
        FPages.resize(size_t(i));
    return FPages[size_t(i - 1)];
}

// The first page whose end is at or after A; -1 when A lies after the last.
int32_t TUmbruch::PageIndexFor(int32_t A) const
{
    // With page ends 100 and 200, position 100 gives index 0, 101 gives 1 and 201 gives -1.
    for (size_t i = 0; i < FPages.size(); ++i)
        if (FPages[i].A >= A)
            return int32_t(i);
    return -1;
}

// The last line of the page starting at or before A; -1 before its first.
int32_t TUmbruch::LineIndexOn(const TUmbruchPage& page, int32_t A) const
{
    const auto& lines = page.Zeilen;
    // The binary search needs ascending line starts. With starts 10, 20 and 30, position 20 gives
    // 1 and position 5 gives -1.
    auto after = std::upper_bound(lines.begin(), lines.end(), A,
                                  [](int32_t a, const TUmbruchZeile& z) { return a < z.A; });
    return int32_t(after - lines.begin()) - 1;
}

// The start of the line after lineIndex, on this page or a later one; -1
// when there is none.
int32_t TUmbruch::LineStartAfter(int32_t pageIndex, int32_t lineIndex) const
{
    const auto& page = FPages[size_t(pageIndex)];
    // A lineIndex of -1 is allowed and leads to the page's first line.
    if (size_t(lineIndex + 1) < page.Zeilen.size())
        return page.Zeilen[size_t(lineIndex + 1)].A;
    for (size_t i = size_t(pageIndex) + 1; i < FPages.size(); ++i)
        if (!FPages[i].Zeilen.empty())
            return FPages[i].Zeilen.front().A;
    return -1;
}

int32_t TUmbruch::MainTextEnd() const
{
    if (D == nullptr || D->Format == nullptr)
        return 0;
    return D->Format->TxtFile->PosLast() - 3;
}

bool TUmbruch::MayUseLines(int32_t A) const
{
    if (FPages.empty() || (FNeed & NeedLinePositions) == 0)
        return false;
    // While the layout is incomplete, positions behind the last page made so far have no stored
    // line yet.
    return (FNeed & NeedComplete) != 0 || A <= FPages.back().A;
}

bool TUmbruch::StoredLine(int32_t A, int32_t& Zl1, int32_t& Zl2, int32_t& Zl3)
{
    if (!MayUseLines(A))
        return false;
    // Zl1 and Zl2 are the starts of this line and the next, Zl3 the end of the next. With starts
    // 10, 20 and 30 and a text end of 40, position 12 gives 10, 20 and 29, and position 25 gives
    // 20, 30 and 39.
    int32_t p = PageIndexFor(A);
    // MayUseLines lets a position behind the last page through only when the layout is complete,
    // so it belongs to the last page.
    if (p < 0)
        p = PageCount() - 1;
    const TUmbruchPage& page = FPages[size_t(p)];
    const int32_t line = LineIndexOn(page, A);
    if (line >= 0)
        Zl1 = page.Zeilen[size_t(line)].A;
    else
        Zl1 = p > 0 ? FPages[size_t(p - 1)].A + 1 : 1;
    const int32_t end = MainTextEnd();
    const int32_t next = LineStartAfter(p, line);
    Zl2 = next >= 0 ? next : end;
    int32_t after = -1;
    if (next >= 0) {
        // The line after the next one may lie on a later page.
        int32_t q = p;
        int32_t index = line + 1;
        if (size_t(index) >= FPages[size_t(q)].Zeilen.size()) {
            // Pages without lines are passed over to reach the one that holds the next line.
            for (q = p + 1; q < PageCount() && FPages[size_t(q)].Zeilen.empty(); ++q) {
            }
            index = 0;
        }
        after = q < PageCount() ? LineStartAfter(q, index) : -1;
    }
    Zl3 = (after >= 0 ? after : end) - 1;
    return true;
}

bool TUmbruch::StoredChapterLine(int32_t A, int32_t& nKZ, int32_t& lineStart)
{
    if (!MayUseLines(A))
        return false;
    const int32_t p = PageIndexFor(A);
    // Unlike StoredLine, this does not fall back on the last page; on failure the outputs are left
    // untouched.
    if (p < 0)
        return false;
    const TUmbruchPage& page = FPages[size_t(p)];
    const int32_t line = LineIndexOn(page, A);
    if (line < 0 || page.Zeilen[size_t(line)].nKZeile == 0)
        return false;
    nKZ = page.Zeilen[size_t(line)].nKZeile;
    lineStart = page.Zeilen[size_t(line)].A;
    return true;
}

bool TUmbruch::StoredPageLine(int32_t A, int32_t& page, QString& pageText, int32_t& lineOnPage)
{
    const TUmbruchPage* found = GetPage(A);
    if (found == nullptr)
        return false;
    page = found->Page;
    pageText = found->FormattedPageNumber();
    // Counts from 1; 0 means that the position lies before the page's first stored line.
    lineOnPage = LineIndexOn(*found, A) + 1;
    return true;
}

void TUmbruch::Pos2Zeile(int32_t A, int32_t& Zl1, bool NoChapterCheck, int32_t& Zl3, int32_t& Zl2)
{
    TTxtFile* text = D != nullptr && D->Format != nullptr ? D->Format->TxtFile.get() : nullptr;
    // Zl3 stands before Zl2 in this method's parameters but after it in the calls below, so mind
    // the order. Without stored lines and without a text the outputs are not set.
    if (!StoredLine(A, Zl1, Zl2, Zl3)) {
        if (text != nullptr)
            text->Pos2Zeile(A, Zl1, Zl2, Zl3, NoChapterCheck);
        return;
    }
    if (!NoChapterCheck && text != nullptr)
        text->Pos2ZeileCheckChapter(A, Zl1, Zl2);
}

void TUmbruch::TextChange(int32_t N, int32_t DP)
{
    for (auto page = FPages.rbegin(); page != FPages.rend(); ++page) {
        // Going backwards, the first page that ends before N stops the pass, which relies on
        // ascending page ends. With N 50 and DP 5, a line at 40 stays, one at 60 moves to 65 and a
        // page end of 80 to 85.
        if (page->A < N)
            break;
        for (auto line = page->Zeilen.rbegin(); line != page->Zeilen.rend() && line->A >= N; ++line)
            line->A = Shifted(line->A, N, DP);
        page->A = Shifted(page->A, N, DP);
    }
}

bool TUmbruch::SomePartUsesPageLines(bool perPage) const
{
    if (D == nullptr || D->Format == nullptr)
        return false;
    // These parts are numbered from 1, and a missing one is skipped.
    for (int32_t i = 1; i <= D->Format->nNotApp(); ++i)
        if (TAppNotFile* part = D->Format->ANotApp(i); part != nullptr && part->GetUsePageLines() == perPage)
            return true;
    return false;
}

void TUmbruch::SetSharePageLines(bool Value)
{
    // A false Value does nothing: it does not take back bits set earlier.
    if (Value && SomePartUsesPageLines(true))
        SetNeed(NeedSharePageLines);
}

void TUmbruch::SetShareChapterLines(bool Value)
{
    // Looks for a part that does not use page lines, the opposite of the test in
    // SetSharePageLines.
    if (Value && SomePartUsesPageLines(false))
        SetNeed(NeedShareChapterLines);
}
