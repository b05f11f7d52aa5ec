/*
 * Checks how page layout state is written to byte streams and read back. The Random and Fill
 * helpers build objects from one seeded generator, and TStateFixture supplies the open document
 * and the two parts that separator-line formats refer to. Two approaches complement each other:
 * hand-written bytes pin the order and width of the fields, while random objects are written, read
 * into a second object and written again, with the two byte strings compared. The later tests deal
 * with cut or damaged records, with the apparatus map as it changes between records, and with
 * lines shared by copied states.
 */
#include "print/pagestate/TAppNotL.h"
#include "print/pagestate/TDocumentLayoutState.h"
#include "print/pagestate/TKapitel.h"
#include "print/pagestate/TSpBlockInfo.h"
#include "print/pagestate/TSpZeile.h"
#include "print/pagestate/TTeil.h"
#include "print/pagestate/TTxtlSt.h"

#include "DocumentTestSupport.h"
#include "EditionFixture.h"
#include "PageStateSupport.h"
#include "document/TDatei.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/PrintTestSupport.h"
#include "print/TEFLine.h"
#include "print/parts/TeilPageText.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

// Members are initialised in the order they are declared, so Test exists before the edition is
// opened, and D is set before AN and ANLine are looked up in it. Keep that order when adding
// members. The raw pointers are not deleted here.
struct TStateFixture {
    TStateFixture() : D(TEditionFixture(8).Open()), AN(FirstPartOf<TNotFile>(*D)), ANLine(FirstPartOf<TAppFile>(*D))
    {
        RegisterPrintExtraFormats();
    }
    TDocumentTest Test;
    TDatei* D;
    TNotFile* AN;
    TAppFile* ANLine;
};

// Gives the number by which a stored separator-line format names a part: its place in the
// document's file list, counted from 0. A part that is not in the list gives -1.
int32_t IndexOf(TDatei& D, const TDCFile* part)
{
    for (int32_t i = 0; i < D.GetDCFileCount(); ++i)
        if (D.GetDCFile(i) == part)
            return i;
    return -1;
}

int32_t RandomInt(std::mt19937& rng)
{
    // The generator yields unsigned 32-bit numbers and the cast keeps the whole range, so negative
    // values turn up as well: 4294967295 becomes -1.
    return int32_t(rng());
}

TTextStatus RandomTextStatus(std::mt19937& rng)
{
    TTextStatus s;
    // The pointers lead into s itself, so the loop fills the fields in place. The order of the
    // list decides which field gets which number of a seed.
    for (int32_t* v : {&s.PosLastSchr, &s.PosBerSchr, &s.ActPos, &s.Kapitel1, &s.Kapitel2, &s.YZeile, &s.MaxUmbruch,
                       &s.MaxUmbruchWidth, &s.MrgI.Y, &s.MrgO.Y, &s.nDropCapLines, &s.nPZeile, &s.nSZeile,
                       &s.nKZeile, &s.Chapter.LineNumber, &s.Chapter.ChapterAndLine, &s.Chapter.PageInitial,
                       &s.Chapter.NrTyp})
        *v = RandomInt(rng);
    // ShiftLine only takes 0 or 1, though the stream gives it a whole integer, as the text state
    // in FormsByteForByte shows.
    s.MrgI.ShiftLine = rng() % 2;
    s.MrgO.ShiftLine = rng() % 2;
    // C++ leaves open which argument is evaluated first, so x and y may swap between compilers for
    // the same seed. The round trips do not depend on which is which.
    s.DropCap = QPoint(RandomInt(rng), RandomInt(rng));
    s.Flg.FF = uint32_t(rng());
    s.Absatz = rng() % 2;
    s.Abschnitt = rng() % 2;
    s.Flags = uint16_t(rng());
    return s;
}

TKapitel RandomKapitel(std::mt19937& rng)
{
    TKapitel k;
    for (int32_t* v : {&k.Pos, &k.Wort, &k.nKZeile, &k.Chapter.LineNumber, &k.Chapter.ChapterAndLine,
                       &k.Chapter.PageInitial, &k.Chapter.NrTyp})
        *v = RandomInt(rng);
    return k;
}

