/*
 * Gathers index records from laid-out pages and passes each one to FSink as soon as it is
 * complete. ReadPage goes through the main text and then the parts of each document line by line;
 * ReadLine takes embedded commands first and words after them, and the walk over the main text
 * also brings in the notes of source parts at the words they refer to. All entries end in Store,
 * which numbers them. FDocs keeps chapter, walk position, exemptions and unfinished ranges from
 * page to page, so pages must be read in order, each once.
 */
#include "reference/index/build/TIndexCollector.h"

#include "core/GeneralProcs.h"
#include "core/format/FormatAlgebra.h"
#include "core/format/TSchrift.h"
#include "core/markup/MarkupEscapes.h"
#include "core/markup/TTextFlags.h"
#include "core/numbers/NumberFormatting.h"
#include "core/sections/TChapter.h"
#include "core/text/PlainText.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/arrange/TPrintOuts.h"
#include "print/pages/TDateiPrint.h"
#include "print/pagestate/TTeil.h"
#include "print/pagestate/TTeilFile.h"
#include "reference/TFrameSorting.h"
#include "reference/index/TIndexBuildFields.h"

namespace {

using FormatAlgebra::NotSetInt;

constexpr int32_t CollectorStandardText = 297;
constexpr int32_t CollectorLinesNo = 1;
constexpr int32_t CollectorLinesDepends = 2;
constexpr int32_t CollectorCommandPlain = 4;
constexpr int32_t CollectorWordPlain = 96;
constexpr int32_t CollectorRegExBuffer = 1020;
constexpr int32_t CollectorKwic = 2;
// No chapter line taken yet for a range end's last word.
constexpr int32_t CollectorNoStartLine = INT32_MIN;
// The framing after a part's last character: the walk stops before it.
constexpr int32_t CollectorEndFraming = 5;

bool IsCollectorDelimiter(uint8_t c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == 29;
}

QByteArray CollectorTrimmed(const QByteArray& s)
{
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        --b;
    return s.mid(a, b - a);
}

// Chapter-and-line kinds that cite lines.
bool CollectorCitesLines(int32_t kind)
{
    return kind == 2 || kind == 3 || kind == 5 || kind == 6;
}

}  // namespace

// FDocs runs parallel to Ind.Docs by index and is sized only here, so no document may be added to
// Ind.Docs while the collector is in use.
TIndexCollector::TIndexCollector(TIndexBuildFields& AInd, TPrintOuts& APO, TSink Sink)
    : Ind(AInd), PO(APO), FSink(std::move(Sink))
{
    FDocs.resize(Ind.Docs.size());
    for (size_t i = 0; i < Ind.Docs.size(); ++i) {
        TDatei* D = Ind.Docs[i].D;
        if (D == nullptr || !D->Format)
            continue;
        InitKapitel(FDocs[i].Chapter, D->Format->TxtFile->Pos2ChapterData(0));
        QStringList names;
        QList<int32_t> ids;
        D->Format->ParaVorlagenToStrings(names, ids, CollectorStandardText, true);
        for (qsizetype j = 0; j < names.size() && j < ids.size(); ++j)
            FDocs[i].TemplateNames.insert(ids[j], names[j]);
        OpenSources(int32_t(i));
    }
}

// File numbers count from 1, records from 0. Nots come before Apps in Sources, and CatchUp follows
// that order, so it also fixes the order of entries falling on the same word.
void TIndexCollector::OpenSources(int32_t Doc)
{
    TIndexDocRecords& r = Ind.Docs[size_t(Doc)];
    TDocState& d = FDocs[size_t(Doc)];
    for (size_t j = 0; j < r.Nots.size(); ++j)
        if (TDCFile* part = r.D->Format->NotFile(int32_t(j + 1)); part != nullptr && r.Nots[j].IsSource == 1)
            d.Sources.push_back(std::make_unique<TIndexSourcePart>(*part, r.Nots[j]));
    for (size_t j = 0; j < r.Apps.size(); ++j)
        if (TDCFile* part = r.D->Format->AppFile(int32_t(j + 1)); part != nullptr && r.Apps[j].IsSource == 1)
            d.Sources.push_back(std::make_unique<TIndexSourcePart>(*part, r.Apps[j]));
}

