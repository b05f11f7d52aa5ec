// Inserting one document into another: what lands where, in whose terms,
// and what the target looks like when the insertion fails.
#include "tests/document/DocumentTestSupport.h"
#include "tests/document/EditionFixture.h"
#include "tests/document/text/FormatTestSupport.h"
#include "tests/document/text/MainTextSupport.h"

#include "core/GeneralProcs.h"
#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"
#include "core/sections/TFootnote.h"
#include "core/tables/UniqueIds.h"
#include "document/TDatei.h"
#include "document/undo/TDocUndos.h"
#include "document/transfer/TInsertWalk.h"
#include "document/objects/TQRXObjects.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/Errors.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

// Builds one entry line as the container stores it. W is the number of the word the entry belongs
// to, counted from 0: in "a b c d e" the word b is 1 and d is 3, hence Entry(1, "b", "B") and
// Entry(3, "d", "D").
QByteArray Entry(int32_t W, const QByteArray& lemma, const QByteArray& text)
{
    return "{W\xC2\x80" + QByteArray::number(W) + "\\" + lemma + "\\W} " + text + "\r\n";
}

// Filled by position in the tests: text, apparatus, header, extra. A test that gives a text of
// several sections also gives a header with as many section marks.
struct TDocParts {
    QByteArray Text;
    QByteArray Apparatus;
    QByteArray Header = "Caesar\r\n\r\n\r\n{S\\\\S}\r\n";
    QByteArray Extra;  // further parts, as container bytes
    // Notes1 and Apparatus1 are present even when empty, matching nNotes=1 and nApparatus=1 in the
    // format. The sigla are A with id 1 and B with id 2, which the {V1 and {V2 areas of the cases
    // refer to.
    QList<std::pair<QByteArray, QByteArray>> Parts() const
    {
        QList<std::pair<QByteArray, QByteArray>> parts = {
            {"Fonts", "|1|Gentium|"},
            {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
            {"Sigla", "N|I1|TA|l0|S0|H0|P100|M|N|I2|TB|l0|S0|H0|P100|M"},
            {"Text", Text},
            {"HeaderFooter", Header},
            {"Notes1", ""},
            {"Apparatus1", Apparatus},
        };
        if (!Extra.isEmpty())
            parts.push_back({"OLE", Extra});
        return parts;
    }
};

// Everything of a document that a failed or undone insertion must leave
// as it was: every part's bytes, the format and the sigla. The first
// changed place only ever moves towards the start: pages from there on
// are laid out again either way.
QByteArray Snapshot(TDatei& D)
{
    // Takes the first changed place out of the format string, so two snapshots that differ in
    // nothing else compare equal.
    static const QRegularExpression textChanged(QStringLiteral("\\\\TextChanged=\\d+"));
    const QByteArray format = QString::fromUtf8(D.Format->AsString(7)).remove(textChanged).toUtf8();
    QByteArray all = format + "\n#sigla " + D.Format->SiglaToString();
    // The index goes in front of the bytes, so content that moved from one part to another shows
    // up as a difference.
    for (int32_t i = 0; i < D.Format->DCFileCount(); ++i)
        all += "\n#part " + QByteArray::number(i) + " " + PartContent(*D.Format->DCFile(i));
    return all;
}

int32_t Count(const QByteArray& text, const QByteArray& what)
{
    return int32_t(text.count(what));
}

// Keeps track of the documents a test opens. The tests hold plain pointers that stay good until
// TearDown closes the documents, so file names must differ within one test.
class TInsertTest : public ::testing::Test {
protected:
    // The shown flag matters for undo: the tests that call Undo open their documents with true,
    // and a document opened with false is expected to have no Undos object.
    TDatei* Open(const QString& name, const TDocParts& parts, bool shown = false)
    {
        TDatei* D = TDatei::Open(FT.Write(name, TextContainer(parts.Parts())), nullptr, shown);
        EXPECT_NE(D, nullptr);
        FOpen.push_back(D);
        return D;
    }
    TDatei* Open(const QString& name, const QList<std::pair<QByteArray, QByteArray>>& parts, bool shown = false)
    {
        TDatei* D = TDatei::Open(FT.Write(name, TextContainer(parts)), nullptr, shown);
        EXPECT_NE(D, nullptr);
        FOpen.push_back(D);
        return D;
    }
    void TearDown() override
    {
        // Closes in the reverse order of opening, while FT still exists.
        for (auto it = FOpen.rbegin(); it != FOpen.rend(); ++it)
            (*it)->CloseWithoutSaving();
    }
    // A whole file inserted before byte pos of the target's main text.
    static void InsertAt(TDatei& target, TDatei& source, int32_t pos, bool cut = false)
    {
        target.InsertFile(source, *target.Format->TxtFile, true, cut, -1, pos);
    }

