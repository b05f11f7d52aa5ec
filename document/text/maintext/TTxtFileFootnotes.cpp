// The footnote marks of the main text: their numbers, the incremental
// renumbering after an edit and the removal of marks nothing refers to.
#include "document/text/maintext/TTxtFile.h"

#include "core/GeneralProcs.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/maintext/FootnoteMark.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/maintext/TPageBreakState.h"
#include "document/text/references/TPartRefresh.h"
#include "platform/TAppContext.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Time budget of one RefreshFootnotes call. It is tested before each mark, so a single mark is
// always completed once begun.
constexpr uint32_t RefreshLimitMs = 1500;
constexpr int32_t MaxTagScan = 2045;  // bytes looked back for the tag holding a number
// Values of RestartFootnotes that make Restarts look for a break; with any other value the numbers
// run on.
constexpr uint8_t RestartSection = 1, RestartChapter = 2, RestartPage = 3;
const QString Dagger = QString(QChar(char16_t(FootnoteMark::NoReferencedMark)));

bool IsDigit(uint8_t b)
{
    return b >= '0' && b <= '9';
}

// Parts of other types are left out, and a null D gives an empty list, so callers can loop over
// the result without a check. The pointers still belong to D.
std::vector<TAppNotFile*> EntryParts(TDateiBasic* D)
{
    std::vector<TAppNotFile*> parts;
    if (D != nullptr)
        for (int32_t i = 0; i < D->GetDCFileCount(); ++i)
            if (auto* part = dynamic_cast<TAppNotFile*>(D->GetDCFile(i)))
                parts.push_back(part);
    return parts;
}

// The number stands in the parameters of an entry or cross-reference tag:
// the nearest "{" before it opens "W" or "R" and no "\" lies between.
bool StandsInTagParams(TDCFile& part, int32_t p)
{
    // The backward scan ends at the first "\" or "{" it meets. A number with neither within
    // MaxTagScan bytes, or before the start of the part, counts as plain text.
    for (int32_t q = p - 1; q >= 0 && q >= p - MaxTagScan; --q) {
        const uint8_t c = part.GetChar(q);
        if (c == '\\')
            return false;
        if (c == '{')
            return part.GetChar(q + 1) == 'W' || part.GetChar(q + 1) == 'R';
    }
    return false;
}

bool IsReferencedIn(TDCFile& part, const QByteArray& number)
{
    for (int32_t p = part.Search(0, number.constData()); p >= 0; p = part.Search(p + 1, number.constData())) {
        // The search is textual, so 12 is also found inside 312 or 120. A digit on either side
        // means a longer number, and the hit is skipped.
        if (IsDigit(part.GetChar(p - 1)) || IsDigit(part.GetChar(p + int32_t(number.size()))))
            continue;
        if (StandsInTagParams(part, p))
            return true;
    }
    return false;
}

// Every entry and cross reference of the parts with footnote numbering
// starts and ends on a footnote mark; otherwise a mark may look unused only
// because its note is tied to the words around it.
bool FootnotePartsAreWhole(TTxtFile& text, const std::vector<TAppNotFile*>& parts)
{
    const QList<QByteArray> tags{"{W", "{R"};
    TAppEintrag e;
    for (TAppNotFile* part : parts) {
        // Only parts with a footnote style and the ID 'N' are held to the rule; the others may be
        // tied to ordinary words.
        if (part->FootnoteStyle == 0 || part->IDChar() != 'N')
            continue;
        for (int32_t p = part->Search(0, tags); p >= 0; p = part->Search(p + 2, tags))
            if (part->ReadEintrag(p, e, nullptr) && (!text.IsFootnote(e.W1) || !text.IsFootnote(e.W2)))
                return false;
    }
    return true;
}

// The part's restart rule applies between the previous mark and A: a
// section or chapter tag between them, or another page.
bool Restarts(TTxtFile& text, const TAppNotFile* part, int32_t previous, int32_t A)
{
    if (part == nullptr)
        return false;
    switch (part->RestartFootnotes) {
    case RestartSection: return text.SearchUntil(previous, A, "{S") >= 0;
    case RestartChapter: return text.SearchUntil(previous, A, "{C") >= 0;
    // Both positions need a stored page before they can be compared. Without a page-break state,
    // or with either page unknown, the count does not restart.
    case RestartPage: {
        TPageBreakState* state = text.Events().PageBreakState();
        int32_t page1 = 0, page2 = 0, line = 0;
        QString pageText;
        return state != nullptr && state->StoredPageLine(previous, page1, pageText, line) &&
               state->StoredPageLine(A, page2, pageText, line) && page1 != page2;
    }
    default: return false;
    }
}

}  // namespace

// ---- numbers ----