// Splits a command at its first colon: "i3E:Rome" gives number 3, a range end and the entry
// "Rome"; "i:Rome" gives number 0 and no range end. Anything but digits before the colon, apart
// from the leading "i" and a closing "E", makes it no index command. On false, RangeEnd may
// already have been overwritten, while Number and Entry are untouched.
bool TIndexCollector::ParseCommand(const QByteArray& Plain, int32_t& Number, bool& RangeEnd, QByteArray& Entry)
{
    if (Plain.isEmpty() || (Plain[0] != 'i' && Plain[0] != 'I'))
        return false;
    const qsizetype colon = Plain.indexOf(':');
    if (colon < 0)
        return false;
    QByteArray middle = Plain.mid(1, colon - 1);
    RangeEnd = middle.endsWith('E') || middle.endsWith('e');
    if (RangeEnd)
        middle.chop(1);
    for (const char c : middle)
        if (c < '0' || c > '9')
            return false;
    Number = middle.isEmpty() ? 0 : middle.toInt();
    Entry = Plain.mid(colon + 1);
    return true;
}

// ---- the page ----

void TIndexCollector::SetPageNumbers()
{
    for (int32_t half = 0; half < 2; ++half) {
        const int32_t first = half == 0 ? 1 : PO.POZweiteSeite();
        FPageNumber[size_t(half)] = QStringLiteral("0");
        if (first < 1 || first > PO.nPO() || (half == 1 && !PO.TwoPages()))
            continue;
        const TDateiPrint& P = PO.PO(first);
        const QString text = FormatNumber(P.L0.nPageNr1, uint8_t(P.L0.Abschnitt1.TruePageNrTyp()));
        if (!text.isEmpty())
            FPageNumber[size_t(half)] = text;
    }
}

void TIndexCollector::ReadPage()
{
    SetPageNumbers();
    for (int32_t i = 1; i <= PO.nPO() && size_t(i) <= Ind.Docs.size(); ++i) {
        TDateiPrint& P = PO.PO(i);
        const int32_t half = PO.TwoPages() && PO.nPOtoSeite(i) == 2 ? 1 : 0;
        // Must come before the parts: it leaves the last main text line of the half in FHalfLine,
        // from which ReadPartBlock counts on.
        ReadMainBlock(i);
        if (P.nAbstaende <= 0)
            continue;
        for (TTeil* T : P.TeileOnPage())
            ReadPartBlock(P, *T, i - 1, half);
    }
}

void TIndexCollector::ReadMainBlock(int32_t i)
{
    TDateiPrint& P = PO.PO(i);
    const int32_t doc = i - 1;
    TBlock b;
    b.Doc = doc;
    b.Text = P.TxtFile();
    b.Part = P.TxtFile();
    b.Main = P.TxtFile();
    b.Rec = &Ind.Docs[size_t(doc)].Txt;
    b.Half = PO.TwoPages() && PO.nPOtoSeite(i) == 2 ? 1 : 0;
    if (b.Text == nullptr)
        return;
    const TSpBlockInfo& block = P.TxtSpB();
    const int32_t end = P.StBActPos();
    int32_t at = P.StAActPos();
    // With a first line number set, lines count up from it: 5 gives 5, 6, 7. Without one, a line's
    // own nPZ is taken where it is above 0 and other lines follow on: 3, 0, 7 gives 3, 4, 7.
    const bool counted = P.TxtPZeile1 != NotSetInt;
    int32_t pageLine = counted ? P.TxtPZeile1 - 1 : 0;
    for (int32_t n = 1; n <= block.nZ() && at < end - 2; ++n) {
        const TSpZeile& z = block.Z(n);
        TLine line;
        line.A = at;
        // Z(n).A serves as the end of line n and the next line starts there, so lines join without
        // gaps; the maximum keeps a line from running backwards.
        line.B = std::max(z.A, at);
        pageLine = counted || z.nPZ <= 0 ? pageLine + 1 : z.nPZ;
        line.PageLine = pageLine;
        line.ChapterLine = z.nKZ;
        CollectKapitel(*b.Text, line.A, line.B, line.Chapters);
        ReadLine(b, line);
        // Set only after the line is read: entries ahead of a chapter's start on this line still
        // belong to the chapter before, which ChapterAt takes from here.
        if (!line.Chapters.empty())
            FDocs[size_t(doc)].Chapter = line.Chapters.back();
        at = line.B;
    }
    FHalfLine[size_t(b.Half)] = pageLine;
}

