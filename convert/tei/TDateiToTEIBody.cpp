// The body's preparation and the apparatus entries and notes merged into
// the main text at their words.
#include "convert/css/EntryFlagWords.h"
#include "convert/tei/TDateiToTEI.h"
#include "convert/tei/TTEIEntryCursor.h"
#include "convert/tei/TTEIServices.h"
#include "convert/tei/TeiReadingPieces.h"
#include "convert/tei/TeiRawTag.h"
#include "core/TPreferences.h"
#include "core/files/TXMLFile.h"
#include "core/sections/TFootnote.h"
#include "core/text/PlainText.h"
#include "core/witnesses/TAppEintrag.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/EntryNotes.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/maintext/TTxtFile.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <set>

namespace {

constexpr uint8_t BodyRank = 4;
constexpr uint8_t BodyEmpty = 32;
constexpr uint8_t BodyBlock = XmlTag::Opening | XmlTag::Unique | XmlTag::Barrier;

QByteArray BodyAttr(const QByteArray& name, const QByteArray& value)
{
    return ' ' + name + "=\"" + value + '"';
}

// The lower-case IDStr links three places: the type attribute in the body, the category ids that
// WriteEncodingDesc writes and the class selectors of WriteCssFile. Changing the case in one of
// them breaks the match.
QByteArray BodyPartType(const TAppNotFile& part)
{
    return part.IDStr().toLower().toLatin1();
}

// The cross references of a part into the main text.
template <class TAdd>
void ForEachCrossRef(TDCFile& part, TAdd add)
{
    for (int32_t p = part.Search(0, "{R"); p >= 0; p = part.Search(p + 2, "{R")) {
        TAppEintrag e;
        if (part.ReadCrossRef(p, e)) {
            // The first word gets flag 1 and the last word flag 2. The maximum covers a reference
            // with no later end: W1 = 5 and W2 = 0 put both flags on word 5.
            add(e.W1, 1);
            add(std::max(e.W1, e.W2), 2);
        }
    }
}

}  // namespace

// Builds the state that the writing methods use up: Cursors for WriteEntriesAt, FootnoteMarks for
// WriteNote and Ref for TakeRefFlags. It clears each of them first, so a second run starts afresh,
// and it has to run before an entry is written.
void TDateiToTEI::PrepareBody()
{
    TDateiFormat& format = *D.Format;
    TTxtFile& text = *format.TxtFile;
    IndexSpanIDs.clear();
    FootnoteIDs.clear();
    FootnoteMarks.clear();
    std::set<QByteArray> markIds;
    for (int32_t p = text.Search(0, "{ "); p >= 0; p = text.Search(p + 2, "{ ")) {
        TFootnote fr;
        if (!text.ReadFootnote(p + 1, fr) || fr.ActNr <= 0)
            continue;
        const int32_t word = text.Pos2Wort(p) + 1;  // the blank of the mark counts as a delimiter
        FootnoteIDs[word] = UniqueMarkId(fr, markIds);
        FootnoteMarks[word] = p;
    }
    Ref.clear();
    auto add = [this](int32_t w, uint8_t flag) { AddRef(w, flag); };
    ForEachCrossRef(text, add);
    Cursors.clear();
    for (TAppNotFile* part : PartsInPrintOrder()) {
        Cursors.push_back(std::make_unique<TTEIEntryCursor>(*part));
        ForEachCrossRef(*part, add);
    }
    GaugeEnd = std::max(1, text.PosLast() - 7);
}

// Tries the base name and then adds a counter until insert reports a new element. Three marks with
// Ref 12 get fr12, fr12-2 and fr12-3; a mark without a Ref takes its name from ActNr, such as fn3.
// The set belongs to the caller and must last for the whole scan of the text.
QByteArray TDateiToTEI::UniqueMarkId(const TFootnote& fr, std::set<QByteArray>& given) const
{
    const QByteArray base = fr.Ref > 0 ? "fr" + QByteArray::number(fr.Ref) : "fn" + QByteArray::number(fr.ActNr);
    QByteArray id = base;
    for (int32_t n = 2; !given.insert(id).second; ++n)
        id = base + '-' + QByteArray::number(n);
    return id;
}

