/*
 * Puts the bytes of a source part into a target part and makes their markup fit the target: ids,
 * fonts, templates, sigla and word numbers. InsertPart inserts first, then walks the new range
 * from its last brace to its first, and Inside sends each area to the handler for its letter. The
 * id maps and the word shift come ready in FTerms, so the caller must fill them before the walk.
 * Entries are rewritten in memory copies instead, both those that come in and those already in the
 * target around the insertion.
 */
#include "document/transfer/TInsertWalk.h"

#include "core/GeneralProcs.h"
#include "core/format/TParaVorl.h"
#include "core/sections/TFootnote.h"
#include "core/tables/UniqueIds.h"
#include "core/text/PlainText.h"
#include "core/witnesses/TSiglum.h"
#include "document/TDatei.h"
#include "document/seams/TDateiShell.h"
#include "document/format/templates/FontReferences.h"
#include "document/format/TDateiFormat.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/maintext/FootnoteMark.h"
#include "document/text/references/TFieldServices.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/references/TPartRefresh.h"
#include "document/text/markup/TScopedMark.h"
#include "document/text/maintext/TTxtFile.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace {

// Must agree with NewIDsBelow in TDateiInsert.cpp, which pairs footnotes only below it: 9999 gets
// a new id, 10000 has no pair.
constexpr int64_t KeptIDsFrom = 10000;  // ids of a cut fragment from here on stay
constexpr char FieldSeparator = '\x1D';
constexpr int32_t CrossDocFootnoteType = 2;  // the field kind's type id

// A "{" after an odd number of carets is an escaped brace, not an area.
bool IsEscaped(TDCFile& T, int32_t p)
{
    int32_t carets = 0;
    // Stops at byte 1, so the byte that opens the part is not read. In ^^{ the two carets make a
    // literal caret and the brace opens a real area.
    while (p - carets - 1 >= 1 && T.GetChar(p - carets - 1) == '^')
        ++carets;
    return carets % 2 == 1;
}

// The decimal number at the start of text, and where it ends.
bool LeadingNumber(const QByteArray& text, qsizetype from, qsizetype& end, int64_t& value)
{
    end = from;
    if (end < text.size() && text[end] == '-')
        ++end;
    const qsizetype digits = end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    if (end == digits)
        return false;
    // A number too large for 64 bits leaves ok false, so value counts only when the result is
    // true; a lone minus has already failed above.
    bool ok = false;
    value = text.mid(from, end - from).toLongLong(&ok);
    return ok;
}

// Order counts: the same witnesses listed in another order are a different siglum. Only the
// witness lists are compared, so two sigla without witnesses match.
bool SameWitnesses(const TSiglum& a, const TSiglum& b)
{
    if (a.Mss.size() != b.Mss.size())
        return false;
    for (size_t i = 0; i < a.Mss.size(); ++i)
        if (a.Mss[i].Ms != b.Mss[i].Ms || a.Mss[i].Attr != b.Mss[i].Attr)
            return false;
    return true;
}

}  // namespace

void RemoveAreaMarkup(TDCFile& T, int32_t F)
{
    const char c = char(T.GetChar(F + 1));
    const int32_t closing = AreaScan::ClosingOf(T, F);
    const int32_t openingEnd = AreaScan::OpeningEnd(T, F);
    // An area without a complete opening and closing stays as it is.
    if (closing < 0 || openingEnd < 0)
        return;
    // These two go with all they hold; other areas lose only their tags and keep their text.
    if (c == 'P' || c == 'S') {
        T.Ins(F - 1, closing + 3, "");
        return;
    }
    // The closing goes first so that the offsets of the opening still hold. For {Q\ab\Q} at byte
    // 10, bytes 15 to 17 are removed, then 10 to 12, and ab remains. Ins replaces the bytes
    // strictly between its two positions.
    T.Ins(closing - 1, closing + 3, "");
    T.Ins(F - 1, openingEnd + 1, "");
}

// ---- inserting ----