void TIndexCollector::ReadPartBlock(TDateiPrint& P, TTeil& T, int32_t Doc, int32_t Half)
{
    const TAppNotL& S = T.L0[0];
    TIndexTeil* rec = RecordOf(Doc, T.AN());
    if (!S.ExistsOnPage() || rec == nullptr || T.Fl == nullptr)
        return;
    TBlock b;
    b.Doc = Doc;
    b.Text = T.Fl.get();
    b.Part = T.AN();
    b.Map = T.Fl.get();
    b.Rec = rec;
    b.IsPart = true;
    const TSpBlockInfo& block = S.SpBlock;
    int32_t at = S.StA.ActPos;
    for (int32_t n = 1; n <= block.nZ() && at < S.StB.ActPos; ++n) {
        const TSpZeile& z = block.Z(n);
        // The lines after the block's move to the second page serve its half.
        b.Half = T.Page2Zeile > 0 && n >= T.Page2Zeile ? 1 : Half;
        TLine line;
        line.A = at;
        line.B = std::max(z.A, at);
        // On the part's first line its own start number, where set, replaces the running count of
        // the half: 12 puts 11 into FHalfLine, and the line gets 12 unless it has its own nPZ.
        const int32_t first = T.PZeile1[size_t(b.Half)];
        if (n == 1 && first != NotSetInt && first > 0)
            FHalfLine[size_t(b.Half)] = first - 1;
        line.PageLine = z.nPZ > 0 ? z.nPZ : FHalfLine[size_t(b.Half)] + 1;
        FHalfLine[size_t(b.Half)] = line.PageLine;
        ReadLine(b, line);
        at = line.B;
    }
    (void)P;
}

TIndexTeil* TIndexCollector::RecordOf(int32_t Doc, TDCFile* AN) const
{
    TIndexDocRecords& r = Ind.Docs[size_t(Doc)];
    if (r.D == nullptr || !r.D->Format || AN == nullptr)
        return nullptr;
    for (size_t j = 0; j < r.Apps.size(); ++j)
        if (r.D->Format->AppFile(int32_t(j + 1)) == AN)
            return &r.Apps[j];
    for (size_t j = 0; j < r.Nots.size(); ++j)
        if (r.D->Format->NotFile(int32_t(j + 1)) == AN)
            return &r.Nots[j];
    return nullptr;
}

// ---- one line ----

int32_t TIndexCollector::PartPos(const TBlock& B, int32_t Pos) const
{
    if (B.Map == nullptr)
        return Pos;
    const TApparatusMap* entry = B.Map->MapEntryAt(Pos);
    // Turns a position in the text of the page into one in the part's own file: with A1 = 40 and
    // E1 = 1000, position 45 becomes 1005. The -1 for a position without an entry makes Store
    // leave out the file reference.
    return entry != nullptr ? entry->E1 + (Pos - entry->A1) : -1;
}

bool TIndexCollector::TemplateAllowed(const TBlock& B, int32_t Pos)
{
    return TemplateAllowedIn(B.Doc, *B.Text, Pos);
}

bool TIndexCollector::TemplateAllowedIn(int32_t Doc, TDCFile& Text, int32_t Pos)
{
    if (!Ind.HeedTemplates)
        return true;
    return Ind.TemplateAllowed(FDocs[size_t(Doc)].TemplateNames.value(Text.Pos2ParaVorlID(Pos)));
}