    TDocumentTest FT;
    std::vector<TDatei*> FOpen;
};

}  // namespace

// The cases of an insertion, each on a small target and source.
TEST_F(TInsertTest, Cases)
{
    // One row of the table. The loop opens both documents, runs prepare if there is one, looks up
    // the insertion place, inserts, and then runs check.
    struct TCase {
        const char* name;
        TDocParts target;
        TDocParts source;
        // The first match from position 1 counts, so the text must be long enough to be
        // unambiguous: "b{S" rather than "b".
        const char* before;  // the target's main text gets the source before this text
        // Runs on the open documents, for what the part bytes above do not set, such as templates
        // and witnesses. May be null.
        std::function<void(TDatei& target, TDatei& source)> prepare;
        std::function<void(TDatei& target, TDatei& source)> check;
    };
    const QByteArray threeSections = "a{S\\\\S}\r\nb{S\\\\S}\r\nc{S\\\\S}\r\n";
    const QByteArray threeHeaders = "H1\r\n\r\n\r\n{S\\\\S}\r\nH2\r\n\r\n\r\n{S\\\\S}\r\nH3\r\n\r\n\r\n{S\\\\S}\r\n";
    TCase cases[] = {
        {"source main text empty",
         {"Gallia est omnis.{S\\\\S}\r\n"},
         {"", "", "Caesar\r\n\r\n\r\n{S\\\\S}\r\n", "{ID1|%IMG||X1|Y1|N-1|M-1\\\\ID1}"},
         "est",
         nullptr,
         [](TDatei& T, TDatei&) {
             EXPECT_EQ(PartContent(*T.Format->TxtFile), QByteArray("Gallia est omnis.{S\\\\S}\r\n"));
             // The source's object is taken over even though there is no text to insert.
             EXPECT_TRUE(T.FObjects->HasData());
         }},
        {"source (WordOffset 0) at target word K",
         {"a b c d e{S\\\\S}\r\n", Entry(1, "b", "B") + Entry(3, "d", "D")},
         {"x y ", Entry(1, "y", "Y")},
         "c d",
         nullptr,
         [](TDatei& T, TDatei&) {
             EXPECT_EQ(PartContent(*T.Format->TxtFile), QByteArray("a b x y c d e{S\\\\S}\r\n"));
             // The two source words land at word 2. Entry b lies before them and stays at 1, the
             // source's y moves from 1 to 1 + 2 = 3, and d moves from 3 to 3 + 2 = 5.
             EXPECT_EQ(PartContent(*T.Format->AppFile(1)),
                       Entry(1, "b", "B") + Entry(3, "y", "Y") + Entry(5, "d", "D"));
         }},
        {"source paragraph template missing in the target",
         {"Gallia est omnis.{S\\\\S}\r\n"},
         {"Quote here\r\n"},
         "est",
         [](TDatei& T, TDatei& S) {
             TAbsatz abs;
             abs.Undefine();
             // Both documents ask for number 7, but under different names. A reference copied
             // unchanged would therefore point to "Other" in the target.
             T.Format->NeueParaVorlage("Other", 7, 0, abs, false);
             S.Format->NeueParaVorlage("Quote", 7, 0, abs, false);
             const int32_t id = S.Format->ParaVorlageToID("Quote");
             TTxtFile& text = *S.Format->TxtFile;
             const QByteArray area = "{P\\P" + QByteArray::number(id) + "\\P}";
             // The template area belongs directly before the CR LF that ends its paragraph.
             const int32_t crlf = text.Search(1, "\r\n");
             text.Insert(crlf - 1, crlf, area.constData());
         },
         [](TDatei& T, TDatei&) {
             const int32_t id = T.Format->ParaVorlageToID("Quote");
             ASSERT_GT(id, 0);
             // The text must carry the number the target gave to "Quote", not the source's.
             EXPECT_NE(id, 7);
             EXPECT_TRUE(PartContent(*T.Format->TxtFile).contains("{P\\P" + QByteArray::number(id) + "\\P}"))
                 << PartContent(*T.Format->TxtFile).constData();
         }},
        {"source siglum with the witnesses of a target siglum / without",
         {"Gallia est omnis.{S\\\\S}\r\n"},
         {"{V1\\A\\V} {V2\\B\\V} "},
         "est",
         [](TDatei& T, TDatei& S) {
             // Sigla are matched by their witnesses, not by their names. The source's A shares
             // witness 4 with the target's second siglum and becomes V2; the source's B has
             // witness 5, which the target lacks, and becomes a new siglum with id 3. The letters
             // shown in the text stay A and B.
             T.Format->Sigla[1].Mss = {TMs{4, 1}};
             T.Format->Sigla[0].Mss = {TMs{9, 1}};
             S.Format->Sigla[0].Mss = {TMs{4, 1}};
             S.Format->Sigla[1].Mss = {TMs{5, 2}};
         },
         [](TDatei& T, TDatei&) {
             ASSERT_EQ(T.Format->nSigla(), 3);
             EXPECT_EQ(T.Format->Sigla[2].ID, 3u);
             ASSERT_EQ(T.Format->Sigla[2].Mss.size(), 1u);
             EXPECT_EQ(T.Format->Sigla[2].Mss[0].Ms, 5u);
             EXPECT_TRUE(PartContent(*T.Format->TxtFile).contains("{V2\\A\\V} {V3\\B\\V} est"))
                 << PartContent(*T.Format->TxtFile).constData();
         }},
        {"chapter mark inserted into margin text",
         {"Gallia {I\\in margine\\I}est.{S\\\\S}\r\n"},
         {"{C1\\Caput\\C} x "},
         "margine",
         nullptr,
         [](TDatei& T, TDatei&) {
             // The chapter area is dropped and its words stay: inside the margin text "Caput"
             // arrives as plain text.
             EXPECT_EQ(PartContent(*T.Format->TxtFile), QByteArray("Gallia {I\\in Caput x margine\\I}est.{S\\\\S}\r\n"));
         }},
        {"insertion inside a font span",
         {"ab {Fs+\\bold text\\F} cd{S\\\\S}\r\n"},
         {"xy "},
         "text",
         nullptr,
         [](TDatei& T, TDatei&) {
             // The span is closed before the inserted text and opened again after it with the same
             // parameters, so "xy" does not turn bold with its surroundings.
             EXPECT_EQ(PartContent(*T.Format->TxtFile),
                       QByteArray("ab {Fs+\\bold \\F}xy {Fs+\\text\\F} cd{S\\\\S}\r\n"));
         }},
        {"three-section source into section 2",
         {threeSections, "", threeHeaders},
         {"x{S\\\\S}\r\ny{S\\\\S}\r\nz{S\\\\S}\r\n", "", "X\r\n\r\n\r\n{S\\\\S}\r\nY\r\n\r\n\r\n{S\\\\S}\r\nZ\r\n\r\n\r\n{S\\\\S}\r\n"},
         "b{S",
         nullptr,
         [](TDatei& T, TDatei&) {
             const QByteArray text = PartContent(*T.Format->TxtFile);
             const QByteArray hdl = PartContent(*T.Format->HdlFile());
             // Main text and headers must keep the same number of section marks, here 3 + 3 = 6.
             // The source's first header X has to follow H1 directly, because the insertion is
             // made where section 2 begins.
             EXPECT_EQ(Count(text, "{S"), 6);
             EXPECT_EQ(Count(hdl, "{S"), 6) << hdl.constData();
             EXPECT_TRUE(hdl.startsWith("H1\r\n\r\n\r\n{S\\\\S}\r\nX\r\n")) << hdl.constData();
             // Has to be back at 0 when the insertion is over.
             EXPECT_EQ(T.ManagingHeader, 0);
         }},
        {"one-section source with its final section mark",
         {threeSections, "", threeHeaders},
         {"x{S\\\\S}\r\n", "", "X\r\n\r\n\r\n{S\\\\S}\r\n"},
         "b{S",
         nullptr,
         [](TDatei& T, TDatei&) {
             // The source's final mark comes along as a section of its own with its header, giving
             // 3 + 1 = 4 in both parts.
             EXPECT_EQ(Count(PartContent(*T.Format->TxtFile), "{S"), 4);
             EXPECT_EQ(Count(PartContent(*T.Format->HdlFile()), "{S"), 4);
         }},
        {"footnote ids below 10000 / 10000 and more",
         {"Gallia est omnis.{S\\\\S}\r\n"},
         {"w{ N1|I1|Z1|D5\\1\\ } v{ N1|I2|Z1|D20000\\2\\ } "},
         "est",
         nullptr,
         [](TDatei& T, TDatei&) {
             const QByteArray text = PartContent(*T.Format->TxtFile);
             // Id 5 is below 10000 and is replaced, while 20000 is kept. The backslash in the
             // search text ends the number, so a new id such as 50 would not be mistaken for 5.
             EXPECT_FALSE(text.contains("|D5\\")) << text.constData();
             EXPECT_TRUE(text.contains("|D20000\\"))
                 << text.constData();
             EXPECT_EQ(Count(text, "{ N1"), 2);
         }},
        {"area parameters far beyond 1023 bytes",
         {"Gallia est omnis.{S\\\\S}\r\n"},
         {"{V2|" + QByteArray(1500, 'r') + "\\B\\V} "},
         "est",
         [](TDatei& T, TDatei& S) {
             T.Format->Sigla[0].Mss = {TMs{3, 1}};
             S.Format->Sigla[1].Mss = {TMs{3, 1}};
         },
         [](TDatei& T, TDatei&) {
             // The siglum id is rewritten from 2 to 1 through the shared witness 3, and the 1500
             // bytes after it must arrive uncut.
             EXPECT_TRUE(PartContent(*T.Format->TxtFile).contains("{V1|" + QByteArray(1500, 'r') + "\\B\\V} est"));
         }},
        {"reference to a footnote with no pair",
         {"Gallia est omnis.{S\\\\S}\r\n"},
         {"w{ R|D77\\*\\ } "},
         "est",
         nullptr,
         [](TDatei& T, TDatei& S) {
             const QByteArray text = PartContent(*T.Format->TxtFile);
             // Footnote 77 is not in the inserted text, so the reference becomes one into another
             // document. It keeps its sign * and carries the id as letters, and the source's path
             // is entered in DocRefFiles.
             EXPECT_TRUE(text.contains("w{T2|D1|R" + IdToLetters(77) + "\\\x1D*\x1D\\T} est")) << text.constData();
             EXPECT_EQ(T.Format->DocRefFiles, QStringList{S.PathName()});
             EXPECT_TRUE(T.Format->UpdateTextRef);
         }},
    };
    // Numbers the file names, because the documents of earlier cases stay open until TearDown.
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDatei* T = Open(QStringLiteral("t%1.qrx").arg(n), c.target);
        TDatei* S = Open(QStringLiteral("s%1.qrx").arg(n), c.source);
        ++n;
        ASSERT_TRUE(T && S);
        if (c.prepare)
            c.prepare(*T, *S);
        // Looked up after prepare, which may have changed the target.
        const int32_t at = T->Format->TxtFile->Search(1, c.before);
        ASSERT_GT(at, 0);
        InsertAt(*T, *S, at);
        c.check(*T, *S);
        EXPECT_EQ(BalanceFault(PartContent(*T->Format->TxtFile)), QString());
        // The target is not shown, so the insertion must not leave an undo list behind.
        EXPECT_EQ(T->Undos.get(), nullptr);
    }
}