// First come the parts that Anmerkung yields for 1, 2, 3 and so on, until it fails or gives null,
// then the parts not yet in the list, apparatus parts before note parts. PrepareBody and
// WriteEncodingDesc both rely on each part appearing once, since a repeated one would have its
// entries or its category id written twice.
std::vector<TAppNotFile*> TDateiToTEI::PartsInPrintOrder() const
{
    const TDateiFormat& format = *D.Format;
    std::vector<TAppNotFile*> parts;
    TAppNotFile* part = nullptr;
    for (uint16_t order = 1; format.Anmerkung(order, part, -1) && part != nullptr; ++order)
        if (std::find(parts.begin(), parts.end(), part) == parts.end())
            parts.push_back(part);
    auto addMissing = [&parts](TAppNotFile* p) {
        if (p != nullptr && std::find(parts.begin(), parts.end(), p) == parts.end())
            parts.push_back(p);
    };
    for (int32_t i = 1; i <= format.nApp(); ++i)
        addMissing(format.AppFile(i));
    for (int32_t i = 1; i <= format.nNot(); ++i)
        addMissing(format.NotFile(i));
    return parts;
}

void TDateiToTEI::AddRef(int32_t W, uint8_t Flag)
{
    Ref[W] |= Flag;
}

// Reads and uses up the flags, so words have to be asked for in rising order. With flags on words
// 3, 5 and 9, a call for 5 discards those of 3, returns those of 5 and leaves 9; a second call for
// 5 returns 0.
uint8_t TDateiToTEI::TakeRefFlags(int32_t W)
{
    Ref.erase(Ref.begin(), Ref.lower_bound(W));
    const auto at = Ref.find(W);
    if (at == Ref.end())
        return 0;
    const uint8_t flags = at->second;
    Ref.erase(at);
    return flags;
}

// Witnesses present before a witness list's first entry are taken from UpdateMssList over the
// stretch ahead of that entry's tag and written as starting here, in a paragraph of their own.
void TDateiToTEI::WriteInitialWitnesses()
{
    for (const auto& cursor : Cursors) {
        auto* app = dynamic_cast<TAppFile*>(&cursor->Part);
        if (app == nullptr || !app->GetMssListe() || cursor->Entries.empty())
            continue;
        std::vector<TBlockMs> present;
        int32_t n = 0;
        app->UpdateMssList(0, cursor->Entries.front().Tag - 1, present, n, false);
        if (n <= 0)
            continue;
        QByteArray wit;
        for (int32_t i = 0; i < n && size_t(i) < present.size(); ++i)
            wit += (wit.isEmpty() ? "#" : " #") + MsToWit(present[size_t(i)]);
        Fl.ATag("p", XmlTag::Opening, BodyRank);
        Fl.ATag("app" + BodyAttr("type", BodyPartType(*app)), BodyBlock, BodyRank);
        Fl.ATag("rdg" + BodyAttr("wit", wit), XmlTag::Opening | XmlTag::CanEmpty | XmlTag::Unique, BodyRank);
        Fl.ATag("witStart", XmlTag::Empty, BodyEmpty);
        Fl.ATag("rdg", XmlTag::Closing, BodyRank);
        Fl.ATag("app", XmlTag::Closing, BodyRank);
        Fl.ATag("p", XmlTag::Closing, BodyRank);
    }
}

// Decides which of two forms WriteEntry gives an entry. An apparatus part becomes app elements if
// XMLApparatus is 0 and GetCriticus or GetMssListe holds; what fails this test is written as
// notes.
bool TDateiToTEI::WritesApp(TAppNotFile& Part) const
{
    auto* app = dynamic_cast<TAppFile*>(&Part);
    return app != nullptr && Preferences().XMLApparatus == 0 && (app->GetCriticus() || app->GetMssListe());
}