int32_t TInsertWalk::InsertPart(TDCFile& T, TDCFile* P, int32_t Pos, bool EntryTarget)
{
    FEntryTarget = EntryTarget;
    // Read before anything is inserted: MayNotStand judges each inserted area by this place in the
    // target, not by its surroundings in the source.
    FFlags = T.Pos2Flag(Pos);
    // Byte 0 and the last four bytes frame a part and do not travel. A null P gives empty content,
    // yet the call still matters, because the entries already in T are shifted below.
    QByteArray content = P != nullptr && P->PosLast() > 4 ? P->GetAnsiString(1, P->PosLast() - 4) : QByteArray();
    // Entries come by the thousand: their words are translated in memory
    // before the text goes in, and the walk leaves them alone.
    std::vector<TEntryMark> marks;
    FEntriesDone = EntryTarget;
    if (EntryTarget)
        content = RewriteEntries(content, true, marks);
    // Declared before endMark and monitorOff, so it is released after them, when all edits are
    // done.
    std::optional<PartRefresh::TWindowUpdateHeld> held;
    if (!content.isEmpty()) {
        held.emplace(T);
        Pos = SplitSpanAt(T, Pos, FFlags);
    }
    // End starts equal to Pos, and the mark moves it with every edit of T. After the insertion it
    // stands just behind the new text, and it stays right while handlers lengthen or shorten tags.
    int32_t End = Pos;
    const TScopedMark endMark(T, End);
    if (!content.isEmpty()) {
        T.Ins(Pos - 1, Pos, content.constData());
        // The marks hold offsets into content as it was inserted, so they must be used before the
        // walk changes any length.
        ApplyMarks(T, Pos, marks);
    }
    const PartRefresh::TMonitorWordsOff monitorOff(&T);
    // Last first: each step changes only bytes from its own range on.
    ShiftOutside(T, End, T.PosLast() - 3);
    if (End > Pos)
        Walk(T, Pos, End - 1, Pos, End);
    // Comes last because longer word numbers in front move everything behind them. Pos is stale
    // afterwards, but End follows through its mark and can be returned.
    ShiftOutside(T, 1, Pos);
    return End;
}

// The inserted text stands outside a span open at Pos, which resumes after it.
int32_t TInsertWalk::SplitSpanAt(TDCFile& T, int32_t Pos, const TTextFlags& flags)
{
    const bool inMargin = flags.Bereich() != TTextFlags::KindText;
    const int32_t letter = inMargin ? T.Pos2BereichSchrift(Pos) : T.Pos2LastSchrift(Pos);
    // No span is open, or its brace does not lie before Pos: nothing to split.
    if (letter < 1 || letter - 1 >= Pos)
        return Pos;
    const int32_t end = T.Search(letter, "\\");
    // Pos lies within the opening tag itself, where a split would tear the tag.
    if (end < 0 || end >= Pos)
        return Pos;
    // Closes the span and repeats its opening. At Pos 50 the closing takes bytes 50 to 52, so the
    // text goes in at 53, in front of the repeated opening.
    const QByteArray split = "\\F}" + T.GetAnsiString(letter - 1, end);
    T.Ins(Pos - 1, Pos, split.constData());
    return Pos + 3;
}

void TInsertWalk::Walk(TDCFile& T, int32_t lo, int32_t hi, int32_t Pos, int32_t& End)
{
    const int32_t range = hi - lo;
    const bool gauge = range > GaugeFrom;
    int32_t areas = 0;
    // Going backwards keeps the positions still to be visited valid, since an edit moves only what
    // lies behind it. It also means that inner areas are finished before the area that encloses
    // them. The test p > lo keeps the search from starting below the range.
    for (int32_t p = T.SearchBackUntil(hi, lo, "{"); p >= lo; p = p > lo ? T.SearchBackUntil(p - 1, lo, "{") : -1) {
        if (IsEscaped(T, p))
            continue;
        const TArea a{p, char(T.GetChar(p + 1))};
        if (p >= Pos && p < End)
            Inside(T, a);
        // The share done is measured from the end: with lo 1000, PosLast 11000 and p 6000 it is
        // 50. The product is taken in 64 bits because a distance above some 21 million bytes would
        // overflow 32, and the value is at least 1 because 0 is what resets the gauge.
        if (++areas % ServeEvery == 0 && gauge)
            DateiShell().SetStatusGauge(std::max(1, int32_t(int64_t(T.PosLast() - p) * 100 / (T.PosLast() - lo))));
    }
    if (gauge)
        DateiShell().SetStatusGauge(0);
}