namespace {

// A fixture whose markers are "<letter>0000" ..., so that two documents'
// markers never meet.
QList<std::pair<QByteArray, QByteArray>> RenamedParts(const TEditionFixture& f, char letter)
{
    // Text, notes and apparatus are changed together, since entries are matched to the text by
    // marker name. "m0003" becomes "s0003" with the same length, so no position shifts. Matching
    // on "m0" covers numbers below 1000.
    QList<std::pair<QByteArray, QByteArray>> parts = f.Parts();
    for (auto& [name, content] : parts)
        if (name == "Text" || name == "Notes1" || name == "Apparatus1")
            content.replace("m0", QByteArray(1, letter) + '0');
    return parts;
}

// The start of a random word of the main text, outside markup.
int32_t RandomWordStart(TDCFile& text, std::mt19937& rng)
{
    std::vector<int32_t> starts;
    const int32_t end = text.Search(1, "{S");
    // Starts at 2 because the character before p is read and the text begins at 1. The very first
    // word is therefore not a candidate, and the text needs at least one further word, or the
    // modulo below would divide by zero.
    for (int32_t p = 2; p < end; ++p) {
        const uint8_t before = text.GetChar(p - 1);
        if ((before == ' ' || before == '\n') && text.GetChar(p) != '{')
            starts.push_back(p);
    }
    // The plain modulo gives the same place for the same seed with every standard library, which
    // the distributions do not promise.
    return starts[rng() % starts.size()];
}

// Reads the word numbers stored in each entry and compares them with the word at which its marker
// now stands in the main text. W2 equal to W1 means that the entry still covers a single word.
void ExpectEntriesOnTheirMarkers(TDatei& D)
{
    TDCFile& text = *D.Format->TxtFile;
    for (TDCFile* part : {static_cast<TDCFile*>(D.Format->NotFile(1)), static_cast<TDCFile*>(D.Format->AppFile(1))})
        for (const TEntryWords& e : ReadEntries(*part)) {
            SCOPED_TRACE(e.Marker.constData());
            EXPECT_EQ(e.W1, MarkerWord(text, e.Marker));
            EXPECT_EQ(e.W2, e.W1);
        }
}

void ExpectWellFormed(TDatei& D)
{
    for (int32_t i = 0; i < D.Format->DCFileCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(BalanceFault(PartContent(*D.Format->DCFile(i))), QString());
    }
}

int32_t EntryCount(TDatei& D)
{
    return int32_t(ReadEntries(*D.Format->NotFile(1)).size() + ReadEntries(*D.Format->AppFile(1)).size());
}

}  // namespace