void TIndexCollector::ReadLine(const TBlock& B, const TLine& L)
{
    if (!TemplateAllowed(B, L.A)) {
        // The words of a paragraph left out are not read either.
        if (!B.IsPart)
            FDocs[size_t(B.Doc)].WalkPos = std::max(FDocs[size_t(B.Doc)].WalkPos, L.B);
        return;
    }
    const TIndexTeil& rec = *B.Rec;
    // Commands come before words because they fill Exempt, which TakeWord consults: a command
    // behind a word must already be known when that word is walked.
    if (!rec.EntriesNr.isEmpty() || !rec.ExemptFromFull.isEmpty())
        ReadCommands(B, L);
    // The main text of a document with source parts is walked also when
    // none of its words become entries: the walk places the notes.
    if (rec.Complete == 1 || rec.FromFile == 1 || (!B.IsPart && !FDocs[size_t(B.Doc)].Sources.empty()))
        WalkWords(B, L);
}

void TIndexCollector::ReadCommands(const TBlock& B, const TLine& L)
{
    TDCFile& text = *B.Text;
    // A command belongs to the line its opening mark stands in; the closing mark may lie beyond
    // the line's end.
    for (int32_t q = text.SearchUntil(L.A, L.B - 1, "{Q\\"); q >= 0 && q < L.B;
         q = q + 3 < L.B ? text.SearchUntil(q + 3, L.B - 1, "{Q\\") : -1) {
        const int32_t close = text.Search(q + 3, "\\Q}");
        if (close < 0)
            return;
        QByteArray content = CutOnCharacter(text.GetAnsiString(q + 3, close - 1), MaxEntryBytes);
        MarkupToPlainBuf(content, CollectorCommandPlain, QString(), QString());
        int32_t n = 0;
        bool rangeEnd = false;
        QByteArray entry;
        if (!ParseCommand(content, n, rangeEnd, entry))
            continue;
        if (B.Rec->HasEntryNr(n)) {
            // The entry's place is looked up in the stored text because the converted content may
            // differ from it in length.
            const int32_t colon = text.SearchUntil(q + 3, close - 1, ":");
            const int32_t a1 = colon >= 0 ? colon + 1 : q + 3;
            Store(B, L, MarkupCodesToPlainA(entry, false), q, B.Part, PartPos(B, a1), PartPos(B, close - 1), false,
                  0, rangeEnd, n);
        }
        if (B.Rec->HasExemptNr(n) && !rangeEnd && !B.IsPart)
            FDocs[size_t(B.Doc)].Exempt.insert(close + 3);
    }
}

// Words run between blank, CR, TAB and byte 29, walked character by
// character with the part's steps over the markup (a caret step would pass
// the blank after a closing area unseen); a word belongs to the line it
// starts on and is read whole also where it goes on in the next line.
void TIndexCollector::WalkWords(const TBlock& B, const TLine& L)
{
    TDCFile& text = *B.Text;
    const bool take = B.Rec->Complete == 1 || B.Rec->FromFile == 1;
    // Non-null only for a main text with source parts; it then switches on the word numbers, the
    // placing of notes and the ending of ranges.
    TTxtFile* main = B.IsPart || FDocs[size_t(B.Doc)].Sources.empty() ? nullptr : B.Main;
    // A line's last character is LF at a paragraph's end: the word before
    // the CR is its last word, not the one after it.
    int32_t lastChar = std::max(L.B - 1, L.A);
    if (lastChar > L.A && text.GetChar(lastChar) == '\n')
        --lastChar;
    const int32_t lastWord = main != nullptr ? main->Pos2Wort(lastChar) : 0;
    const int32_t last = text.PosLast() - CollectorEndFraming;
    // WalkPos skips what an earlier line has already read: a word from 145 to 158 across a line
    // end at 150 makes the next line start at 158, so its tail is not taken as a word of its own.
    int32_t p = text.Pos2RightChar(B.IsPart ? L.A : std::max(FDocs[size_t(B.Doc)].WalkPos, L.A));
    // Every step must move forward. If the text cannot go on, the position jumps to the end, which
    // ends both loops instead of repeating forever.
    auto step = [&text, last](int32_t& at) {
        const int32_t before = at;
        if (!text.CharRightP(at) || at <= before)
            at = last;
    };
    while (p < L.B && p < last) {
        if (const uint8_t c = text.GetChar(p); IsCollectorDelimiter(c)) {
            // LF is no word delimiter of the word numbers: the CR before it
            // ends the word.
            if (main != nullptr && c != '\n')
                AtDelimiter(B, L, p, lastWord);
            step(p);
            continue;
        }
        const int32_t w = p;
        if (main != nullptr)
            NoteWordStart(B, L, main->Pos2Wort(w));
        while (p < last && !IsCollectorDelimiter(text.GetChar(p)))
            step(p);
        if (take)
            TakeWord(B, L, w, p);
    }
    if (!B.IsPart)
        FDocs[size_t(B.Doc)].WalkPos = p;
}