// Runs in passes at one word. Witness lists and then the other entries are written complete, the
// witness changes collected on the way follow, and XML notes come last, because they leave an
// element open: opened earlier, it would enclose the apparatus of its own first word.
void TDateiToTEI::WriteEntriesAt(int32_t W)
{
    std::vector<TWitnessChange> changes;
    auto isWitnessList = [](TAppNotFile& part) {
        auto* app = dynamic_cast<TAppFile*>(&part);
        return app != nullptr && app->GetMssListe() && Preferences().XMLApparatus == 0;
    };
    auto isXmlNotes = [](TAppNotFile& part) {
        auto* notes = dynamic_cast<TNotFile*>(&part);
        return notes != nullptr && notes->Purpose == 1;
    };
    auto process = [&](TTEIEntryCursor& cursor) {
        std::vector<TTEIEntryCursor::TEntry>& entries = cursor.Entries;
        // An entry whose first word never began (a word the text does not
        // hold) is written at the next word rather than lost.
        size_t i = cursor.Next;
        for (; i < entries.size() && entries[i].W1 <= W; ++i) {
            cursor.Next = i + 1;  // written once, even when the entry's text asks for this word again
            // Registered before the entry is written, so that the flag already waits in Ref when
            // the text reaches the entry's last word.
            AddRef(entries[i].W2, 2);
            WriteEntry(cursor.Part, entries[i].Tag, changes);
            if (Cancelled)
                return;
        }
        cursor.Next = i;
    };
    for (const auto& cursor : Cursors)
        if (isWitnessList(cursor->Part))
            process(*cursor);
    for (const auto& cursor : Cursors)
        if (!isWitnessList(cursor->Part) && !isXmlNotes(cursor->Part))
            process(*cursor);
    WriteWitnessChanges(changes);
    for (const auto& cursor : Cursors) {
        if (!isXmlNotes(cursor->Part))
            continue;
        std::vector<TTEIEntryCursor::TEntry>& entries = cursor->Entries;
        size_t i = cursor->Next;
        // Unlike the passes above, an XML note opens at its exact word or not at all. With entries
        // at words 3 and 5 and W = 5, the first is passed over and the second opens.
        while (i < entries.size() && entries[i].W1 < W)
            ++i;
        for (; i < entries.size() && entries[i].W1 == W; ++i)
            OpenXmlNote(cursor->Part, entries[i].Tag, entries[i].W2);
        cursor->Next = i;
    }
}

bool TDateiToTEI::EntriesStartAt(int32_t W) const
{
    return std::any_of(Cursors.begin(), Cursors.end(), [W](const std::unique_ptr<TTEIEntryCursor>& cursor) {
        return cursor->Next < cursor->Entries.size() && cursor->Entries[cursor->Next].W1 <= W;
    });
}

// INT32_MAX is at or above any first word, so the apparatus and note entries still waiting are all
// taken. While AfterText is set, WriteApp leaves out its to attribute and WriteNote its targetEnd,
// the ones that name the entry's last word.
void TDateiToTEI::WriteEntriesAfterText()
{
    AfterText = true;
    WriteEntriesAt(INT32_MAX);
    AfterText = false;
}

// An entry that ReadEintrag cannot read is dropped without output. A part that is both witness
// list and critical apparatus takes both paths: its changes are collected for WriteWitnessChanges
// and its readings are written at once.
void TDateiToTEI::WriteEntry(TAppNotFile& Part, int32_t Tag, std::vector<TWitnessChange>& Changes)
{
    TAppEintrag e;
    if (!Part.ReadEintrag(Tag, e, nullptr))
        return;
    const int32_t w2 = std::max(e.W1, e.W2);
    if (!WritesApp(Part)) {
        WriteNote(Part, Tag, e.W1, w2, e.Flag);
        return;
    }
    auto& app = static_cast<TAppFile&>(Part);
    const TAppFile::TSiglaNameWitnesses sigla(app.NamesWitnessesBySigla(Tag));
    if (app.GetMssListe())
        CollectWitnessChanges(app, Tag, w2, Changes);
    if (app.GetCriticus())
        WriteApp(app, Tag, e.W1, w2, e.Flag);
}