// Whole documents with notes inserted at random target words: every entry
// of either document still names its own marker word.
TEST_F(TInsertTest, EntriesKeepTheirMarkerWordsAtRandomInsertionPlaces)
{
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const TEditionFixture target(24, seed);
        const TEditionFixture source(10, seed + 100);
        TDatei* T = Open(QStringLiteral("target%1.qrx").arg(seed), target.Parts());
        TDatei* S = Open(QStringLiteral("source%1.qrx").arg(seed), RenamedParts(source, 's'));
        ASSERT_TRUE(T && S);
        InsertAt(*T, *S, RandomWordStart(*T->Format->TxtFile, rng));
        // Needed beside the marker check, which would not notice an entry that was lost.
        EXPECT_EQ(EntryCount(*T), target.Markers + source.Markers);
        ExpectEntriesOnTheirMarkers(*T);
        ExpectWellFormed(*T);
        // No word change may be left waiting once the insertion is done.
        EXPECT_TRUE(T->ChangeWordQueue().empty());
    }
}

// A range copied with its notes from one document and pasted into another
// reads the same, keeps its entries on their words and its character
// formats; undoing the paste gives the target back byte for byte.
TEST_F(TInsertTest, CopyAndPasteRoundTrip)
{
    const TEditionFixture from(20, 3);
    const TEditionFixture into(12, 5);
    TDatei* A = Open("from.qrx", from.Parts(), true);
    TDatei* B = Open("into.qrx", RenamedParts(into, 't'), true);
    ASSERT_TRUE(A && B);
    TTxtFile& a = *A->Format->TxtFile;
    TTxtFile& b = *B->Format->TxtFile;
    const int32_t spanAt = a.Search(1, MarkerName(6));
    a.Insert(spanAt - 1, spanAt, "{FS240|\\");
    // The opening "{FS240|\" is 8 bytes long, so the 5-byte marker now fills spanAt + 8 to spanAt
    // + 12, and the closing part goes right behind it.
    a.Insert(spanAt + 12, spanAt + 13, "\\F}");
    // A siglum with a witness the target has no siglum for, and a
    // paragraph in a template the target lacks.
    A->Format->Sigla[0].Mss = {TMs{7, 1}};
    TAbsatz abs;
    abs.Undefine();
    A->Format->NeueParaVorlage("Quote", 5, 0, abs, false);
    const QByteArray siglum = "{V1\\A\\V} ";
    // Searched afresh, because the insertions above have moved everything behind them.
    const int32_t siglumAt = a.Search(1, MarkerName(8));
    a.Insert(siglumAt - 1, siglumAt, siglum.constData());
    const QByteArray paragraph = "{P\\P" + QByteArray::number(A->Format->ParaVorlageToID("Quote")) + "\\P}";
    const int32_t paragraphEnd = a.Search(a.Search(1, MarkerName(5)), "\r\n");
    a.Insert(paragraphEnd - 1, paragraphEnd, paragraph.constData());
    // Checks the markup made by hand above, so that a later fault can be put down to the paste.
    ASSERT_EQ(BalanceFault(PartContent(a)), QString());
    const int32_t first = a.Search(1, MarkerName(4));
    const int32_t last = a.Search(1, MarkerName(11)) + 6;  // the marker and its delimiter
    QByteArray block;
    a.MarkedToQRXText(first, last, &block, 1);
    // SetUndo before and after the paste makes it a step of its own, so the one Undo at the end
    // takes back the paste and nothing else.
    B->SetUndo(1105, false);
    const QByteArray before = Snapshot(*B);
    std::mt19937 rng(7);
    const int32_t at = RandomWordStart(b, rng);
    const int32_t lengthBefore = b.PosLast();

    b.PasteQRXText(block, A->DateiID(), false, at, true);
    B->SetUndo(1105, false);

    // Measured in the target, since rewritten ids could make the pasted text longer or shorter
    // than the copied range.
    const int32_t pasted = b.PosLast() - lengthBefore;
    EXPECT_EQ(b.GetPlainString(at, at + pasted - 1, 0), a.GetPlainString(first, last - 1, 0));
    // The same offset is used in both texts, which works only while the rewritten markup is as
    // long as the original.
    for (int32_t i = 0; i < last - first; ++i) {
        if (a.GetChar(first + i) == '{' || a.GetChar(first + i) == '\\')
            continue;
        TSchrift sa, sb;
        a.Pos2Schrift(first + i, sa);
        b.Pos2Schrift(at + i, sb);
        EXPECT_TRUE(sa.IsEqual(sb)) << "offset " << i;
    }
    const int32_t quote = B->Format->ParaVorlageToID("Quote");
    ASSERT_GT(quote, 0);
    EXPECT_TRUE(PartContent(b).contains("{P\\P" + QByteArray::number(quote) + "\\P}"));
    // The two sigla of the target and a new one for witness 7, which takes over the name A from
    // the source.
    ASSERT_EQ(B->Format->nSigla(), 3);
    EXPECT_EQ(B->Format->Sigla[2].Txt, QStringLiteral("A"));
    EXPECT_TRUE(PartContent(b).contains("{V" + QByteArray::number(B->Format->Sigla[2].ID) + "\\A\\V}"));
    // The range runs from marker 4 to marker 11, which makes 8 markers with one entry each.
    EXPECT_EQ(EntryCount(*B), into.Markers + 8);
    ExpectEntriesOnTheirMarkers(*B);
    ExpectWellFormed(*B);

    B->Undo(false);
    EXPECT_EQ(Snapshot(*B), before);
}