void TIndexCollector::TakeWord(const TBlock& B, const TLine& L, int32_t W, int32_t E)
{
    TDCFile& text = *B.Text;
    const TIndexTeil& rec = *B.Rec;
    const TTextFlags flags = text.Pos2Flag(W);
    if (!rec.HasFlg(flags))
        return;
    if (rec.InclHidden != 1) {
        TSchrift sch;
        text.Pos2Schrift(W, sch);
        if (sch.GetFontStyle(TSchrift::fsHidden) == 1)
            return;
    }
    if (!B.IsPart) {
        const TDocState& d = FDocs[size_t(B.Doc)];
        // The first exemption at or after the word's start; both ends count. For a word from 100
        // to 120, one at 120 leaves it out and one at 121 does not.
        const auto at = d.Exempt.lower_bound(W);
        if (at != d.Exempt.end() && *at <= E)
            return;
        if (!d.ExemptWords.empty() && B.Main != nullptr && d.ExemptWords.count(B.Main->Pos2Wort(W)) > 0)
            return;
    }
    QByteArray word = CutOnCharacter(text.GetAnsiString(W, E - 1), MaxEntryBytes);
    // The options add up: with pfChapter 1, text flags and no regular expressions the value is 96
    // + 16 + 0 + 2 = 114; with pfChapter 0, other flags and regular expressions it is 96 + 0 + 1 +
    // 4 = 101.
    int32_t plain = CollectorWordPlain + (rec.pfChapter == 1 ? 16 : 0) + (flags.IsText() ? 0 : 1);
    plain += Ind.RegExNormalization() != nullptr ? 4 : 2;
    TDatei* D = Ind.Docs[size_t(B.Doc)].D;
    const QString minus = D != nullptr && D->Format ? D->Format->InterpunktMinus : QString();
    const QString plus = D != nullptr && D->Format ? D->Format->InterpunktPlus : QString();
    MarkupToPlainBuf(word, plain, minus, plus);
    word = MarkupCodesToPlainA(word, false);
    Ind.DoRegEx(word, CollectorRegExBuffer);
    Store(B, L, word, W, B.Part, PartPos(B, W), PartPos(B, E - 1), true, 0, false, -1);
}

// ---- source parts ----

// At a delimiter of the main text the ranges whose last word is passed end,
// and the source parts catch up to the next word, within the line.
void TIndexCollector::AtDelimiter(const TBlock& B, const TLine& L, int32_t P, int32_t LastWord)
{
    const int32_t reached = B.Main->Pos2Wort(P);
    StoreDueEnds(B, L, reached);
    // At the line's last position the next word is left to NoteWordStart on its own line. LastWord
    // caps the rest: after word 7 of a line whose last word is 7, notes of word 8 wait.
    if (P < L.B - 1)
        CatchUp(B, L, std::min(reached + 1, LastWord));
}

// The first word of a line has no delimiter before it on its line: its
// notes are taken before it, so that they are placed on its line and exempt
// it in time.
void TIndexCollector::NoteWordStart(const TBlock& B, const TLine& L, int32_t Word)
{
    CatchUp(B, L, Word);
    // A last word can start on one line and end on the next, so its start line is noted here for
    // StoreDueEnds, which runs once the word is passed.
    for (TPendingEnd& e : FDocs[size_t(B.Doc)].PendingEnds)
        if (e.W2 == Word)
            e.StartLine = L.ChapterLine;
}