// Walks the entry from left to right. The position rest stands after the last witness block dealt
// with, and what lies between it and the next block is split into notes, readings without
// witnesses and the block's own reading. What remains after the last block goes to WriteEntryRest,
// and the entry's notes come last inside the app.
void TDateiToTEI::WriteApp(TAppFile& Part, int32_t Tag, int32_t W1, int32_t W2, uint16_t Flag)
{
    const QByteArray to = AfterText ? QByteArray() : BodyAttr("to", '#' + WordId(W2, false));
    Fl.ATag("app" + BodyAttr("type", BodyPartType(Part)) + to + BodyAttr("rend", EntryFlagsToXml(Flag, false)),
            BodyBlock, BodyRank);
    TVariants readings;
    Part.GetVariants(Tag, readings, true);
    // Each reading holds the witness's text of the span that the app names.
    SetReadingSpan(W1, W2);
    const QByteArray separator = D.Format->AppComm.SeparatorQRX().trimmed();
    // The readings end where the entry's notes begin: nothing in a note is
    // a reading, a witness or a source.
    const int32_t notesEnd = EntryTextEnd(Part, Tag);
    const int32_t entryEnd = EntryNotes::NotesStart(Part, AreaScan::ClosingOf(Part, Tag) + 3, notesEnd);
    std::erase_if(readings, [&](const TVariant& v) { return std::max(v.M1, v.M2) >= entryEnd; });
    // Who made the lemma stands before the entry's own bracket ("Smith]
    // elata A"): it is the lemma's, not the first reading's.
    const TTeiLemmaSources lemmaSources =
        (Flag & 0x04) != 0 ? TTeiLemmaSources{}
                           : LemmaSources(Part, AreaScan::ClosingOf(Part, Tag) + 3, entryEnd);
    const int32_t textStart = lemmaSources.End >= 0 ? lemmaSources.End : AreaScan::ClosingOf(Part, Tag) + 3;
    // With textStart 40 and a first block at 41 after a single blank, the block has no words of
    // its own and names the lemma's witnesses. The lemma is then left to the loop, which writes it
    // together with them; writing it here too would double it.
    const bool lemmaWitnessed = !readings.empty() && IsBlankText(Part, textStart, readings.front().M1);
    if (!lemmaWitnessed)
        WriteLemma(W1, W2, {}, lemmaSources);
    int32_t rest = textStart;  // after the last witness block
    TTeiReadingPieces::TRange written{-1, -1};  // source names that a reading took
    for (size_t j = 0; j < readings.size(); ++j) {
        TVariant v = readings[j];
        const int32_t from = rest;
        rest = std::max(v.M1, v.M2) + 1;
        std::vector<TBlockMs> mss;
        bool marked = false;
        ReadingWitnesses(Part, v, mss, marked);
        rest = PastClosingMark(Part, rest, entryEnd);
        const TTeiReadingPieces pieces = SplitReadingText(Part, from, v, from > textStart, separator);
        // The names that the previous reading took as its sources lie in this stretch as well, so
        // the note starting at the same place is skipped.
        for (const TTeiReadingPieces::TRange& note : pieces.Notes)
            if (note.Start != written.Start)
                WriteEntryPiece(Part, Tag, W1, note.Start, note.End, false);
        for (const TTeiReadingPieces::TRange& reading : pieces.Unwitnessed)
            WriteEntryPiece(Part, Tag, W1, reading.Start, reading.End, true);
        v.T1 = pieces.ReadingStart;
        if (marked)
            v.T1 = Part.PastLastSeparator(v.T1, v.T2, separator);
        // A marked block without words is a bare start or end of witnesses, which
        // CollectWitnessChanges has already taken up.
        if (marked && IsBlankText(Part, v.T1, v.T2))
            continue;
        // A nested pair uses up two readings, so rest moves past the outer block and j is advanced
        // here in addition to the loop's own step.
        if (j + 1 < readings.size() && WriteNestedReadings(Part, v.T1, v, readings[j + 1], mss)) {
            rest = std::max(readings[j + 1].M1, readings[j + 1].M2) + 1;
            ++j;
            continue;
        }
        if (!IsBlankText(Part, v.T1, v.T2)) {
            const TTeiSourcesAfterBlock sources =
                SourcesAfterBlock(Part, rest, j + 1 < readings.size() ? readings[j + 1].T2 : entryEnd, separator);
            WriteReading(Part, Tag, W1, v, mss, j > 0, sources.Names);
            if (!sources.Names.empty())
                written = sources.Range;
        } else if (j == 0 && IsBlankText(Part, textStart, v.M1)) {
            WriteLemma(W1, W2, mss, lemmaSources);  // a block right after the lemma names its witnesses
        }
    }
    // If the last reading took the names after its block, the rest starts behind them: rest = 80
    // and names from 81 to 95 give 95.
    WriteEntryRest(Part, Tag, W1, std::max(rest, written.End), entryEnd, readings.empty());
    for (const EntryNotes::TRange& note : EntryNotes::Notes(Part, entryEnd, notesEnd))
        WriteEntryPiece(Part, Tag, W1, note.Start, note.End, false);
    Fl.ATag("app", XmlTag::Closing, BodyRank);
}

// A witness-list mark is written as the witness's start or end, its
// bracket too.
int32_t TDateiToTEI::PastClosingMark(TAppFile& Part, int32_t A, int32_t End) const
{
    int32_t p = A;
    while (p < End && Part.GetChar(p) == ' ')
        ++p;
    return p < End && Part.GetChar(p) == ']' ? p + 1 : A;
}

