// The apparatus and notes entries written as footnotes and endnotes of the
// main text, at the words they refer to.
#include "convert/rtfwriter/TRtfWriter.h"

#include "core/TPreferences.h"
#include "core/witnesses/TAppEintrag.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"

#include <algorithm>

namespace rtf_notes_detail {

constexpr int32_t LettersPerKind = 6;

}  // namespace rtf_notes_detail

// Each part's entries in text order, read once: the scan then passes each
// part once however often it is asked.
void TRtfWriter::PrepareEntryScans()
{
    if (FText == nullptr)
        return;
    const auto add = [this](TAppNotFile* part, bool notes, int32_t nr) {
        if (part == nullptr)
            return;
        TEntryScan scan;
        scan.Part = part;
        scan.Notes = notes;
        scan.Nr = nr;
        for (int32_t p = part->Search(0, "{W"); p >= 0; p = part->Search(p + 2, "{W")) {
            TAppEintrag e;
            // A tag whose entry cannot be read is left out. First words are stored less WordOffset
            // to compare directly with WordAt: with an offset of 100, W1 112 becomes word 12.
            if (part->ReadEintrag(p, e, nullptr))
                scan.Entries.emplace_back(p, e.W1 - FFormat.WordOffset);
        }
        // EntryScan only moves Next forward and so needs ascending first words; the stable sort
        // keeps entries on the same word in the order of their part.
        std::stable_sort(scan.Entries.begin(), scan.Entries.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        FScans.push_back(std::move(scan));
    };
    for (int32_t n = 1; n <= FFormat.nNot(); ++n)
        add(FFormat.AppNotFromNr('N', n, false), true, n);
    for (int32_t n = 1; n <= FFormat.nApp(); ++n)
        add(FFormat.AppNotFromNr('A', n, false), false, n);
}

int32_t TRtfWriter::WordAt(int32_t position)
{
    return FText != nullptr ? FText->Pos2Wort(position) : 0;
}

char TRtfWriter::DesignationLetter(bool notes, int32_t nr) const
{
    const TPreferences& P = Preferences();
    // Numbers 1 to 6 take the letters at index 0 to 5; a number outside that range gets the
    // asterisk.
    if (nr < 1 || nr > rtf_notes_detail::LettersPerKind)
        return '*';
    return notes ? P.RTFNotes[size_t(nr - 1)] : P.RTFApparatus[size_t(nr - 1)];
}

// Opens the entries that start at this word: each gets the next number and waits in FPending for
// its last word. Numbers thus follow first words, so a long entry can come out behind a shorter
// one with a higher number. Next moves past each entry taken, so a second call for the same word
// adds none.
void TRtfWriter::EntryScan(int32_t position)
{
    if (FText == nullptr)
        return;
    const int32_t word = WordAt(position);
    // A note whose last word went by without a matching DueNotes call is dropped here, unwritten.
    std::erase_if(FPending, [word](const TPendingNote& n) { return n.W2 < word; });
    const bool designated = Preferences().RTFReadMVZ;
    const bool marked = std::find(FMarkedWords.begin(), FMarkedWords.end(), word) != FMarkedWords.end();
    for (TEntryScan& scan : FScans) {
        while (scan.Next < scan.Entries.size() && scan.Entries[scan.Next].second < word)
            ++scan.Next;
        while (scan.Next < scan.Entries.size() && scan.Entries[scan.Next].second == word) {
            const int32_t tag = scan.Entries[scan.Next++].first;
            TAppEintrag e;
            scan.Part->ReadEintrag(tag, e, nullptr);
            // An entry whose W2 is smaller than W1 counts as one word: W1 114, W2 0 and an offset
            // of 100 give 14.
            const int32_t w2 = std::max(e.W1, e.W2) - FFormat.WordOffset;
            FPending.push_back({w2, ++FFootnoteCounter, tag, scan.Notes, scan.Nr, scan.Part});
            if (designated && !marked)
                FOut.Raw("{\\cs10000\\super \\v " + QByteArray(1, DesignationLetter(scan.Notes, scan.Nr)) +
                         QByteArray::number(FFootnoteCounter) + "}");
        }
    }
}

void TRtfWriter::DueNotes(int32_t word)
{
    if (FText == nullptr || FPending.empty())
        return;
    const bool designated = Preferences().RTFReadMVZ &&
                            std::find(FMarkedWords.begin(), FMarkedWords.end(), word) == FMarkedWords.end();
    std::vector<TPendingNote> due;
    // Notes leave FPending before they are written, so a later call for the same word does not
    // repeat them. The match is exact: notes with a later last word keep waiting.
    std::erase_if(FPending, [&](const TPendingNote& n) {
        if (n.W2 != word)
            return false;
        due.push_back(n);
        return true;
    });
    for (const TPendingNote& note : due)
        WriteNote(note, designated);
}

// The entry's text runs from its paragraph's start to the last paragraph
// end before the part's next entry.
void TRtfWriter::WriteNote(const TPendingNote& note, bool designated)
{
    TAppNotFile* source = note.Source;
    if (source == nullptr)
        return;
    const int32_t start = std::min(note.Tag, std::max(0, source->AbsatzBeginn(note.Tag)));
    const int32_t nextTag = source->Search(note.Tag + 2, "{W");
    const int32_t limit = nextTag >= 0 ? nextTag : source->PosLast() - 3;
    const int32_t lineEnd = source->SearchBack(limit, "\r\n");
    // Body takes an inclusive end. Tag 200, next tag 300 and a line end at 296 give 295; when both
    // entries share a paragraph, the line end found lies before the tag and the text runs to 299.
    const int32_t end = lineEnd > note.Tag ? lineEnd - 1 : limit - 1;

    const QByteArray endnote = note.Notes ? QByteArrayLiteral("\\ftnalt") : QByteArray();
    const QByteArray counter = QByteArray::number(note.Number);
    if (designated) {
        const QByteArray letter(1, DesignationLetter(note.Notes, (note.Part - 1) % 6 + 1));
        FOut.Raw("{\\cs10000\\super \\v " + letter + "{\\footnote" + endnote + "{\\cs10000\\super \\v " + letter +
                 counter + "}{\\plain");
    } else {
        FOut.Raw("{\\cs10000\\super \\chftn{\\footnote" + endnote + "{\\cs10000\\super \\chftn" + counter +
                 "}{\\plain");
    }
    FOut.ClearDelimiter();
    Body(*source, start, std::max(start + 1, end), false);
    FOut.Raw("}}");
    // Stands outside the footnote but inside the hidden group: with letter a and number 7 the text
    // holds a, the footnote, then 7, the counterpart of the a7 that EntryScan put before the first
    // word.
    if (designated)
        FOut.Raw(counter);
    FOut.Raw("}");
}