// Every other object gets a separator-line format, half of them chained.
std::unique_ptr<TExtraFormat> RandomExtra(std::mt19937& rng, TStateFixture& f)
{
    if (rng() % 2 == 0)
        return nullptr;
    // The second part is null in half of the formats, so the stored form of a missing part is read
    // back too.
    auto line = std::make_unique<TEFLine>(f.AN, rng() % 2 ? f.ANLine : nullptr);
    // The chained format names the two parts in the opposite order, which would show a reader that
    // mixes up the formats of a chain. A chain has at most two links.
    if (rng() % 2)
        line->Next = std::make_unique<TEFLine>(f.ANLine, f.AN);
    return line;
}

TAbschnitt RandomAbschnitt(std::mt19937& rng, TStateFixture& f)
{
    TAbschnitt a;
    // The remainder keeps the sign of the number, so the values run from -99999 to 99999.
    a.VonRand = RandomInt(rng) % 100000;
    a.Breite = RandomInt(rng) % 100000;
    a.nSpalten = 1 + int32_t(rng() % 4);
    a.PageNr = -1;
    // Indexes the literal to pick one of its five letters; the remainder is at most 4 and so never
    // reaches the closing zero byte.
    a.Weiter = "CLPOE"[rng() % 5];
    a.Extra = RandomExtra(rng, f);
    return a;
}

// Sets the stored fields of a line. LineResult is left alone because it does not go into the
// stream.
void FillLine(TSpZeile& z, std::mt19937& rng, TStateFixture& f)
{
    for (int32_t* v : {&z.nSpalten, &z.Spalte, &z.VonRand, &z.Breite, &z.Zwischenraum, &z.A, &z.Y, &z.nSZ, &z.nPZ,
                       &z.nPZOrig, &z.nKZ, &z.nKZOrig})
        *v = RandomInt(rng);
    z.Flags = uint16_t(rng());
    z.Extra = RandomExtra(rng, f);
}

TSpBlockInfo RandomBlock(std::mt19937& rng, TStateFixture& f)
{
    TSpBlockInfo b;
    b.Hoehe = RandomInt(rng);
    b.AbschnittAbstNach = RandomInt(rng);
    b.ParaVorlID = RandomInt(rng);
    // Gives 0 to 4 lines, so blocks without lines are covered as well. Lines count from 1, which
    // is why the loop below runs up to and including nZ().
    b.ResizeSpB(int32_t(rng() % 5));
    for (int32_t i = 1; i <= b.nZ(); ++i)
        FillLine(b.Zeile(i), rng, f);
    return b;
}

TAppNotL RandomAppNotL(std::mt19937& rng, TStateFixture& f)
{
    TAppNotL s;
    for (int32_t* v : {&s.SPos, &s.FlPos, &s.SectA, &s.nApparatusMap, &s.BeforeChapter1, &s.BeforeChapter2,
                       &s.AfterChapter1, &s.AfterChapter2, &s.BeforeLineNr1, &s.BeforeLineNr2, &s.BeforePage1,
                       &s.BeforePage2, &s.BeforeNotes1, &s.BeforeNotes2})
        *v = RandomInt(rng);
    s.StA = RandomTextStatus(rng);
    s.StB = RandomTextStatus(rng);
    for (bool* v : {&s.LstAbs, &s.Unvollst, &s.BeforeChapterAtPageStart, &s.KapitelDrucken, &s.PrintAllChapters})
        *v = rng() % 2;
    s.lKapitel = RandomKapitel(rng);
    s.SpBlock = RandomBlock(rng, f);
    return s;
}

TTxtlSt RandomTxtlSt(std::mt19937& rng, TStateFixture& f)
{
    TTxtlSt t;
    t.StB = RandomTextStatus(rng);
    for (int32_t* v : {&t.LastSync, &t.NextSync, &t.nSyncs, &t.Inserted, &t.PosAbschnitt, &t.NaechsteSeite,
                       &t.nAbschnittSeite, &t.nAbschnittSeite1, &t.nPageNr, &t.nPageNr1})
        *v = RandomInt(rng);
    // A field of varying length: 0 to 11 copies of one letter. The empty string is among the
    // cases.
    t.lKapitelS2 = QByteArray(int(rng() % 12), char('a' + rng() % 26));
    t.Kapitel = RandomKapitel(rng);
    t.Abschnitt = RandomAbschnitt(rng, f);
    t.Abschnitt1 = RandomAbschnitt(rng, f);
    t.NaechsterAbschnitt = RandomAbschnitt(rng, f);
    t.AbsFlags = uint16_t(rng());
    t.XFlags = uint32_t(rng());
    t.SyncStrictness = uint8_t(rng());
    t.FileCombination = uint8_t(rng());
    t.SyncWert = double(RandomInt(rng)) / 7.0;
    return t;
}