void TDateiToTEI::ReadingWitnesses(TAppFile& Part, TVariant& v, std::vector<TBlockMs>& Mss, bool& Marked)
{
    int32_t b1 = 0, b2 = 0, n = 0;
    // A block counts if it starts no later than this reading's block range ends; otherwise Mss is
    // emptied and Marked stays false. Callers pass a copy of the reading, since T2 may be changed
    // below.
    const bool block = Part.GetMssBlock(v.M1, b1, b2, Mss, n) && b1 <= std::max(v.M2, v.M1);
    Mss.resize(size_t(block ? std::max(n, 0) : 0));
    Marked = block && Part.GetMssListe() && Part.GetMssBlockAdd(b1, b2) != 0;
    // The opening and closing marks of a witness-list part are no readings
    // by themselves; words joined to a marked block are its reading.
    if (Marked)
        v.T2 = Part.ReadingTextEnd(v);
}

QByteArray TDateiToTEI::SourceAttribute(const std::vector<QString>& Names) const
{
    // A name written out ("BL 9.17") is one pointer: its blanks and percent
    // signs are escaped as a URI escapes them.
    QStringList pointers;
    // The percent sign has to be replaced first, or the one in a fresh %20 would be escaped again.
    // "BL 9.17" becomes #BL%209.17.
    for (const QString& name : Names)
        pointers << u'#' + QString(name).replace(u'%', QStringLiteral("%25")).replace(u' ', QStringLiteral("%20"));
    return pointers.isEmpty() ? QByteArray() : BodyAttr("source", TeiAttributeText(pointers.join(u' ')));
}

QByteArray TDateiToTEI::WitAttribute(const std::vector<TBlockMs>& Mss) const
{
    QByteArray wit;
    for (const TBlockMs& m : Mss)
        wit += (wit.isEmpty() ? "#" : " #") + MsToWit(m);
    return wit.isEmpty() ? QByteArray() : BodyAttr("wit", wit);
}

void TDateiToTEI::WriteReading(TAppFile& Part, int32_t Tag, int32_t W1, const TVariant& v,
                               const std::vector<TBlockMs>& Mss, bool NotPositive, const std::vector<QString>& Sources)
{
    // K1 of 0 or more marks a witness with a text range of its own, which is written as a
    // witDetail after the reading. The id is drawn only if there is at least one such witness.
    const bool detail = std::any_of(Mss.begin(), Mss.end(), [](const TBlockMs& m) { return m.K1 >= 0; });
    const QByteArray id = detail ? GetUniqueID() : QByteArray();
    QByteArray rdg = "rdg";
    if (!id.isEmpty())
        rdg += BodyAttr("xml:id", id);
    Fl.ATag(rdg + WitAttribute(Mss) + SourceAttribute(Sources), XmlTag::Opening | XmlTag::CanEmpty | XmlTag::Unique,
            BodyRank);
    int32_t next = W1;
    GetVariant(Part, W1, next, Tag, v.T1, v.T2 - 1, -1, -1, NotPositive);
    Fl.ATag("rdg", XmlTag::Closing, BodyRank);
    for (const TBlockMs& m : Mss) {
        if (m.K1 < 0)
            continue;
        Fl.ATag("witDetail" + BodyAttr("target", id) + BodyAttr("wit", '#' + MsToWit(m)),
                XmlTag::Opening | XmlTag::CanEmpty, BodyRank);
        WritePart(Part, m.K1, 0, false, m.K2);
        Fl.ATag("witDetail", XmlTag::Closing, BodyRank);
    }
}