// Pasted back into its own document a fragment keeps its footnote ids;
// into another document they are made new.
TEST_F(TInsertTest, FootnoteIdsStayWithinTheirOwnDocument)
{
    TDocParts parts{"w{ N1|I1|Z1|D5\\1\\ } v est.{S\\\\S}\r\n"};
    TDatei* A = Open("a.qrx", parts, true);
    TDatei* B = Open("b.qrx", TDocParts{"Gallia est.{S\\\\S}\r\n"}, true);
    ASSERT_TRUE(A && B);
    TTxtFile& a = *A->Format->TxtFile;
    QByteArray block;
    // The end is exclusive: the range stops before the "v" and holds "w", the footnote and the
    // space after it.
    a.MarkedToQRXText(1, a.Search(1, " v") + 1, &block, 0);
    // The paste is told which document the block came from. Here that is the target itself, so id
    // 5 stays and then stands in the text twice.
    a.PasteQRXText(block, A->DateiID(), false, a.Search(1, "est"), false);
    B->Format->TxtFile->PasteQRXText(block, A->DateiID(), false, 1, false);
    EXPECT_EQ(Count(PartContent(a), "|D5\\"), 2) << PartContent(a).constData();
    EXPECT_EQ(Count(PartContent(*B->Format->TxtFile), "|D5\\"), 0);
}