// A part on disk reads every byte through its file: the entries and
// cross references of bytes a..b-1 are shifted in copies in memory, and
// go back into the part as one change.
void TInsertWalk::ShiftOutside(TDCFile& T, int32_t a, int32_t b)
{
    // Nw stays 0 unless entries come along; then no word number in the target has to move.
    if (FTerms.Nw == 0 || b <= a)
        return;
    const QByteArray bytes = T.GetAnsiString(a, b - 1);
    std::vector<TEntryMark> marks;
    const QByteArray now = RewriteEntries(bytes, false, marks);
    if (now != bytes)
        T.Ins(a - 1, b, now.constData());
    // The marks count from the rewritten bytes, so they fit only once those are back in the part.
    ApplyMarks(T, a, marks);
}

// Pieces of whole lines (an opening holds no line break) keep each copy
// small, so that rewriting a tag moves little.
QByteArray TInsertWalk::RewriteEntries(const QByteArray& bytes, bool inserted, std::vector<TEntryMark>& marks) const
{
    // Without such tags the bytes go back untouched and no copy is made. W tags matter only in an
    // entry part.
    if (!bytes.contains("{R") && !(FEntryTarget && bytes.contains("{W")))
        return bytes;
    QByteArray now;
    now.reserve(bytes.size() + bytes.size() / 16);
    for (qsizetype from = 0; from < bytes.size();) {
        // A piece runs to the first line break at least ShiftPieceBytes on; when there is none,
        // the rest is the last piece.
        const qsizetype lineEnd = bytes.indexOf("\r\n", from + ShiftPieceBytes);
        const qsizetype to = lineEnd < 0 ? bytes.size() : lineEnd + 2;
        // The offset is the length written so far, not from: if earlier tags grew by six bytes, a
        // piece read at 4000 lands at 4006, and its marks must say so.
        now += RewritePiece(bytes.mid(from, to - from), int32_t(now.size()), inserted, marks);
        from = to;
    }
    return now;
}

QByteArray TInsertWalk::RewritePiece(const QByteArray& piece, int32_t offset, bool inserted,
                                     std::vector<TEntryMark>& marks) const
{
    if (!piece.contains("{R") && !(FEntryTarget && piece.contains("{W")))
        return piece;
    const std::unique_ptr<TDCFile> copy = TDCFile::CreateVirtual(nullptr, piece.constData());
    // Measured before any tag changes, so that the rewritten text can be cut out again at the end.
    // If a piece of 100 bytes gives PosLast 106, the framing is 6; after two more digits PosLast
    // is 108 and bytes 1 to 102 are returned.
    const int32_t framing = copy->PosLast() - int32_t(piece.size());  // an empty part's text included
    for (int32_t p = copy->Search(1, "{"); p >= 0; p = copy->Search(p + 1, "{")) {
        const char c = char(copy->GetChar(p + 1));
        if (IsEscaped(*copy, p) || !(c == 'R' || (c == 'W' && FEntryTarget)))
            continue;
        TAppEintrag e;
        if (!copy->ReadEintrag(p, e, nullptr))
            continue;
        TAppEintrag n = e;
        bool dirty = false;
        // Inserted entries still carry the source's numbering and are translated; those already in
        // the target only move.
        if (inserted) {
            dirty = TranslateEntry(e, n);
        } else if (ShiftEntry(n)) {
            // True when the entry spans the insertion. With K = 10 and Nw = 4, words 8 to 12
            // become 8 to 16 and the entry is dirty, while 10 to 12 become 14 to 16 and it is not.
            // With Nw = 1 an entry starting at 10 moves to 11 and still counts, as it follows
            // directly.
            dirty = n.W1 <= FTerms.K + 1 && n.W2 >= FTerms.K;
        }
        if (n.W1 != e.W1 || n.W2 != e.W2)
            copy->ChangeEintragWords(p, n);
        const bool crossRef = inserted && FEntryTarget && c == 'R';
        // Text in the copy starts at byte 1, hence p - 1: a tag at p = 1 of the first piece gets
        // At 0, which ApplyMarks turns into byte a of the part.
        if (dirty || crossRef)
            marks.push_back({offset + p - 1, c, dirty, crossRef});
    }
    return copy->GetAnsiString(1, copy->PosLast() - framing);
}