// An entry inside a reading, as the import keeps it: "xx yy (zz C) ww
// B, C". The block inside the parenthesis names the inner readings; the
// outer block's other witnesses read the text without the parenthesis,
// the inner ones read the inner text for the word before it.
bool TDateiToTEI::WriteNestedReadings(TAppFile& Part, int32_t From, const TVariant& Inner, const TVariant& Outer,
                                      const std::vector<TBlockMs>& InnerMss)
{
    const TTeiNestedReading nested = FindNestedReading(Part, From, Inner, Outer);
    std::vector<TBlockMs> outerMss;
    TVariant outer = Outer;
    bool marked = false;
    if (nested.Found)
        ReadingWitnesses(Part, outer, outerMss, marked);
    // Returning here, before a tag is written, lets WriteApp handle the two readings one by one.
    if (!nested.Found || marked)
        return false;
    std::vector<TBlockMs> others;
    for (const TBlockMs& m : outerMss)
        if (!BlockMsInBlockArray(InnerMss, m))
            others.push_back(m);
    auto write = [&](const std::vector<TBlockMs>& mss, int32_t prefixEnd, int32_t innerStart, int32_t innerEnd) {
        if (mss.empty())
            return;
        // An inner omission leaves out the word it stands for, keyword and all.
        if (innerStart < innerEnd &&
            Part.GetPlainString(innerStart, innerEnd - 1, mpChapterText | mpDropSigla).trimmed() ==
                D.Format->AppComm.om) {
            // Emptying the inner range drops the keyword, and trimming the prefix avoids two
            // blanks, because the suffix brings its own. If "om." is the keyword, C in "xx yy (om.
            // C) ww B, C" then reads "xx ww".
            innerStart = innerEnd;
            while (prefixEnd > nested.Start && Part.GetChar(prefixEnd - 1) == ' ')
                --prefixEnd;
        }
        Fl.ATag("rdg" + WitAttribute(mss), XmlTag::Opening | XmlTag::CanEmpty | XmlTag::Unique, BodyRank);
        OutTxt(Part, nested.Start, prefixEnd, false);
        if (innerStart < innerEnd) {
            if (prefixEnd > nested.Start && Part.GetChar(prefixEnd - 1) != ' ')
                AppendText(" ");
            OutTxt(Part, innerStart, innerEnd, false);
        }
        if (nested.SuffixStart < nested.SuffixEnd) {
            AppendText(" ");
            OutTxt(Part, nested.SuffixStart, nested.SuffixEnd, false);
        }
        Fl.ATag("rdg", XmlTag::Closing, BodyRank);
    };
    // For "xx yy (zz C) ww B, C" the first call gives B "xx yy ww" and the second gives C "xx zz
    // ww". The zeros stand for an empty inner text.
    write(others, nested.PrefixEnd, 0, 0);
    write(InnerMss, nested.LastWordStart, nested.InnerStart, nested.InnerEnd);
    return true;
}

// A lemma with neither witnesses nor sources is not written, since it would add nothing to the
// span that the app already names. Its words are taken from the main text, not from the entry.
void TDateiToTEI::WriteLemma(int32_t W1, int32_t W2, const std::vector<TBlockMs>& Mss,
                             const TTeiLemmaSources& Sources)
{
    if (Mss.empty() && Sources.Names.empty())
        return;
    Fl.ATag("lem" + WitAttribute(Mss) + SourceAttribute(Sources.Names),
            XmlTag::Opening | XmlTag::CanEmpty | XmlTag::Unique, BodyRank);
    TakeText(W1, W2, false);
    Fl.ATag("lem", XmlTag::Closing, BodyRank);
}

// What follows the entry's last witness block: after a separator a reading
// that names no witness (a conjecture with its author), else a note on the
// entry. An entry that names no witness at all holds readings of none, as
// its file gave them. Either way its text reaches the file.
void TDateiToTEI::WriteEntryRest(TAppFile& Part, int32_t Tag, int32_t W1, int32_t A, int32_t End,
                                 bool NoWitnesses)
{
    while (A < End && Part.GetChar(A) == ' ')
        ++A;
    if (IsBlankText(Part, A, End))
        return;
    const QByteArray separator = D.Format->AppComm.SeparatorQRX().trimmed();
    const bool separated = IsEntrySeparatorAt(Part, A, End, separator);
    if (separated) {
        A += int32_t(separator.size());
        while (A < End && Part.GetChar(A) == ' ')
            ++A;
    }
    // Without a leading separator the text is a note as long as the entry has witnesses; if it has
    // none, the text goes on to be split into readings.
    if (!separated && !NoWitnesses) {
        WriteEntryPiece(Part, Tag, W1, A, End, false);
        return;
    }
    // One reading between separators each, as the readings with witnesses.
    while (A < End) {
        // With ";" as the separator, "elata; ; alta" gives two readings: the blank piece between
        // the separators is dropped. After the last piece A moves beyond End, which ends the loop.
        int32_t stop = A;
        while (stop < End && !IsEntrySeparatorAt(Part, stop, End, separator))
            ++stop;
        int32_t last = stop;
        while (last > A && Part.GetChar(last - 1) == ' ')
            --last;
        if (!IsBlankText(Part, A, last))
            WriteEntryPiece(Part, Tag, W1, A, last, true);
        A = stop + int32_t(separator.size());
        while (A < End && Part.GetChar(A) == ' ')
            ++A;
    }
}