// Fills a part that already has its page text object Fl and at least one entry in L0, since L0[0]
// is assigned and not created.
void FillTeil(TTeil& t, std::mt19937& rng, TStateFixture& f)
{
    // Inserts 0 to 39 bytes. The round trip of a single part relies on this upper bound, because
    // it starts the reading side with 60.
    t.Fl->Insert(0, 1, QByteArray(int(rng() % 40), 'x').constData());
    t.PrintHoehe = {RandomInt(rng), RandomInt(rng)};
    t.ZPos = RandomInt(rng);
    t.Page2Zeile = RandomInt(rng);
    t.L0[0] = RandomAppNotL(rng, f);
    // Drops entries the part may already have, so that the map ends up with 0 to 3 entries, the
    // empty map included.
    t.Fl->ApparatusMap.clear();
    for (uint32_t i = rng() % 4; i > 0; --i)
        t.Fl->ApparatusMap.push_back({RandomInt(rng), RandomInt(rng), RandomInt(rng)});
}

// Call CreateParts on the state first: the loop over TlApp and TlNot fills the parts it finds and
// creates none.
void FillState(TDocumentLayoutState& s, std::mt19937& rng, TStateFixture& f)
{
    s.nSeite = 1 + int32_t(rng() % 500);
    s.nAbschnitt = RandomInt(rng);
    s.DocumentAnmDone = rng() % 2;
    s.nAbstaende = RandomInt(rng);
    s.AbschnittsWechsel = uint8_t(rng() % 3);
    s.FTxtStA = RandomTextStatus(rng);
    s.nZeile = RandomInt(rng);
    s.L0 = RandomTxtlSt(rng, f);
    // Has to follow the assignment of L0, which would overwrite it with a number from the full
    // range. The remainder keeps it between 0 and 9999.
    s.L0.StB.ActPos = int32_t(rng() % 10000);  // a position: the resume position is written from it
    s.TxtSpBlock[0] = RandomBlock(rng, f);
    for (const auto* parts : {&s.TlApp, &s.TlNot})
        for (const auto& part : *parts)
            FillTeil(*part, rng, f);
    s.FHeaderRefs.FALeftPage = RandomInt(rng);
    s.FHeaderRefs.FAPage = RandomInt(rng);
    s.FHeaderRefs.FAPageEnd = RandomInt(rng);
    s.FHeaderRefs.FKapitelSeite1[2] = "c" + QByteArray::number(RandomInt(rng));
    s.FHeaderRefs.FKapitelZeile1E = "z" + QByteArray::number(RandomInt(rng));
    for (int32_t* v : {&s.YHeader, &s.PageTop, &s.FTxtPrintHoehe[0], &s.FTxtPrintHoehe[1], &s.TxtPZeile1,
                       &s.BeforePage1, &s.BeforePage2})
        *v = RandomInt(rng);
}

// Records are read into parts with the page texts they were written from.
void CopyPageTexts(const TDocumentLayoutState& from, TDocumentLayoutState& to)
{
    // Goes by the size of a and indexes b in step, so both states need the same parts in the same
    // order. Calling CreateParts on two states of one document provides that.
    auto copy = [](const auto& a, const auto& b) {
        for (size_t i = 0; i < a.size(); ++i)
            b[i]->Fl->Insert(0, 1, a[i]->Fl->GetAnsiString(1, a[i]->PageTextLength() - 1).constData());
    };
    copy(from.TlApp, to.TlApp);
    copy(from.TlNot, to.TlNot);
}

// The counterpart of Written for a whole page, which is stored through WriteRecord and not through
// WriteToStream.
QByteArray Record(const TDocumentLayoutState& s)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    s.WriteRecord(buffer);
    return buffer.data();
}

// Write, read into a fresh object, write again: the same bytes, all read.
template <class T, class Read>
void ExpectRoundTrip(const T& original, T& fresh, Read read)
{
    const QByteArray bytes = Written(original);
    EXPECT_TRUE(ReadAll(bytes, [&](QIODevice& s) { read(fresh, s); }));
    EXPECT_EQ(Written(fresh), bytes);
}

}  // namespace