void TTxtFile::UpdateFootnote(int32_t A, ::TLocation* HasChanged)
{
    // A reference copies the number of the mark it points to. Any other mark is counted on from
    // the nearest earlier mark with the same first item, so earlier marks must already be right.
    // HasChanged may be null.
    TFootnote FR;
    if (!ReadFootnote(A, FR))
        return;
    const PartRefresh::TMonitorWordsOff monitorOff(this);
    if (FR.IsRef != 0) {
        // GetReferencedFootnote overwrites its argument, so it works on a copy; FR is still needed
        // for the overlay. When no mark carries the reference, the dagger stands in place of a
        // number.
        TFootnote target = FR;
        const bool found = GetReferencedFootnote(target) > 0;
        FootnoteMark::Rewrite(*this, A, nullptr, found ? FootnoteMark::NumberText(target) : Dagger.toUtf8(), HasChanged,
                              FootnoteMark::NumberOverlay(D, FR, found ? &target : nullptr));
        return;
    }
    // A is the position just after the mark's "{", so searching back from A - 2 cannot find the
    // mark itself. The digit test rejects longer items: one ending in 1 would otherwise match one
    // ending in 12.
    const QByteArray item = "{ " + FootnoteMark::FirstItem(FR);
    int32_t previous = -1;
    for (int32_t p = A >= 2 ? SearchBack(A - 2, item.constData()) : -1; p >= 0;
         p = p >= 1 ? SearchBack(p - 1, item.constData()) : -1)
        if (!IsDigit(GetChar(p + int32_t(item.size())))) {
            previous = p;
            break;
        }
    // These defaults hold when there is no earlier mark: the count then begins at 1, in style 1.
    int32_t prevNr = 0;
    int32_t prevStyle = 1;
    TFootnote prev;
    if (previous >= 0 && ReadFootnote(previous + 1, prev)) {
        prevNr = prev.ActNr;
        prevStyle = prev.NrTyp;
    }
    // Only the number restarts; the style is still taken over from the previous mark.
    if (previous >= 0 && Restarts(*this, FootnoteMark::PartOf(D, FR), previous, A))
        prevNr = 0;
    // A negative ActNr is a fixed number and stays, while the next mark counts on from its
    // absolute value: after -7 comes 8. A mark with a visible character in Ch shares the previous
    // number, so after 4 it gets 4 again, not 5.
    if (FR.ActNr >= 0)
        FR.ActNr = std::abs(prevNr) + (FR.Ch[0] > u' ' ? 0 : 1);
    // A style of 0 or more follows the previous mark. A negative one is the mark's own, until it
    // equals the previous style: -2 after style 2 becomes 2 and follows from then on.
    if (FR.NrTyp >= 0)
        FR.NrTyp = int8_t(std::abs(prevStyle));
    else if (std::abs(FR.NrTyp) == std::abs(prevStyle))
        FR.NrTyp = int8_t(-FR.NrTyp);
    FootnoteMark::Rewrite(*this, A, &FR, FootnoteMark::NumberText(FR), HasChanged,
                          FootnoteMark::NumberOverlay(D, FR, nullptr));
}

// Finds the first mark of the wanted kind between B and B1, in either order, or up to the end of
// the text when B1 is negative. The result is the position after "{"; on -1, FR is unchanged.
int32_t TTxtFile::Pos2Footnote(int32_t B, int32_t B1, TFootnote& FR, bool Ref)
{
    const int32_t lo = B1 < 0 ? B : std::min(B, B1);
    const int32_t hi = B1 < 0 ? PosLast() - 1 : std::max(B, B1);
    // Starting one byte earlier lets a position returned by this method find the same mark again.
    // RefreshFootnotes relies on this when it passes p + 1 for both bounds.
    for (int32_t p = SearchUntil(std::max(lo - 1, 0), hi, "{ "); p >= 0; p = SearchUntil(p + 2, hi, "{ ")) {
        TFootnote f;
        if (ReadFootnote(p + 1, f) && (f.IsRef != 0) == Ref) {
            FR = f;
            return p + 1;
        }
    }
    return -1;
}

// Writes FR into the first matching mark. For a mark that is no reference, UpdateFootnote then
// counts again, so a non-negative ActNr in FR lasts only if it agrees with the marks before.
void TTxtFile::ChangeFootnote(int32_t N, int32_t M, const TFootnote& FR, bool Ref)
{
    TFootnote found;
    const int32_t A = Pos2Footnote(N, M, found, Ref);
    if (A < 0)
        return;
    {
        const PartRefresh::TMonitorWordsOff monitorOff(this);
        FootnoteMark::Rewrite(*this, A, &FR, FootnoteMark::NumberText(FR), nullptr,
                              FootnoteMark::NumberOverlay(D, FR, nullptr));
    }
    if (!Ref)
        UpdateFootnote(A, nullptr);
}