// A reading that names no witness, with the sources its names point to,
// or a note on the entry.
void TDateiToTEI::WriteEntryPiece(TAppFile& Part, int32_t Tag, int32_t W1, int32_t A, int32_t End, bool Reading)
{
    const QByteArray element = Reading ? "rdg" : "note";
    QByteArray attributes;
    if (Reading) {
        // The names at the end go into the source attribute, and End moves back to where they
        // start, so they do not appear in the reading's text too.
        const TTeiReadingSources sources = TrailingSources(Part, A, End);
        attributes = SourceAttribute(sources.Names);
        End = sources.Start;
    }
    Fl.ATag(element + attributes, XmlTag::Opening | XmlTag::CanEmpty | XmlTag::Unique, BodyRank);
    int32_t next = W1;
    if (Reading)
        GetVariant(Part, W1, next, Tag, A, End - 1, -1, -1, true);  // as the readings with witnesses
    else
        WritePart(Part, A, 0, false, End - 1);
    Fl.ATag(element, XmlTag::Closing, BodyRank);
}

// Returns the position just after the entry's last character: that of the next "{W", or one near
// the part's end when there is none, with the line breaks before it taken off. The bound closing +
// 3 stops the trimming at the start of an entry without text.
int32_t TDateiToTEI::EntryTextEnd(TAppNotFile& Part, int32_t Tag) const
{
    const int32_t closing = AreaScan::ClosingOf(Part, Tag);
    const int32_t next = closing < 0 ? -1 : Part.Search(closing + 3, "{W");
    int32_t end = next >= 0 ? next : Part.PosLast() - 4;
    while (end > closing + 3 && (Part.GetChar(end - 1) == '\n' || Part.GetChar(end - 1) == '\r'))
        --end;
    return end;
}

bool TDateiToTEI::IsBlankText(TAppFile& Part, int32_t A, int32_t End) const
{
    return IsBlankEntryText(Part, A, End);
}

// Nothing is written here, so that changes at one word from several entries can share an app in
// WriteWitnessChanges. A block of kind 0 is no change. The part is kept as a bare pointer and must
// outlive the list.
void TDateiToTEI::CollectWitnessChanges(TAppFile& Part, int32_t Tag, int32_t W2,
                                        std::vector<TWitnessChange>& Changes)
{
    TVariants readings;
    Part.GetVariants(Tag, readings, true);
    for (const TVariant& v : readings) {
        std::vector<TBlockMs> mss;
        int32_t b1 = 0, b2 = 0, n = 0;
        if (!Part.GetMssBlock(v.M1, b1, b2, mss, n) || b1 > std::max(v.M2, v.M1))
            continue;
        const int32_t kind = Part.GetMssBlockAdd(b1, b2);
        if (kind == 0)
            continue;
        for (int32_t i = 0; i < n && size_t(i) < mss.size(); ++i)
            Changes.push_back({mss[size_t(i)], W2, kind, &Part});
    }
}

void TDateiToTEI::WriteWitnessChanges(std::vector<TWitnessChange>& Changes)
{
    while (!Changes.empty()) {
        // Both values are copied because the erase at the end removes the front element. Each
        // round writes one app for one last word and part: A starting at 7, B ending at 7 and C
        // starting at 9 give two apps, the first with B's end before A's start.
        const int32_t w2 = Changes.front().W2;
        TAppFile* part = Changes.front().Part;
        Fl.ATag("app" + BodyAttr("type", BodyPartType(*part)) + BodyAttr("to", '#' + WordId(w2, false)) +
                    BodyAttr("rend", "visible bracket"),
                BodyBlock, BodyRank);
        for (const int32_t kind : {-1, 0, 1}) {
            QByteArray wit;
            for (const TWitnessChange& c : Changes)
                if (c.W2 == w2 && c.Part == part && c.Kind == kind)
                    wit += (wit.isEmpty() ? "#" : " #") + MsToWit(c.Ms);
            if (wit.isEmpty())
                continue;  // a reading of no witness is no reading
            Fl.ATag("rdg" + BodyAttr("wit", wit), XmlTag::Opening | XmlTag::CanEmpty | XmlTag::Unique, BodyRank);
            if (kind == 1)
                Fl.ATag("witStart", XmlTag::Empty, BodyEmpty);
            else if (kind == -1)
                Fl.ATag("witEnd", XmlTag::Empty, BodyEmpty);
            Fl.ATag("rdg", XmlTag::Closing, BodyRank);
        }
        Fl.ATag("app", XmlTag::Closing, BodyRank);
        std::erase_if(Changes, [&](const TWitnessChange& c) { return c.W2 == w2 && c.Part == part; });
    }
}