TEST(PageStateStreams, FormsByteForByte)
{
    TStateFixture f;
    // The numbers differ from field to field, so two integers written in the wrong order change
    // the bytes.
    TSpZeile plain;
    plain.nSpalten = 1, plain.Spalte = 2, plain.VonRand = 3, plain.Breite = 4, plain.Zwischenraum = 5, plain.A = 6;
    plain.Y = 7, plain.nSZ = 8, plain.nPZ = 9, plain.nPZOrig = 10, plain.nKZ = 11, plain.nKZOrig = 12;
    plain.Flags = 0xBEEF;
    plain.LineResult = {99, 98};  // not stored
    TSpZeile separated;
    separated.Extra = std::make_unique<TEFLine>(f.AN, f.ANLine);
    const int32_t an = IndexOf(*f.D, f.AN);
    const int32_t anLine = IndexOf(*f.D, f.ANLine);
    TSpBlockInfo empty;
    empty.Hoehe = 500, empty.AbschnittAbstNach = -7, empty.ParaVorlID = 3;
    TKapitel kapitel{11, 12, 13, {21, 22, 23, 24}};
    TTextStatus status;
    status.PosLastSchr = 1, status.PosBerSchr = 2, status.ActPos = 3, status.Kapitel1 = 4, status.Kapitel2 = 5;
    status.YZeile = 6, status.MaxUmbruch = 7, status.MaxUmbruchWidth = 8, status.MrgI = {9, true};
    status.MrgO = {10, false}, status.DropCap = QPoint(11, 12), status.nDropCapLines = 13, status.nPZeile = 14;
    status.nSZeile = 15, status.nKZeile = 16, status.Flg.FF = 0x11223344, status.Absatz = true;
    status.Abschnitt = false, status.Flags = 0x0102, status.Chapter = {17, 18, 19, 20};

    // The size is given separately as a check on the expected bytes themselves. A plain line takes
    // 12 integers, a word and one more integer: 48 + 2 + 4 = 54. With a separator-line format
    // three further integers follow, which makes 66.
    struct {
        const char* name;
        QByteArray written;
        QByteArray want;
        int32_t size;
    } cases[] = {
        {"line without extra format", Written(plain),
         TBytes().Ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}).Word(0xBEEF).Ints({0}).Data(), 54},
        {"line with a separator-line format", Written(separated),
         TBytes().Ints({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Word(0).Ints({1, 0, an, anLine}).Data(), 66},
        {"empty line block", Written(empty), TBytes().Ints({500, -7, 3, 0}).Data(), 16},
        {"chapter state", Written(kapitel), TBytes().Ints({11, 12, 13, 21, 22, 23, 24}).Data(), 28},
        {"text state", Written(status),
         TBytes()
             .Ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 10, 0, 11, 12, 13, 14, 15, 16, 0x11223344})
             .Byte(1)
             .Byte(0)
             .Word(0x0102)
             .Ints({17, 18, 19, 20})
             .Data(),
         96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as hex so that a failure prints readable bytes.
        EXPECT_EQ(c.written.toHex(), c.want.toHex());
        EXPECT_EQ(c.written.size(), c.size);
    }
    // If a part were not found, the expected bytes would hold -1 and could still match what was
    // written. These two checks rule that out.
    EXPECT_GE(an, 0);
    EXPECT_GE(anLine, 0);
}