// Last first: each mark changes only the bytes of its own tag on.
void TInsertWalk::ApplyMarks(TDCFile& T, int32_t a, const std::vector<TEntryMark>& marks)
{
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
        if (it->Dirty)
            T.MakeReferenceDirty(a + it->At, it->C);
        if (it->CrossRef)
            T.UpdateCrossRef(a + it->At, false, false, 0, nullptr);
    }
}

// Words at the insertion word or later move on by the inserted words.
bool TInsertWalk::ShiftEntry(TAppEintrag& e) const
{
    // Each end is tested on its own, so an entry that begins before K and ends at or after it
    // grows instead of moving.
    bool moved = false;
    for (int32_t* w : {&e.W1, &e.W2})
        if (*w >= FTerms.K) {
            *w += FTerms.Nw;
            moved = true;
        }
    return moved;
}

bool TInsertWalk::MayNotStand(const TArea& a) const
{
    using F = TTextFlags;
    // The flags describe the insertion point. Letters not listed below are let through here and
    // left to their handlers.
    const bool inMargin = FFlags.HasFlag(F::KindSet(F::KindInnerMargin, F::KindOuterMargin));
    switch (a.C) {
    case 'C':
    case 'I':
    case 'O':
    case 'Q':
        return FFlags.HasFlag(F::KindSet(F::KindChapter, F::KindInnerMargin, F::KindOuterMargin, F::KindCommand));
    case 'P': return inMargin;
    case 'S': return inMargin || FFlags.HasFlag(F::KindSet(F::KindCommand, F::KindField));
    case 'V': return FFlags.HasFlag(F::KindCommand);
    default: return false;
    }
}

void TInsertWalk::Inside(TDCFile& T, const TArea& a)
{
    // Must come before the handlers, which do not ask again whether the place allows the area.
    if (MayNotStand(a)) {
        RemoveAreaMarkup(T, a.F);
        return;
    }
    switch (a.C) {
    case ' ': Footnote(T, a); break;
    case 'E':
    case 'T': Field(T, a); break;
    case 'F': FontSpan(T, a); break;
    case 'I':
    case 'O': Margin(T, a); break;
    case 'L': ObjectRef(T, a); break;
    case 'P': Paragraph(T, a); break;
    // In an entry part RewriteEntries has already translated the words; doing it again here would
    // shift them twice.
    case 'R':
        if (!FEntriesDone)
            Entry(T, a);
        break;
    // An entry tag belongs only in an entry part; elsewhere its text stays without the tag.
    case 'W':
        if (!FEntryTarget)
            RemoveAreaMarkup(T, a.F);
        else if (!FEntriesDone)
            Entry(T, a);
        break;
    // Sections exist only in the main text, so elsewhere the whole area is dropped.
    case 'S':
        if (!IsMainText(T))
            RemoveAreaMarkup(T, a.F);
        break;
    case 'V': Siglum(T, a); break;
    default: break;
    }
}

// ---- by letter ----

void TInsertWalk::Footnote(TDCFile& T, const TArea& a)
{
    const int32_t A = a.F + 1;
    TFootnote FR;
    if (!T.ReadFootnote(A, FR))
        return;
    const bool mainText = IsMainText(T);
    // A footnote itself can stand only in the main text; in other parts its content stays as plain
    // text. References pass on.
    if (!mainText && FR.IsRef == 0) {
        RemoveAreaMarkup(T, a.F);
        return;
    }
    if (!FTerms.FromOtherDocument)
        return;
    if (FR.IsRef != 0) {
        // A cut fragment keeps its large ids, so a reference to one stays right as written.
        if (FTerms.Cut && FR.Ref >= KeptIDsFrom)
            return;
        const int64_t mapped = Mapped(FTerms.FootnoteIDs, FR.Ref);
        // No pair means that the footnote did not come along.
        if (mapped < 0) {
            CrossDocFootnote(T, A, FR.Ref);
            return;
        }
        int32_t paramsEnd = 0, closing = 0;
        if (mapped == FR.Ref || !FootnoteMark::Bounds(T, A, paramsEnd, closing))
            return;
        // A is the letter after the brace, so only the parameters between it and paramsEnd are
        // replaced and the mark's text stays.
        FR.Ref = mapped;
        T.Ins(A, paramsEnd, FootnoteMark::Params(FR).constData());
        return;
    }
    if (FR.Ref >= KeptIDsFrom)
        return;
    const int64_t mapped = Mapped(FTerms.FootnoteIDs, FR.Ref);
    if (mapped < 0 || mapped == FR.Ref)
        return;
    FR.Ref = mapped;
    // The cast holds because a footnote outside the main text has already returned above.
    static_cast<TTxtFile&>(T).ChangeFootnote(A, A, FR, false);
}

