// After a footnote import: the entries behind the insertion point move by
// the inserted words, the new entries get their reference texts, and
// footnote-style entries may become lemma entries.
#include "convert/rtf/TRtfReader.h"

#include "core/witnesses/TAppEintrag.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "resources/StringTable.h"

#include <QList>
#include <algorithm>

namespace rtf_note_entries_detail {

// Every entry and cross reference outside the new range [P1, P2) whose
// words reach the insertion point moves by diff words; an entry that spans
// the insertion point grows and must have its text made again. Then the
// new range gets its footnote numbers and reference texts.
void ShiftPart(TDCFile& part, int32_t P1, int32_t P2, int32_t wordStart, int32_t diff)
{
    int32_t end = P2;
    part.SetMark(end);
    const QList<QByteArray> tags{QByteArrayLiteral("{W"), QByteArrayLiteral("{R")};
    try {
        if (diff != 0) {
            for (int32_t a = part.SearchBack(part.PosLast(), tags); a >= 0;
                 a = a > 0 ? part.SearchBack(a, tags) : -1) {
                if (P1 >= 0 && a >= P1 && a < end)
                    continue;
                TAppEintrag e;
                if (!part.ReadEintrag(a, e, nullptr))
                    continue;
                const int32_t w2 = std::max(e.W1, e.W2);
                if (w2 < wordStart)
                    continue;
                const bool spans = e.W1 <= wordStart;
                e.W2 = w2 + diff;
                if (e.W1 >= wordStart)
                    e.W1 += diff;
                part.ChangeEintragWords(a, e);
                if (spans)
                    part.MakeReferenceDirty(a, char(part.GetChar(a + 1)));
            }
        }
        if (P1 >= 0) {
            for (int32_t a = part.Search(P1, "{ "); a >= 0; a = part.Search(a + 2, "{ "))
                part.UpdateFootnote(a + 1, nullptr);
            for (int32_t a = part.Search(P1, "{W"); a >= 0 && a < end; a = part.Search(a + 2, "{W"))
                part.UpdateReference(a);
        }
    } catch (...) {
        part.ReleaseMark(end);
        throw;
    }
    part.ReleaseMark(end);
}

}  // namespace rtf_note_entries_detail

void TRtfReader::ShiftNewEntries(int32_t wordEnd)
{
    using rtf_note_entries_detail::ShiftPart;
    const int32_t diff = wordEnd - FWordStart;
    const int32_t total = FFormat.nApp() + FFormat.nNot() + 1;
    int32_t done = 0;
    const auto gauge = [&] { DateiShell().SetStatusGauge(std::max(1, done * 100 / total)); };
    gauge();
    ShiftPart(*FFormat.TxtFile, FStartPos + 1, FPos + 1, FWordStart, diff);
    for (int32_t n = 1; n <= FFormat.nApp(); ++n) {
        ++done;
        gauge();
        const TNoteRange range = size_t(n) <= FAppRanges.size() ? FAppRanges[size_t(n - 1)] : TNoteRange();
        ShiftPart(*FFormat.AppNotFromNr('A', n, false), range.P1, range.P2, FWordStart, diff);
    }
    for (int32_t n = 1; n <= FFormat.nNot(); ++n) {
        ++done;
        gauge();
        const TNoteRange range = size_t(n) <= FNotRanges.size() ? FNotRanges[size_t(n - 1)] : TNoteRange();
        ShiftPart(*FFormat.AppNotFromNr('N', n, false), range.P1, range.P2, FWordStart, diff);
    }
    DateiShell().SetStatusGauge(0);
}

// The entries of the part the setting names, old ones included, are
// counted and, where their note quotes main-text words, made lemma entries.
void TRtfReader::ConvertNotesToLemmata(int32_t setting)
{
    if (setting <= 0 || setting > 12)
        return;
    const char kind = setting > 6 ? 'A' : 'N';
    TAppNotFile* part = NotePart(kind, kind == 'A' ? setting - 6 : setting, true);
    if (part == nullptr)
        return;
    TDateiShell& shell = DateiShell();
    shell.SetStatusLine(LoadStr(613));
    part->FootnoteStyle = 0;
    int32_t converted = 0;
    try {
        for (int32_t a = part->Search(0, "{W"); a >= 0; a = part->Search(a + 2, "{W")) {
            shell.SetStatusGauge(std::max(1, int32_t(int64_t(a) * 100 / std::max(1, part->PosLast()))));
            ++FNotesFound;
            if (part->FootnoteToEntry(a, false))
                ++converted;
        }
        FNotesConverted += converted;
        if (converted > 0)
            FFormat.TxtFile->RefreshFootnotes(1, *part);
    } catch (...) {
        shell.SetStatusLine(QString());
        shell.SetStatusGauge(0);
        throw;
    }
    shell.SetStatusLine(QString());
    shell.SetStatusGauge(0);
}