TEST(PageStateStreams, RandomStatesReadBackByteIdentical)
{
    TStateFixture f;
    // Stays in scope for every read in the loop. The random lines and sections carry
    // separator-line formats, whose parts are stored as indexes into this document.
    TEFLine::TReading reading(f.D);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        // The same seed gives the same numbers, so the traced seed is enough to repeat a failure.
        // The blocks below draw from one generator in turn: an extra draw in one of them changes
        // the data of those after it.
        std::mt19937 rng(seed);
        {
            SCOPED_TRACE("running text state with three section formats");
            TTxtlSt fresh;
            ExpectRoundTrip(RandomTxtlSt(rng, f), fresh, [](TTxtlSt& t, QIODevice& s) { t.ReadFromStream(s); });
        }
        {
            SCOPED_TRACE("part state");
            TAppNotL fresh;
            ExpectRoundTrip(RandomAppNotL(rng, f), fresh, [](TAppNotL& t, QIODevice& s) { t.ReadFromStream(s); });
        }
        {
            SCOPED_TRACE("layout part, its page text cut back to the stored length");
            TTeil written(f.AN, true);
            FillTeil(written, rng, f);
            TTeil read(f.AN, true);
            // 60 bytes are more than FillTeil ever inserts, so there is always something to cut.
            // The letter differs from the written 'x', so equal bytes below also show that the
            // record holds the length of the page text and not the text.
            read.Fl->Insert(0, 1, QByteArray(60, 'y').constData());
            const QByteArray bytes = Written(written);
            EXPECT_TRUE(ReadAll(bytes, [&](QIODevice& s) { read.ReadFromStream(s, true); }));
            EXPECT_EQ(Written(read), bytes);
            EXPECT_EQ(read.PageTextLength(), written.PageTextLength());
        }
        {
            SCOPED_TRACE("page record");
            TDocumentLayoutState written(f.D, static_cast<TTxtFile*>(f.D->TxtFile()));
            written.CreateParts();
            FillState(written, rng, f);
            TDocumentLayoutState read(f.D, static_cast<TTxtFile*>(f.D->TxtFile()));
            // The parts must exist before CopyPageTexts indexes them, and the texts must be in
            // place before ReadRecord, as the record does not bring them along.
            read.CreateParts();
            CopyPageTexts(written, read);
            const QByteArray bytes = Record(written);
            EXPECT_TRUE(ReadAll(bytes, [&](QIODevice& s) { read.ReadRecord(s); }));
            EXPECT_EQ(Record(read), bytes);
        }
    }
}