// A reference to a footnote that did not come along points into the source
// document instead, with the mark's text as the field's text.
void TInsertWalk::CrossDocFootnote(TDCFile& T, int32_t A, int64_t ref)
{
    int32_t paramsEnd = 0, closing = 0;
    if (!FootnoteMark::Bounds(T, A, paramsEnd, closing))
        return;
    TDateiFormat& format = *FTerms.Target->Format;
    const int32_t doc = FTerms.Target->Format->DocRefFileToID(FTerms.Source->PathName());
    // Cut to the length limit on a character boundary, so that no multi-byte character is split.
    const QByteArray shown = CutOnCharacter(T.GetPlainString(paramsEnd + 1, closing - 1, 0), MaxFieldText);
    const QByteArray field = "{T" + QByteArray::number(CrossDocFootnoteType) + "|D" + QByteArray::number(doc) +
                             "|R" + IdToLetters(ref) + "\\" + FieldSeparator + shown + FieldSeparator + "\\T}";
    // A - 2 is the byte before the brace and closing + 3 the one after the end tag, so the whole
    // mark gives way to the field.
    T.Ins(A - 2, closing + 3, field.constData());
    // Without this flag a later insertion from this document would not pair its text references,
    // as InsertSteps asks for it first.
    format.UpdateTextRef = true;
}

void TInsertWalk::Field(TDCFile& T, const TArea& a)
{
    const std::unique_ptr<TTextFieldObject> field = TFieldServices::Current().GetField(T, a.F);
    if (field == nullptr)
        return;
    if (field->NeedsUpdating())
        FTerms.Target->Format->UpdateTextRef = true;
    if (field->IsTextReference() && field->GetReferenceID() >= 0) {
        const int64_t id = field->GetReferenceID();
        // An id without a pair becomes -1, which this method and PairTextReferences both pass over
        // from then on.
        if (!(FTerms.Cut && id >= KeptIDsFrom))
            field->SetReferenceID(Mapped(FTerms.TextRefIDs, id));
    }
    field->OnPaste(*FTerms.Source);
}

void TInsertWalk::FontSpan(TDCFile& T, const TArea& a)
{
    TDateiFormat& format = *FTerms.Target->Format;
    const uint8_t first = T.GetChar(a.F + 2);
    // Other openings are not rewritten and go straight to the check on restricted formatting.
    if (first == 'P' || first == 'f' || first == 'g') {
        const int32_t end = AreaScan::OpeningEnd(T, a.F);
        if (end < 0)
            return;
        const QByteArray old = T.GetAnsiString(a.F, end);
        QByteArray now = old;
        TDateiFormat& source = *FTerms.Source->Format;
        // Ids mean something only in their own document, so the source turns them into names and
        // the target turns the names into its own ids. The step between adds a template to the
        // target through the callback. The order cannot be changed.
        source.FontNameOrID(now, false);
        ChangeFontFormatIDs(format, source, now, 2, [&format](const QString& name, int32_t id, int32_t basedOn,
                                                              const TSchrift& s) {
            return format.NeueFontVorlage(name, id, basedOn, s, false);
        });
        format.FontNameOrID(now, true);
        if (now != old)
            T.Ins(a.F - 1, end + 1, now.constData());
    }
    // Runs after the rewrite; the span still starts at a.F, since the replacement began there.
    if (format.RestrictedFormatting && FTerms.FromOtherDocument)
        T.DefaultFontStr(a.F);
}

void TInsertWalk::Margin(TDCFile& T, const TArea& a)
{
    // Only an opening with P as its third byte names a format to translate.
    if (T.GetChar(a.F + 2) != 'P')
        return;
    const int32_t end = AreaScan::OpeningEnd(T, a.F);
    if (end < 0)
        return;
    const QByteArray old = T.GetAnsiString(a.F + 2, end - 1);
    QByteArray now = old;
    FTerms.Target->Format->ChangeMargFormatIDs(*FTerms.Source->Format, now);
    if (now != old)
        T.Ins(a.F + 1, end, now.constData());
}