// A paragraph template that cannot be made in the target ends the
// insertion with the target as it was, the caller's step untouched; the
// error reaches the caller.
TEST_F(TInsertTest, FailedInsertionLeavesTheTargetAsItWas)
{
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        const TEditionFixture target(8, 2);
        // Template 99 is named in the text but created nowhere in this test. The siglum, the
        // footnote reference and the apparatus entry give the insertion other things it must not
        // leave behind in the target.
        TDocParts source{"{P\\P99\\P}{V1\\A\\V} new{ R|D77\\*\\ } words\r\n", Entry(1, "new", "N")};
        TDatei* T = Open(QStringLiteral("t%1.qrx").arg(shown), target.Parts(), shown);
        TDatei* S = Open(QStringLiteral("s%1.qrx").arg(shown), source);
        ASSERT_TRUE(T && S);
        S->Format->Sigla[0].Mss = {TMs{42, 1}};
        // Stands for earlier typing, closed off as a step by the SetUndo that follows.
        T->Format->TxtFile->Insert(0, 1, "typed ");
        T->SetUndo(1105, false);
        const QByteArray before = Snapshot(*T);
        const std::vector<TChangeWord> queue = T->ChangeWordQueue();

        EXPECT_THROW(InsertAt(*T, *S, T->Format->TxtFile->Search(1, "m0003")), EQrxError);

        EXPECT_EQ(Snapshot(*T), before);
        EXPECT_EQ(T->ChangeWordQueue().size(), queue.size());
        if (shown) {
            // A single Undo must reach the typed text, which shows that the failed insertion left
            // no step on top of it.
            T->Undo(false);
            EXPECT_FALSE(PartContent(*T->Format->TxtFile).startsWith("typed "));
        } else {
            EXPECT_EQ(T->Undos.get(), nullptr);
        }
    }
}