// Returns the position after the target's "{" and fills FR with the target. That position is at
// least 1, which leaves 0 free to mean no target.
int32_t TTxtFile::GetReferencedFootnote(TFootnote& FR)
{
    if (FR.Ref == 0)
        return 0;
    TFootnote f;
    for (int32_t p = Search(0, "{ "); p >= 0; p = Search(p + 2, "{ "))
        if (ReadFootnote(p + 1, f) && f.IsRef == 0 && f.Ref == FR.Ref) {
            FR = f;
            return p + 1;
        }
    return 0;
}

// ---- renumbering after an edit ----

bool TTxtFile::RefreshFootnotes(int32_t A, TDCFile& AppNot, int32_t* StoppedAt)
{
    // Returns false only when time ran out. StoppedAt then holds the first mark not yet handled
    // and can be passed as A to go on; otherwise it is not written.
    auto* notes = dynamic_cast<TAppNotFile*>(&AppNot);
    if (notes == nullptr)
        return true;
    const TBusyGuard busy;
    TClock& clock = TAppContext::Current().Clock();
    const uint32_t start = clock.GetTickCount();
    bool finished = true;
    bool havePrevious = false;
    int32_t previousStored = 0;
    int32_t lastWord = -1;
    for (int32_t p = Search(std::max(A - 1, 0), "{ "); p >= 0; p = Search(p + 2, "{ ")) {
        // The unsigned difference stays right even when the tick counter wraps around.
        if (clock.GetTickCount() - start >= RefreshLimitMs) {
            finished = false;
            if (StoppedAt != nullptr)
                *StoppedAt = p + 1;
            break;
        }
        TFootnote FR;
        if (!ReadFootnote(p + 1, FR))
            continue;
        // References are refreshed whatever part they belong to, since the mark they point to may
        // just have got a new number.
        if (FR.IsRef != 0) {
            UpdateFootnote(p + 1, nullptr);
            continue;
        }
        if (FR.Typ != notes->IDChar() || FR.Nr != notes->Nr)
            continue;
        // Only an unbroken run is moved up: stored 3, 4, 5 become 4, 5, 6. A fixed number, a gap
        // or a restart at 1 ends the run, because the marks after it do not depend on the edit.
        if (FR.ActNr < 0 || (havePrevious && FR.ActNr != previousStored + 1))
            break;
        havePrevious = true;
        // The old number is kept, before the increment, because the next mark still carries its
        // own old number and is compared with it.
        previousStored = FR.ActNr;
        ++FR.ActNr;
        ChangeFootnote(p + 1, p + 1, FR, false);
        lastWord = Pos2Wort(p + 2);
    }
    // The entries show the numbers too, so those from A's word up to the end of the line after the
    // last changed mark are updated. If no mark changed, nothing is done.
    if (lastWord >= 0) {
        const int32_t from = notes->GetSynchronizePos(Pos2Wort(A));
        const int32_t after = notes->GetSynchronizePos(lastWord + 1);
        const int32_t cr = notes->SearchUntil(after, notes->PosLast() - 1, "\r\n");
        const int32_t until = cr >= 0 ? cr : notes->PosLast() - 1;
        for (int32_t p = notes->SearchUntil(from, until, "{W"); p >= 0; p = notes->SearchUntil(p + 2, until, "{W"))
            notes->UpdateReference(p, nullptr, 0);
    }
    return finished;
}

// ---- removing marks nothing refers to ----

// Marks are referred to by their word numbers in the tags of the entry
// parts; the queued word changes are applied first, so that no tag still
// carries an old number when the marks are judged.
void TTxtFile::DeleteUnusedFootnotes()
{
    if (!Events().CleanFootnotes() || D == nullptr)
        return;
    D->UpdateWordChanges();
    const std::vector<TAppNotFile*> parts = EntryParts(D);
    bool verified = false;
    TFootnote FR;
    // Going backwards, a removal shifts only text that has already been examined, so the positions
    // still to come stay valid.
    for (int32_t p = SearchBack(PosLast() - 1, "{ "); p >= 0; p = p >= 1 ? SearchBack(p - 1, "{ ") : -1) {
        if (!ReadFootnote(p + 1, FR) || FR.IsRef != 0)
            continue;
        const QByteArray number = QByteArray::number(Pos2Wort(p + 2));
        if (std::any_of(parts.begin(), parts.end(), [&](TAppNotFile* part) { return IsReferencedIn(*part, number); }))
            continue;
        // The parts are checked once, at the first mark found unused. If they fail, the method
        // returns before anything has been removed.
        if (!verified) {
            if (!FootnotePartsAreWhole(*this, parts))
                return;
            verified = true;
        }
        const int32_t closing = AreaScan::ClosingOf(*this, p);
        if (closing > p)
            Ins(p - 1, closing + 3, "");
    }
}