// Only the id is replaced: the size items stay as written, since the
// objects are not known here to be measured again.
void TInsertWalk::ObjectRef(TDCFile& T, const TArea& a)
{
    const int32_t end = AreaScan::OpeningEnd(T, a.F);
    if (end < 0 || FTerms.ObjectIDs.empty())
        return;
    const QByteArray params = T.GetAnsiString(a.F + 1, end - 1);
    qsizetype numberEnd = 0;
    int64_t id = 0;
    // The letter is params[0], so the number starts at index 1. For an id 12 in a tag at byte 20,
    // numberEnd is 3 and bytes 22 to 23 are replaced.
    if (!LeadingNumber(params, 1, numberEnd, id))
        return;
    // The pairs run from new id to old, so the old one has to be searched for. An id without a
    // pair stays as written.
    for (const auto& [newID, oldID] : FTerms.ObjectIDs)
        if (oldID == id) {
            T.Ins(a.F + 1, a.F + 1 + int32_t(numberEnd), QByteArray::number(newID).constData());
            return;
        }
}

// The template is looked up by the id the source wrote: converting the
// fonts to names would already drop an id the source does not know.
void TInsertWalk::Paragraph(TDCFile& T, const TArea& a)
{
    const int32_t closing = AreaScan::ClosingOf(T, a.F);
    if (closing < 0 || T.GetChar(a.F + 2) != '\\')
        return;
    TDateiFormat& format = *FTerms.Target->Format;
    TDateiFormat& source = *FTerms.Source->Format;
    const QByteArray old = T.GetAnsiString(a.F, closing + 2);
    qsizetype numberEnd = 0;
    int64_t id = 0;
    // Holds for a paragraph that starts {P\P followed by a positive id; others only have their
    // fonts translated.
    const bool named = old.size() > 4 && old[3] == 'P' && LeadingNumber(old, 4, numberEnd, id) && id > 0;
    int32_t local = int32_t(id);
    if (named) {
        const QString name = source.ParaVorlageFromID(int32_t(id));
        // Looks for a template of the same name in the target first and adopts the source's only
        // if there is none. An id the source cannot name gives -2 and ends in the exception, on
        // which InsertFile rolls the insertion back.
        local = name.isEmpty() ? -2 : format.ParaVorlageToID(name);
        if (local < 1 && !name.isEmpty())
            local = format.AdoptParaVorlage(source, int32_t(id));
        if (local < 1)
            throw EQrxError("paragraph template could not be defined");
    }
    QByteArray now = old;
    source.FontNameOrID(now, false);
    // The fonts have been rewritten by now, so the prefix is checked again before bytes are
    // replaced at index 4. Id 12 with local 7 turns {P\P12 into {P\P7.
    if (named && local != id && now.startsWith("{P\\P" + QByteArray::number(id)))
        now.replace(4, QByteArray::number(id).size(), QByteArray::number(local));
    format.FontNameOrID(now, true);
    if (now != old)
        T.Ins(a.F - 1, closing + 3, now.constData());
    if (format.RestrictedFormatting)
        T.DefaultParagraphStr(a.F);
}

// Does on the part itself what RewritePiece does in a copy, for cross references inserted outside
// the entry parts.
void TInsertWalk::Entry(TDCFile& T, const TArea& a)
{
    TAppEintrag e;
    if (!T.ReadEintrag(a.F, e, nullptr))
        return;
    TAppEintrag n = e;
    const bool dirty = TranslateEntry(e, n);
    if (n.W1 != e.W1 || n.W2 != e.W2)
        T.ChangeEintragWords(a.F, n);
    if (dirty)
        T.MakeReferenceDirty(a.F, a.C);
    if (FEntryTarget && a.C == 'R')
        T.UpdateCrossRef(a.F, false, false, 0, nullptr);
}