void TIndexCollector::CatchUp(const TBlock& B, const TLine& L, int32_t UpTo)
{
    TDocState& d = FDocs[size_t(B.Doc)];
    for (const std::unique_ptr<TIndexSourcePart>& s : d.Sources) {
        if (!s->Opened())
            for (const TIndexSourcePart::TPiece& piece : s->Open(Ind.RegExFileAbs))
                if (TemplateAllowedIn(B.Doc, s->Text(), piece.A1))
                    Store(B, L, piece.Text, 0, &s->Text(), piece.A1, piece.A2, false, 0, false, -1);
        TIndexSourcePart::TNote note;
        // The same word can be asked for twice, at the delimiter before it and at its start, so
        // this relies on Next handing out each note once.
        while (s->Next(UpTo, Ind.NotesEntrySeparator, note))
            TakeNote(B, L, *s, note);
    }
}

void TIndexCollector::TakeNote(const TBlock& B, const TLine& L, TIndexSourcePart& S,
                               const TIndexSourcePart::TNote& N)
{
    TDocState& d = FDocs[size_t(B.Doc)];
    // Done before the template check: a note whose template is left out still exempts its words,
    // W1 to W2 inclusive.
    if (S.Record().ExemptNotes == 1)
        for (int32_t w = N.W1; w <= N.W2; ++w)
            d.ExemptWords.insert(w);
    if (!TemplateAllowedIn(B.Doc, S.Text(), N.Tag))
        return;
    const int32_t pos = B.Main->Wort2Pos(N.W1);
    for (const TIndexSourcePart::TPiece& piece : N.Pieces) {
        // Store returns 0 for a piece with no text left, and no end is queued then. A note over
        // words 10 to 14 with two pieces numbered 31 and 32 queues two ends for word 14, again 31
        // and 32.
        const int32_t count = Store(B, L, piece.Text, pos, &S.Text(), piece.A1, piece.A2, false, 0, false, -1);
        // Each piece's range ends under its own number, right after its
        // start in key order.
        if (count > 0 && N.W2 > N.W1 && Ind.OutputMode != CollectorKwic)
            d.PendingEnds.push_back({N.W2, count, &S, piece, CollectorNoStartLine});
    }
}

void TIndexCollector::StoreDueEnds(const TBlock& B, const TLine& L, int32_t Reached)
{
    std::vector<TPendingEnd>& ends = FDocs[size_t(B.Doc)].PendingEnds;
    for (size_t i = 0; i < ends.size();) {
        if (ends[i].W2 > Reached) {
            ++i;
            continue;
        }
        // Taken out before storing; the next end moves into slot i, so i does not advance and the
        // ends keep their order.
        const TPendingEnd e = std::move(ends[i]);
        ends.erase(ends.begin() + std::ptrdiff_t(i));
        const int32_t pos = B.Main->Wort2Pos(e.W2);
        TDCFile* file = &e.Source->Text();
        if (e.StartLine != CollectorNoStartLine && e.Source->CitesStartLines()) {
            TLine line = L;
            line.ChapterLine = e.StartLine;
            Store(B, line, e.Piece.Text, pos, file, e.Piece.A1, e.Piece.A2, false, e.Count, false, -1);
        } else {
            Store(B, L, e.Piece.Text, pos, file, e.Piece.A1, e.Piece.A2, false, e.Count, false, -1);
        }
    }
}

// ---- storing ----

const TKapitel& TIndexCollector::ChapterAt(const TBlock& B, const TLine& L, int32_t Pos) const
{
    // Falls back to the chapter in force before the line; the loop keeps the last one starting at
    // or before Pos, which needs L.Chapters in text order.
    const TKapitel* found = &FDocs[size_t(B.Doc)].Chapter;
    for (const TKapitel& k : L.Chapters)
        if (k.Pos <= Pos)
            found = &k;
    return *found;
}