// A record cut short anywhere, or with an absurd count, is a read error,
// never a state read from the wrong bytes.
TEST(PageStateStreams, ShortOrDamagedRecordsAreReadErrors)
{
    TStateFixture f;
    std::mt19937 rng(7);
    TDocumentLayoutState written(f.D, static_cast<TTxtFile*>(f.D->TxtFile()));
    written.CreateParts();
    FillState(written, rng, f);
    const QByteArray bytes = Record(written);
    // One state takes all the shortened reads, so each attempt starts from whatever the failed one
    // before it left behind.
    TDocumentLayoutState read(f.D, static_cast<TTxtFile*>(f.D->TxtFile()));
    read.CreateParts();
    // Tries every length up to 64 and then widens the step to keep the run short: 64, 66, 68 and
    // so on to 128, then 131. The full length is never reached, so each read has to fail.
    for (qsizetype cut = 0; cut < bytes.size(); cut += 1 + cut / 64) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(ReadAll(bytes.left(cut), [&](QIODevice& s) { read.ReadRecord(s); }), EStreamReadError);
    }

    // The first three integers are the block's own fields and the fourth is its line count. In the
    // last case one line of zeros follows, and 77 stands where a line without extra format has 0.
    struct {
        const char* name;
        QByteArray bytes;
    } damaged[] = {
        {"negative line count", TBytes().Ints({0, 0, 0, -1}).Data()},
        {"line count beyond any page", TBytes().Ints({0, 0, 0, TSpBlockInfo::MaxStreamLines + 1}).Data()},
        {"unknown extra format",
         TBytes().Ints({0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Word(0).Ints({77, 0}).Data()},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        TSpBlockInfo block;
        EXPECT_THROW(ReadAll(c.bytes, [&](QIODevice& s) { block.ReadFromStream(s); }), EStreamReadError);
    }
}

// Saved states share their lines; a change to one is never seen by another.
// The page text goes on from page to page and its map with it: a part's
// record does not grow with the entries of earlier pages.
TEST(PageStateStreams, PartRecordsDoNotGrowWithTheMapOfEarlierPages)
{
    TStateFixture f;
    TTeil part(f.AN, true);
    // Lets the map of one part grow to the given number of entries and returns the size of a
    // record written then. The second call goes on from the two entries of the first.
    auto recordAt = [&](int32_t pages) {
        while (int32_t(part.Fl->ApparatusMap.size()) < pages) {
            const int32_t page = int32_t(part.Fl->ApparatusMap.size());
            part.Fl->ApparatusMap.push_back({10 * page + 1, 10 * page + 9, 100 * page});
            // The bytes are not needed. The write matters because a record is stored for each page
            // before the next entry is added, and the measured record comes after all of those.
            Written(part);
        }
        return Written(part).size();
    };
    const qsizetype early = recordAt(2);
    EXPECT_EQ(recordAt(500), early);
}

// A record reads back the map it was written with, whatever became of the
// map after it.
TEST(PageStateStreams, PartRecordsReadBackTheirMapsAfterLaterChanges)
{
    TStateFixture f;
    const std::vector<TApparatusMap> pages = {{1, 9, 100}, {10, 19, 200}, {20, 29, 300}, {30, 39, 400}};
    // Each change meets a map with the four entries above. Position 15 lies within the second, 10
    // to 19; resize(1) leaves the first alone, and EraseFront(2) leaves the last two.
    struct {
        const char* name;
        std::function<void(TTeil&)> change;
    } cases[] = {
        {"an entry split", [](TTeil& T) { TeilPageText::InsertAt(*T.Fl, 15, "ab"); }},
        {"lines taken back", [](TTeil& T) { T.Fl->ApparatusMap.resize(1); }},
        {"entries of earlier pages dropped", [](TTeil& T) { T.Fl->ApparatusMap.EraseFront(2); }},
        {"the map carried",
         [](TTeil& T) {
             // Alters every entry in place while their number stays at four, so a check by count
             // alone would not notice the change.
             for (TApparatusMap& e : T.Fl->ApparatusMap.EditFrom(0))
                 ++e.A1;
         }},
        {"the map replaced", [](TTeil& T) { T.Fl->ApparatusMap = {{5, 6, 7}}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTeil part(f.AN, true);
        // Provides enough page text for the case that inserts at position 15.
        part.Fl->Insert(0, 1, QByteArray(60, 'x').constData());
        std::vector<QByteArray> records;
        std::vector<std::vector<TApparatusMap>> maps;
        // Adds to both lists together, so record i belongs to map i. The map is kept as a separate
        // vector, which later changes to the part do not reach.
        auto store = [&] {
            records.push_back(Written(part));
            maps.push_back(part.Fl->ApparatusMap);
        };
        for (const TApparatusMap& e : pages) {
            part.Fl->ApparatusMap.push_back(e);
            store();
        }
        c.change(part);
        // Entries added on top of the changed map give a fifth and a sixth record, so records
        // written after the change are checked along with the four before it.
        part.Fl->ApparatusMap.push_back({70, 79, 500});
        store();
        part.Fl->ApparatusMap.push_back({80, 89, 600});
        store();
        for (size_t i = 0; i < records.size(); ++i) {
            // A new part for each record, so the result cannot come from the current map of the
            // part that wrote it.
            TTeil read(f.AN, true);
            EXPECT_TRUE(ReadAll(records[i], [&](QIODevice& s) { read.ReadFromStream(s, false); }));
            EXPECT_EQ(read.Fl->ApparatusMap, maps[i]) << "record " << i;
        }
    }
}

TEST(PageStateStreams, SharedLinesAreCopiedOnChange)
{
    TDocumentTest test;
    TTeil part(nullptr, true);
    part.SpB().ResizeSpB(2);
    part.SpB().Zeile(1).A = 10;
    // Makes room for index 1 before L0[0] is copied there. The copy shares its lines with SpB()
    // until one side is changed.
    part.ResizeL0(3);
    part.L0[1] = part.L0[0];
    part.nZeilen = 1;
    EXPECT_TRUE(part.L0[1].SpBlock.SharesLine(1, part.SpB(), 1));
    // Asking for the line through Zeile() and changing it separates the two blocks: SpB() now has
    // 20 while L0[1] keeps 10.
    part.SpB().Zeile(1).A = 20;
    EXPECT_FALSE(part.L0[1].SpBlock.SharesLine(1, part.SpB(), 1));
    EXPECT_EQ(part.L0[1].SpBlock.Z(1).A, 10);
    // With nZeilen at 1 this releases the block in L0[1], whose nZ() then is -1 and not 0. SpB()
    // keeps both of its lines.
    part.FreeSpBlock();
    EXPECT_EQ(part.L0[1].SpBlock.nZ(), -1);
    EXPECT_EQ(part.SpB().Z(1).A, 20);
    EXPECT_EQ(part.SpBnZ(), 2);
}

TEST(PageStateStreams, PartExistsOnPageWithMoreThanTwoBytes)
{
    // The distance from StA to StB decides: 12 - 10 = 2 is still too little and 13 - 10 = 3 is
    // enough. An end before the start counts as not on the page.
    struct {
        int32_t a, b;
        bool want;
    } cases[] = {{10, 10, false}, {10, 12, false}, {10, 13, true}, {12, 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.b - c.a);
        TAppNotL s;
        s.StA.ActPos = c.a;
        s.StB.ActPos = c.b;
        EXPECT_EQ(s.ExistsOnPage(), c.want);
    }
}