// The words of an inserted entry in the target's numbering; true when the
// entry now begins at the insertion word and its text is to be made again.
bool TInsertWalk::TranslateEntry(const TAppEintrag& e, TAppEintrag& n) const
{
    const int32_t K = FTerms.K;
    const int32_t Nw = FTerms.Nw;
    const int32_t offset = FTerms.Source->Format->WordOffset;
    n = e;
    // Words are counted from the source's own offset: with offset 20 and K = 50, source words 23
    // to 25 become 53 to 55.
    const int32_t W1 = e.W1 + K - offset;
    // Within the same document an entry that would not start among the inserted words keeps its
    // numbers.
    if (!FTerms.FromOtherDocument && (W1 < K || W1 > K + Nw))
        return false;
    n.W1 = W1;
    n.W2 = K + e.W2 - offset;
    if (FTerms.FromOtherDocument) {
        // Both ends are held within the inserted words: with K = 50 and Nw = 4, a result of 48 to
        // 57 becomes 50 to 54. The upper limit applies only when entries come along, and the last
        // step keeps W2 from falling below W1.
        n.W1 = std::max(n.W1, K);
        if (FTerms.WithEntries) {
            n.W1 = std::min(n.W1, K + Nw);
            n.W2 = std::min(n.W2, K + Nw);
        }
        n.W2 = std::max(n.W2, n.W1);
    }
    return n.W1 == K;
}

void TInsertWalk::Siglum(TDCFile& T, const TArea& a)
{
    // Where notes do not accept sigla, the text stays and only the tag goes.
    if (IsNotesPart(T) && !FTerms.Target->Format->SiglaAcceptInNotes) {
        RemoveAreaMarkup(T, a.F);
        return;
    }
    const uint8_t first = T.GetChar(a.F + 2);
    // Such a tag carries no id to translate.
    if (first == '\\' || first == '-')
        return;
    const int32_t end = AreaScan::OpeningEnd(T, a.F);
    if (end < 0)
        return;
    const QByteArray params = T.GetAnsiString(a.F + 2, end - 1);
    qsizetype idEnd = 0;
    while (idEnd < params.size() && idEnd < MaxSiglumID && params[idEnd] != '|')
        ++idEnd;
    bool ok = false;
    const uint32_t id = params.left(idEnd).toUInt(&ok);
    const std::vector<TSiglum>& sigla = FTerms.Source->Format->Sigla;
    // An id that is not a number leaves ok false and matches nothing, so it is treated like one
    // the source does not know: the tag is removed and its text stays.
    const auto source = std::find_if(sigla.begin(), sigla.end(), [&](const TSiglum& s) { return ok && s.ID == id; });
    if (source == sigla.end()) {
        RemoveAreaMarkup(T, a.F);
        return;
    }
    const uint32_t local = TargetSiglum(*source);
    // Replaces the digits alone: for id 17 in a tag at byte 30, idEnd is 2 and bytes 32 to 33
    // change, while what follows them stays.
    if (local != id)
        T.Ins(a.F + 1, a.F + 2 + int32_t(idEnd), QByteArray::number(local).constData());
}

// The first siglum of the target standing for the same witnesses, else a
// copy of the source's appended, its fonts found again by name.
uint32_t TInsertWalk::TargetSiglum(const TSiglum& source)
{
    TDateiFormat& format = *FTerms.Target->Format;
    for (const TSiglum& s : format.Sigla)
        if (SameWitnesses(s, source))
            return s.ID;
    TDateiFormat& from = *FTerms.Source->Format;
    // The new siglum goes in behind the last one, which is why back() finds it. Later tags with
    // the same witnesses then match this copy, so it is added only once.
    format.NeuesSiglum(format.nSigla() + 1);
    TSiglum& added = format.Sigla.back();
    added.AssignFrom(source, true);
    for (int32_t* font : {&added.Font1, &added.Font2})
        if (*font >= 0)
            *font = format.FontToID(from.IDToFontStr(*font));
    return added.ID;
}

// ---- helpers ----

int64_t TInsertWalk::Mapped(const std::map<int64_t, int64_t>& pairs, int64_t id) const
{
    // -1 stands for no pair, and callers must test for it before they write the result as a
    // footnote id.
    const auto found = pairs.find(id);
    return found == pairs.end() ? -1 : found->second;
}

bool TInsertWalk::IsMainText(TDCFile& T) const
{
    // Compares the object, not its type, so only the target document's own main text counts.
    return &T == FTerms.Target->Format->TxtFile.get();
}

bool TInsertWalk::IsNotesPart(TDCFile& T) const
{
    return dynamic_cast<TNotFile*>(&T) != nullptr;
}