// The text of a field is cut to its byte limit on a character boundary,
// never inside a character's bytes.
TEST(TInsertWalk, FieldTextIsCutOnACharacterBoundary)
{
    const QByteArray alpha = "\xCE\xB1";  // two bytes
    // 4095 + 2 + 1 = 4098 bytes, with the two-byte letter at offsets 4095 and 4096. A limit of
    // 4096 would split it, so the cut falls back to 4095; a limit of 4097 takes it whole and drops
    // just the b.
    const QByteArray text = QByteArray(4095, 'a') + alpha + "b";
    struct { const char* name; QByteArray text; int32_t max; QByteArray want; } cases[] = {
        {"short text whole", "abc", 4096, "abc"},
        {"limit inside a character", text, 4096, QByteArray(4095, 'a')},
        {"limit after a character", text, 4097, QByteArray(4095, 'a') + alpha},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CutOnCharacter(c.text, c.max), c.want);
    }
}

// A range of one part copied into another part of the same document
// arrives as text, its entries left behind.
TEST_F(TInsertTest, InsertFromDCFileCopiesARangeWithoutEntries)
{
    TDatei* D = Open("doc.qrx", TDocParts{"a b c d e{S\\\\S}\r\n", Entry(1, "b", "B")}, true);
    ASSERT_NE(D, nullptr);
    TTxtFile& text = *D->Format->TxtFile;
    const int32_t b = text.Search(1, "b");
    // Takes the 4 bytes "b c " with the end exclusive. Source and target are the same part here,
    // and the insertion place lies behind the range, so the positions being read do not move.
    text.InsertFromDCFile(text, b, b + 4, text.Search(1, "e{S"));
    EXPECT_EQ(PartContent(text), QByteArray("a b c d b c e{S\\\\S}\r\n"));
    // The copied b gets no entry, and the original one keeps word 1 because the insertion comes
    // after it.
    EXPECT_EQ(PartContent(*D->Format->AppFile(1)), Entry(1, "b", "B"));
}