void TDateiToTEI::WriteNote(TAppNotFile& Part, int32_t Tag, int32_t W1, int32_t W2, uint16_t Flag)
{
    const QByteArray type = BodyPartType(Part);
    QByteArray note = "note" + BodyAttr("place", (Part.PrintAs == 8 || Part.PrintAs == 16) ? "end" : "foot") +
                      BodyAttr("type", type);
    if (auto* notes = dynamic_cast<TNotFile*>(&Part)) {
        if (notes->Purpose == 2)
            note += BodyAttr("subtype", "indexentry");
        else if (notes->Purpose == 3)
            note += BodyAttr("subtype", "graphlinks");
    }
    note += BodyAttr("rend", EntryFlagsToXml(Flag, false));
    if (Preferences().XMLRenderCSS == 2)
        note += BodyAttr("class", type);
    const auto mark = FootnoteMarks.find(W1);
    if (mark != FootnoteMarks.end()) {
        TTxtFile& text = *D.Format->TxtFile;
        const int32_t paramsEnd = AreaScan::OpeningEnd(text, mark->second);
        const int32_t closing = AreaScan::ClosingOf(text, mark->second);
        // There must be at least one character between the end of the opening and the closing: 20
        // and 23 give positions 21 to 22, while 20 and 21 give no n attribute.
        if (paramsEnd >= 0 && closing > paramsEnd + 1) {
            const QByteArray shown = text.GetPlainString(paramsEnd + 1, closing - 1, 0).trimmed();
            note += BodyAttr("n", TeiAttributeText(QString::fromUtf8(shown)));
        }
        note += BodyAttr("target", '#' + WordId(W1, false));
    }
    if (!AfterText)
        note += BodyAttr("targetEnd", '#' + WordId(W2, false));
    Fl.ATag(note, BodyBlock, BodyRank);
    // The last entry runs to the part's end, over all its paragraphs, as
    // every other one runs to the next.
    const bool last = Part.Search(Tag + 2, "{W") < 0;
    // EntryTextEnd returns the position after the text, whereas WritePart takes that of the last
    // character, hence the subtraction.
    const int32_t end = last ? EntryTextEnd(Part, Tag) - 1 : Part.GetReferenceEnd(Tag);
    WritePart(Part, Part.AbsatzBeginn(Tag), 0, false, end >= 0 ? end : Part.PosLast() - 4);
    Fl.ATag("note", XmlTag::Closing, BodyRank);
}

// Writes just the opening tag; the name and the last word go into XmlSpans, from which
// CloseXmlSpans writes the closing tag once the text has got that far. A note that does not parse
// as a tag is counted and comes out as text, with no span to close.
void TDateiToTEI::OpenXmlNote(TAppNotFile& Part, int32_t Tag, int32_t W2)
{
    auto* notes = dynamic_cast<TNotFile*>(&Part);
    if (notes == nullptr)
        return;
    const QByteArray text = notes->GetXMLEntry(Tag);
    if (text.isEmpty())
        return;
    QByteArray element, name;
    if (!ParseTeiRawTag(text, element, name)) {
        ++FRejectedRawTags;
        Fl.AppendWProcess(QString::fromUtf8('<' + text + '>'));
        return;
    }
    Fl.ATag(element, XmlTag::Opening | XmlTag::CanEmpty, BodyRank);
    XmlSpans.push_back({name, W2});
}

void TDateiToTEI::CloseXmlSpans(int32_t W)
{
    for (auto span = XmlSpans.begin(); span != XmlSpans.end();) {
        // The comparison also closes a span whose last word was passed without a call for it.
        if (span->W2 <= W) {
            Fl.ATag(span->Name, XmlTag::Closing, BodyRank);
            span = XmlSpans.erase(span);
        } else {
            ++span;
        }
    }
}
