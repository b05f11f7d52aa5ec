#include "witnesses/collation/TCollationReadingWriter.h"

#include "core/text/SpaceCodes.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/references/TPartRefresh.h"

TCollationReadingWriter::TCollationReadingWriter(TAppFile& target, QByteArray siglum, bool ignoreWhitespace)
    : FTarget(target), FSiglum(std::move(siglum)), FIgnoreWhitespace(ignoreWhitespace)
{
}

void TCollationReadingWriter::Write(int32_t W1, int32_t W2, uint16_t flag, const QString& reading,
                                    const QByteArray& readingMarkup, const std::vector<TPartRange>& notes)
{
    const int32_t r = FTarget.NewReference(SearchStart(W1), W1, std::max(W1, W2), true, flag);
    const bool existed = r < 0;
    const int32_t tag = existed ? -r : FTarget.GetRelevantReference(r);
    FLastTag = tag;
    FLastW1 = W1;
    const std::vector<int32_t> ends = existed ? EqualReadingEnds(tag, reading) : std::vector<int32_t>();
    if (!ends.empty()) {
        if (!FEveryEqualReading) {
            // The last: a reading added by an earlier run of the same
            // collation stands there.
            InsertSiglum(ends.back(), notes);
            return;
        }
        // From the last: an insertion moves only what follows it.
        for (auto end = ends.rbegin(); end != ends.rend(); ++end)
            InsertSiglum(*end, notes);
        return;
    }
    int32_t at = FTarget.GetReferenceEnd(tag) + 1;
    if (existed)
        at = InsertMarkup(at, static_cast<TDateiFormat*>(FTarget.DateiFormat())->AppComm.SeparatorQRX());
    at = InsertMarkup(at, readingMarkup);
    InsertSiglum(at, notes);
}

// A run writes its entries in word order: the search for the next one's
// place starts at the entry last written, not at the part's start, which
// made long runs quadratic. The part is sorted by first word, so every
// entry before that one stands on an earlier word than W1; where the
// entry is no longer found there (the part changed), it starts over.
int32_t TCollationReadingWriter::SearchStart(int32_t W1) const
{
    if (FLastTag < 1 || W1 <= FLastW1 || FLastTag + 1 >= FTarget.PosLast() || FTarget.GetChar(FLastTag) != '{' ||
        FTarget.GetChar(FLastTag + 1) != 'W')
        return 0;
    TAppEintrag e;
    if (!FTarget.ReadEintrag(FLastTag, e, nullptr) || e.W1 != FLastW1)
        return 0;
    return FLastTag;
}

std::vector<int32_t> TCollationReadingWriter::EqualReadingEnds(int32_t tag, const QString& reading)
{
    TVariants readings;
    FTarget.GetVariants(tag, readings, false);
    const QString wanted = Comparable(reading);
    TDocumentEvents& events = PartRefresh::Events(FTarget);
    std::vector<int32_t> ends;
    for (const TVariant& v : readings) {
        const QString text = QString::fromUtf8(
            FTarget.GetPlainString(v.T1, v.T2 - 1, 0, events.InterpunktPlus(), events.InterpunktMinus()));
        if (Comparable(text) == wanted)
            ends.push_back(v.M2 + 1);
    }
    return ends;
}

QString TCollationReadingWriter::Comparable(const QString& reading) const
{
    QString s = reading.trimmed();
    if (FIgnoreWhitespace)
        s.remove(u' ');
    return s;
}

int32_t TCollationReadingWriter::InsertSiglum(int32_t at, const std::vector<TPartRange>& notes)
{
    at = InsertMarkup(at, " " + FSiglum);
    if (!notes.empty())
        at = InsertNotes(at, notes);
    return at;
}

int32_t TCollationReadingWriter::InsertNotes(int32_t at, const std::vector<TPartRange>& notes)
{
    const QByteArray separator = static_cast<TDateiFormat*>(FTarget.DateiFormat())->AppComm.SeparatorQRX();
    at = InsertMarkup(at, SpaceKindToCode(FTarget.SpaceVorKlammer) + "(");
    for (auto note = notes.rbegin(); note != notes.rend(); ++note) {
        if (note != notes.rbegin())
            at = InsertMarkup(at, separator);
        at = InsertRange(at, *note);
    }
    return InsertMarkup(at, ")");
}

int32_t TCollationReadingWriter::InsertMarkup(int32_t at, const QByteArray& markup)
{
    if (markup.isEmpty())
        return at;
    const int32_t before = FTarget.PosLast();
    FTarget.ExpAndInsString(at - 1, -1, markup, 0, true);
    return at + FTarget.PosLast() - before;
}

int32_t TCollationReadingWriter::InsertRange(int32_t at, const TPartRange& range)
{
    if (range.Part == nullptr || range.To <= range.From)
        return at;
    const int32_t before = FTarget.PosLast();
    FTarget.InsertFromDCFile(*range.Part, range.From, range.To, at);
    return at + FTarget.PosLast() - before;
}