// Gives the number style for the line, or -1 for no line citation. In the "depends" mode main text
// follows its chapter, so two entries on one page can differ, while parts keep the document's
// style.
int32_t TIndexCollector::LineCitation(const TBlock& B, const TLine& L, int32_t Pos) const
{
    if (Ind.RGLinesItemIndex == CollectorLinesNo)
        return -1;
    TDatei* D = Ind.Docs[size_t(B.Doc)].D;
    const int32_t style = D != nullptr && D->Format ? D->Format->LineNumbers.NrTyp : 0;
    if (Ind.RGLinesItemIndex != CollectorLinesDepends || B.IsPart)
        return style;
    const TChapter& chapter = ChapterAt(B, L, Pos).Chapter;
    return CollectorCitesLines(chapter.EffChapterAndLine()) ? chapter.EffNrTyp() : -1;
}

// Returns the number the record got, or 0 when nothing was stored because the text was empty or
// Lemmatize refused it. RangeNumber above 0 marks a range end that reuses its start's number;
// CommandNumber is -1 for everything but commands.
int32_t TIndexCollector::Store(const TBlock& B, const TLine& L, QByteArray Text, int32_t Pos, TDCFile* File, int32_t A1,
                               int32_t A2, bool Lemmatise, int32_t RangeNumber, bool RangeEnd, int32_t CommandNumber)
{
    Text = CollectorTrimmed(Text);
    Text = CollectorTrimmed(MarkupCodesToPlainA(Text, false));
    if (Text.isEmpty())
        return 0;
    QString W = QString::fromUtf8(Text);
    if (Lemmatise) {
        QByteArray legacy;
        if (!Ind.Lemmatize(W, legacy, *B.Rec))
            return 0;
    }
    TIndexRecord r;
    r.Word = W;
    r.Key = Ind.Sorting != nullptr ? Ind.Sorting->SortKey(W, false) : W.toUtf8();
    r.Page = PO.nSeite();
    r.Line = L.PageLine;
    r.PageNumber = FPageNumber[size_t(B.Half)];
    r.UseLineNr = LineCitation(B, L, Pos);
    r.ToApparatus = B.IsPart;
    if (Ind.NeedChapters() && !B.IsPart) {
        const TKapitel& k = ChapterAt(B, L, Pos);
        if (k.Pos >= 0) {
            QString chapter = QString::fromUtf8(B.Text->GetChapterText(k.Pos));
            const qsizetype at = chapter.indexOf(u'@');
            if (at >= 0)
                chapter.remove(at, 1);
            r.Chapter = chapter;
        }
        r.ChapterLine = L.ChapterLine;
    }
    // A1 is -1 where PartPos found no map entry; the record then points to no file.
    r.File = A1 >= 0 ? File : nullptr;
    r.A1 = A1;
    r.A2 = std::max(A2, A1);
    // Only the text before the first semicolon counts for the depth: "Rome:Forum:Arch;a:b" has two
    // colons there, so FDepth becomes at least 2.
    const QString levels = W.left(W.indexOf(u';') < 0 ? W.size() : W.indexOf(u';'));
    FDepth = std::max(FDepth, int32_t(levels.count(u':')));
    // An "E" command ends the range of the latest start of the same text
    // and number not yet ended: it takes the start's number, so that it
    // sorts right after it.
    if (CommandNumber >= 0) {
        // Open ranges form a stack for each number and text: starts 7 and 9 of the same entry are
        // ended 9 first, then 7.
        std::vector<int32_t>& open = FOpenRanges[{CommandNumber, W}];
        if (RangeEnd && !open.empty()) {
            RangeNumber = open.back();
            open.pop_back();
        } else if (RangeEnd) {
            // An end with no open start is stored as an ordinary entry with a new number.
            RangeEnd = false;
        }
    }
    r.SecondEntry = RangeNumber > 0;
    r.Count = RangeNumber > 0 ? RangeNumber : ++FCount;
    if (CommandNumber >= 0 && !RangeEnd)
        FOpenRanges[{CommandNumber, W}].push_back(r.Count);
    FSink(r);
    return r.Count;
}
