/*
 * Checks a layout text that is put together from links to byte ranges of other parts. The random
 * test applies the same edits to the real TCatFile and to a plain list of ranges, then compares
 * text, length and links after each step. The remaining tests pin down position mapping, nesting
 * of markup, generated sections and their header sections. The fixture starts with one link over
 * the whole main text, so layout and main positions are equal until the first edit. Edits name the
 * two bytes N and M that stay, and replace what lies strictly between them.
 */
#include "print/TCatFile.h"

#include "DocumentTestSupport.h"
#include "EditionFixture.h"
#include "document/TDCFileNotifyProc.h"
#include "document/TDatei.h"
#include "document/text/entries/TNotFile.h"
#include "print/TCatHdlFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <climits>
#include <random>

namespace {

// The concatenated text as a plain list of ranges and the bytes they spell.
struct TModelRange {
    // Both ends are inclusive, so a range holds B2 - B1 + 1 bytes and an empty one has B2 = B1 -
    // 1. F is borrowed and must outlive the model.
    TFile* F;
    int32_t B1;
    int32_t B2;
};

// Holds ranges but no bytes: Text() reads the parts at the time of the call, so an edit inside a
// part shows up here without copying, provided the ranges were moved along with it.
class TCatModel {
public:
    std::vector<TModelRange> Ranges;

    QByteArray Text() const
    {
        QByteArray text;
        for (const TModelRange& r : Ranges)
            text += r.F->GetAnsiString(r.B1, r.B2);
        return text;
    }
    int32_t Length() const
    {
        int32_t n = 0;
        for (const TModelRange& r : Ranges)
            n += r.B2 - r.B1 + 1;
        return n;
    }
    // The bytes strictly between N and M replaced by F[B1..B2] (none when F is null).
    void Replace(int32_t N, int32_t M, TFile* F, int32_t B1, int32_t B2)
    {
        // With one range 0..99 and N = 39, M = 40, the loop writes 0..39, then the new range, then
        // 40..99. A range that lies wholly between N and M is written nowhere and so disappears.
        std::vector<TModelRange> out;
        int32_t pos = 0;
        bool put = false;
        // The flag lets the loop ask for the new range at each later range while it is written
        // once, in front of the first byte after N. It is set for a null F too, where nothing is
        // written.
        auto putNew = [&] {
            if (!put && F != nullptr)
                out.push_back({F, B1, B2});
            put = true;
        };
        for (const TModelRange& r : Ranges) {
            const int32_t start = pos;
            const int32_t end = pos + r.B2 - r.B1;  // inclusive
            pos = end + 1;
            if (end <= N) {
                out.push_back(r);
                continue;
            }
            // The head up to and including N survives; a range that starts after N has none.
            if (start <= N)
                out.push_back({r.F, r.B1, r.B1 + N - start});
            putNew();
            // The tail starts at M, or at the range's own start when that lies behind M, in which
            // case the range is kept whole.
            if (end >= M)
                out.push_back({r.F, r.B1 + std::max(M, start) - start, r.B2});
        }
        // Reached without the new range when N is the last byte or the list is empty, for example
        // N = -1 and M = 0 on an empty text; it then goes at the end.
        putNew();
        Ranges = out;
        Normalize();
    }
    void Normalize()
    {
        // Cutting leaves empty pieces and neighbours that continue each other. Both are removed
        // here, so 0..39 followed by 40..99 of the same part becomes 0..99 again, the same form
        // that ExpectLinksSound demands of the real links.
        std::vector<TModelRange> out;
        for (const TModelRange& r : Ranges) {
            if (r.B2 < r.B1)
                continue;
            if (!out.empty() && out.back().F == r.F && out.back().B2 + 1 == r.B1)
                out.back().B2 = r.B2;
            else
                out.push_back(r);
        }
        Ranges = out;
    }
};

// The invariants of the links: none empty, no two that would merge,
// cumulative ends that add up.
void ExpectLinksSound(TCatFile& cat)
{
    const std::vector<TCatFile::TLink>& links = cat.Links();
    // L is the inclusive end of a link in the layout text, so counting starts at -1: a first link
    // of 10 bytes ends at 9. Without links, PosLast() must be 0.
    int32_t L = -1;
    for (size_t i = 0; i < links.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(links[i].B2, links[i].B1);
        L += links[i].B2 - links[i].B1 + 1;
        EXPECT_EQ(links[i].L, L);
        if (i > 0)
            EXPECT_FALSE(links[i - 1].F == links[i].F && links[i - 1].B2 + 1 == links[i].B1);
    }
    EXPECT_EQ(cat.PosLast(), L + 1);
}

QByteArray WholeText(TCatFile& cat)
{
    // PosLast() is one past the last byte while GetAnsiString takes an inclusive end, hence the -
    // 1.
    return cat.GetAnsiString(0, cat.PosLast() - 1);
}

TNotFile* NotesOf(TDatei& D)
{
    for (int32_t i = 0; i < D.GetDCFileCount(); ++i)
        if (auto* notes = dynamic_cast<TNotFile*>(D.GetDCFile(i)))
            return notes;
    return nullptr;
}

// A layout text over a small edition, starting as its whole main text.
struct TCatFixture {
    explicit TCatFixture(uint32_t seed = 1, TEditionShape shape = {2, 0})
        : D(TEditionFixture(12, seed, shape).Open()), Main(static_cast<TTxtFile*>(D->TxtFile())),
          Notes(NotesOf(*D)), Cat(TCatFile::Create(D))
    {
        // A new layout text already holds framing bytes of its own. They have to go first, or
        // positions would not match those of the main text.
        Cat->Clear();
        // N = -1 stands before the first byte, and M = 0 is the end of the empty text. The final
        // false turns markup processing off, so the bytes go in exactly as they are and the model
        // can predict them.
        Cat->InsertLink(-1, 0, Main, 0, Main->PosLast() - 1, false);
        Model.Ranges = {{Main, 0, Main->PosLast() - 1}};
    }
    // Declared first because members are built in this order: the test environment must stand
    // before the edition is opened, and it is torn down after Cat.
    TDocumentTest Test;
    TDatei* D;
    TTxtFile* Main;
    TNotFile* Notes;
    std::unique_ptr<TCatFile> Cat;
    TCatModel Model;
};

// A position N and an end M at most span bytes after it, within the text.
std::pair<int32_t, int32_t> RandomRange(std::mt19937& rng, int32_t length, int32_t span)
{
    // N runs from -1 to length - 1 and M from N + 1 to N + span, cut off at length. M = N + 1 is a
    // pure insertion, and a length of 0 gives the pair -1, 0.
    const int32_t N = int32_t(rng() % uint32_t(length + 1)) - 1;
    const int32_t M = std::min(length, N + 1 + int32_t(rng() % uint32_t(span)));
    return {N, M};
}

QByteArray RandomWord(std::mt19937& rng)
{
    // One to six letters, never none, so the range the model records for the word is not empty.
    QByteArray word;
    for (int n = 1 + int(rng() % 6); n > 0; --n)
        word += char('a' + rng() % 26);
    return word;
}

bool IsLetter(uint8_t c)
{
    return c >= 'a' && c <= 'z';
}

// An edit through the layout text inside one main-text range: letters
// replaced by letters, so the main text keeps its words and markup.
bool RandomMainTextEdit(TCatFixture& f, std::mt19937& rng)
{
    const QByteArray text = WholeText(*f.Cat);
    // Random places often miss plain letters, so up to 50 are tried. If none fits, both text and
    // model stay as they were and false is returned.
    for (int attempt = 0; attempt < 50 && !text.isEmpty(); ++attempt) {
        const int32_t N = int32_t(rng() % uint32_t(text.size()));
        // Zero to two letters lie between N and M. The letters at N and M themselves are checked
        // as well, since the new word will touch them.
        const int32_t M = N + 1 + int32_t(rng() % 3);
        if (M >= text.size() || !f.Cat->IsInTxtFile(N) || !f.Cat->IsInTxtFile(M))
            continue;
        bool letters = true;
        for (int32_t p = N; p <= M; ++p)
            letters = letters && IsLetter(uint8_t(text[p]));
        // Two links may point to distant places of the main text. Only within one link is the
        // distance in the layout text also the distance in the part, which the computation of fM
        // relies on.
        if (!letters || f.Cat->Locate(N).Link != f.Cat->Locate(M).Link)
            continue;
        const int32_t fN = f.Cat->Locate(N).Pos;
        const int32_t fM = fN + (M - N);
        const QByteArray word = RandomWord(rng);
        // The growth of the main text: a word of five letters in place of two gives delta = 3.
        const int32_t delta = int32_t(word.size()) - (M - N - 1);
        f.Cat->Insert(N, M, word.constData());
        // Every range of the main text follows the edit.
        for (TModelRange& r : f.Model.Ranges) {
            if (r.F != f.Main || r.B2 <= fN)
                continue;
            // A start at or behind fM moves by delta, one up to fN stays, and one among the
            // replaced bytes goes to the first byte after the new word. With fN = 10, fM = 13 and
            // delta = 3, a range 12..50 becomes 16..53.
            r.B1 = r.B1 >= fM ? r.B1 + delta : (r.B1 <= fN ? r.B1 : fM + delta);
            // An end among the replaced bytes falls back to fN. A range that lay wholly inside
            // them thus ends before it starts, and Normalize() drops it.
            r.B2 = r.B2 >= fM ? r.B2 + delta : fN;
        }
        f.Model.Normalize();
        return true;
    }
    return false;
}

void RandomClearFrom(TCatFixture& f, std::mt19937& rng)
{
    const int32_t A = int32_t(rng() % uint32_t(f.Model.Length() + 1));
    f.Cat->ClearFrom(A);
    std::vector<TModelRange>& ranges = f.Model.Ranges;
    // Counts down from the end, so that after the subtraction start is the layout position at
    // which range i begins.
    int32_t start = f.Model.Length();
    for (int32_t i = int32_t(ranges.size()) - 1; i >= 1; --i) {
        start -= ranges[size_t(i)].B2 - ranges[size_t(i)].B1 + 1;
        if (start <= A)
            break;
        // Ranges from other parts that begin after A are dropped, while main-text ranges stay. The
        // loop stops before index 0, so the first range is kept whatever its part.
        if (ranges[size_t(i)].F != f.Main)
            ranges.erase(ranges.begin() + i);
    }
    const int32_t end = f.Main->PosLast() - 1;
    // Looks back for the last range of the main text and lets the text run on from there to the
    // end of that part; the loop ends at the first one found.
    for (int32_t i = int32_t(ranges.size()) - 1; i >= 0; --i) {
        if (ranges[size_t(i)].F != f.Main)
            continue;
        if (ranges[size_t(i)].B2 < end) {
            // If that range is last in the list it is simply lengthened. Otherwise a foreign range
            // still follows it, and the rest is appended behind: after 0..299 of a 1000-byte main
            // text comes 300..999.
            if (i + 1 == int32_t(ranges.size()))
                ranges[size_t(i)].B2 = end;
            else
                ranges.push_back({f.Main, ranges[size_t(i)].B2 + 1, end});
        }
        break;
    }
    f.Model.Normalize();
}

}  // namespace

TEST(TCatFile, RandomEditsFollowThePlainModel)
{
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        TCatFixture f(seed);
        std::mt19937 rng(seed);
        for (int step = 0; step < 120; ++step) {
            // Of ten kinds, three insert a link, two insert generated text, two delete, one clears
            // from a position and two edit the main text itself.
            const uint32_t kind = rng() % 10;
            const int32_t length = f.Model.Length();
            if (kind < 3) {  // a range of the main text or the notes
                // Both branches are cast to the common base because the conditional operator needs
                // one result type.
                TFile* F = kind == 0 ? static_cast<TFile*>(f.Notes) : static_cast<TFile*>(f.Main);
                const auto [N, M] = RandomRange(rng, length, 30);
                const int32_t N1 = int32_t(rng() % uint32_t(F->PosLast()));
                const int32_t M1 = std::min(F->PosLast() - 1, N1 + int32_t(rng() % 40));
                f.Cat->InsertLink(N, M, F, N1, M1, false);
                f.Model.Replace(N, M, F, N1, M1);
            } else if (kind < 5) {
                const auto [N, M] = RandomRange(rng, length, 10);
                const QByteArray word = RandomWord(rng);
                // Inserted text is appended to the link file, so its end must be read before the
                // call: that is where the new word will begin.
                const int32_t start = f.Cat->LnkFile()->PosLast();
                f.Cat->InsertText(N, M, word, false);
                f.Model.Replace(N, M, f.Cat->LnkFile(), start, start + int32_t(word.size()) - 1);
            } else if (kind < 7) {
                const auto [N, M] = RandomRange(rng, length, 60);
                f.Cat->DeleteRange(N, M);
                // With M = N + 1 there is no byte between the two, and the model stays unchanged.
                if (M - N >= 2)
                    f.Model.Replace(N, M, nullptr, 0, -1);
            } else if (kind < 8) {
                RandomClearFrom(f, rng);
            } else {
                RandomMainTextEdit(f, rng);
            }
            const QByteArray want = f.Model.Text();
            // A fatal check, because once text and model differ the later steps would only repeat
            // the same failure.
            ASSERT_EQ(WholeText(*f.Cat), want) << "step " << step << " kind " << kind;
            ASSERT_EQ(f.Cat->PosLast(), int32_t(want.size())) << "step " << step;
            ASSERT_NO_FATAL_FAILURE(ExpectLinksSound(*f.Cat)) << "step " << step;
            // An empty text has no position to probe, and the remainder by zero below would be
            // undefined.
            if (!want.isEmpty()) {
                const int32_t p = int32_t(rng() % uint32_t(want.size()));
                ASSERT_EQ(f.Cat->GetChar(p), uint8_t(want[p])) << "step " << step;
            }
        }
    }
}

// Searching goes through the links like reading: a word that straddles a
// link boundary is found.
TEST(TCatFile, SearchReadsAcrossLinks)
{
    TCatFixture f;
    f.Cat->InsertText(9, 10, QByteArray("zq"), false);
    f.Cat->InsertText(11, 12, QByteArray("wv"), false);
    const QByteArray text = WholeText(*f.Cat);
    // The inserts put zqwv at bytes 10 to 13, so the probe of bytes 8 to 13 takes two bytes from
    // the main text and four from the link file.
    const QByteArray probe = text.mid(8, 6);
    EXPECT_EQ(f.Cat->Search(0, probe.constData()), text.indexOf(probe));
    EXPECT_EQ(f.Cat->SearchBack(f.Cat->PosLast() - 1, probe.constData()), text.lastIndexOf(probe));
}

TEST(TCatFile, MapsMainTextPositionsBackAndForth)
{
    TCatFixture f;
    // The notes add 30 bytes at 41..70 and the generated word nine at 101..109. Deleting 151..159
    // afterwards removes bytes 112..120 of the main text, since 39 foreign bytes stand before
    // them.
    f.Cat->InsertLink(40, 41, f.Notes, 1, 30, false);
    f.Cat->InsertText(100, 101, QByteArray("generated"), false);
    f.Cat->DeleteRange(150, 160);
    for (int32_t A = 0; A < f.Cat->PosLast(); ++A) {
        if (!f.Cat->IsInTxtFile(A))
            continue;
        SCOPED_TRACE(A);
        ASSERT_EQ(f.Cat->FilePos2Pos(static_cast<TDCFile*>(f.Main), f.Cat->TextFilePos1(A)), A);
        ASSERT_EQ(f.Cat->TextFilePos1(A), f.Cat->TextFilePos2(A));
        ASSERT_EQ(f.Cat->GetDCFile(A), f.Main);
    }
    // Generated text maps to the main text around it.
    const int32_t generated = f.Cat->FilePos2Pos(f.Cat->LnkFile(), f.Cat->LnkFile()->PosLast() - 3);
    // A byte of the link file belongs to no document part, hence null. Its main-text positions are
    // those of the neighbours: 70 before the word and 71 after it, the 30 being the notes bytes
    // inserted earlier.
    EXPECT_EQ(f.Cat->GetDCFile(generated), nullptr);
    EXPECT_EQ(f.Cat->TextFilePos1(generated), 100 - 30);  // the main text before it ends there
    EXPECT_EQ(f.Cat->TextFilePos2(generated), 101 - 30);
    EXPECT_EQ(f.Cat->FileStartAfter(f.Main, generated), 101 - 30);
    EXPECT_EQ(f.Cat->GetTextFile(generated), f.Main);
    EXPECT_EQ(f.Cat->FilePos2Pos(static_cast<TDCFile*>(f.Main), 115), f.Cat->PosLast());  // deleted
}

TEST(TCatFile, LocateWithoutLinksAndBeyondThem)
{
    TCatFixture f;
    // The two sides differ: a position at the end gives the largest link number, one before the
    // start gives -1.
    EXPECT_EQ(f.Cat->Locate(f.Cat->PosLast()).Link, INT32_MAX);
    EXPECT_EQ(f.Cat->Locate(-1).Link, -1);
    f.Cat->Clear();
    struct {
        int32_t A;
    } cases[] = {{0}, {5}, {12345}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.A);
        // Without links no position can be resolved, so the number comes back unchanged and the
        // mapping between layout and main text is the identity.
        EXPECT_EQ(f.Cat->Locate(c.A).Link, -1);
        EXPECT_EQ(f.Cat->Locate(c.A).Pos, c.A);
        EXPECT_EQ(f.Cat->FilePos2Pos(static_cast<TDCFile*>(f.Main), c.A), c.A);
        EXPECT_EQ(f.Cat->TextFilePos1(c.A), c.A);
    }
}

TEST(TCatFile, NewTextIsTheEmptyFramingOverTheMainText)
{
    TDocumentTest t;
    TDatei* D = TEditionFixture(6).Open();
    std::unique_ptr<TCatFile> cat = TCatFile::Create(D);
    EXPECT_EQ(WholeText(*cat), QByteArray("\x01\r\n\x01\x01\x01"));
    // The layout text works on a header/footer part of its own, which starts with the same content
    // as that of the main text.
    EXPECT_EQ(cat->HdlFile, cat->CatHdlFile());
    auto* main = static_cast<TTxtFile*>(D->TxtFile());
    EXPECT_EQ(PartContent(*cat->CatHdlFile()), PartContent(*main->HdlFile));
    // The paths are taken before the reset because the parts that know them go away with the
    // layout text. Its destruction must also remove both files from disk.
    const QString lnkPath = cat->LnkFile()->PathName();
    const QString hdlPath = cat->CatHdlFile()->PathName();
    EXPECT_TRUE(QFileInfo::exists(lnkPath));
    cat.reset();
    EXPECT_FALSE(QFileInfo::exists(lnkPath));
    EXPECT_FALSE(QFileInfo::exists(hdlPath));
}

TEST(TCatFile, InsertThroughTheTextEditsTheMainText)
{
    TCatFixture f;
    f.Cat->InsertLink(30, 31, f.Notes, 1, 20, false);  // the main text continues in a second link
    const QByteArray before = WholeText(*f.Cat);
    const QByteArray mainBefore = PartContent(*f.Main);
    // Byte 10 lies before the notes link, so N is 10 as well. Main position 40 lies behind the 20
    // notes bytes, which makes later 60.
    const int32_t N = f.Cat->FilePos2Pos(static_cast<TDCFile*>(f.Main), 10);
    const int32_t later = f.Cat->FilePos2Pos(static_cast<TDCFile*>(f.Main), 40);
    f.Cat->Insert(N, N + 1, "INSERTED");
    EXPECT_EQ(WholeText(*f.Cat), before.left(N + 1) + "INSERTED" + before.mid(N + 1));
    // The split is at 10 here and at N + 1 = 11 above because the part's content is counted
    // without its leading framing byte.
    EXPECT_EQ(PartContent(*f.Main), mainBefore.left(10) + "INSERTED" + mainBefore.mid(10));
    // The later link moved with the main text.
    EXPECT_EQ(f.Cat->FilePos2Pos(static_cast<TDCFile*>(f.Main), 40 + 8), later + 8);
}

// With Process the link keeps the markup well nested: the table gives the
// text, the source and the place; the result is checked for balanced
// areas and the font spans it reopens.
TEST(TCatFile, ProcessedLinksKeepTheMarkupNested)
{
    struct {
        const char* name;
        QByteArray text;    // the layout text's own content (generated)
        QByteArray source;  // a marked-up part's content, or generated text
        bool generated;
        int32_t at;         // insert after this byte of text (framing byte is 0)
        QByteArray want;    // the content afterwards
    } cases[] = {
        {"drops a leading closing and a trailing unfinished opening", "ab cd", "\\F}xy{Fb+\\", false, 2,
         "abxy cd"},
        {"closes and reopens the margin font span around the link", "a{I\\{Fi+\\mn\\F}\\I}z", "XY", false, 10,
         "a{I\\{Fi+\\m\\F}\\I}XY{I\\{Fi+\\n\\F}\\I}z"},
        {"opens an unmatched closing of generated text", "ab", "x\\C}y", true, 1, "a{C\\x\\C}yb"},
        {"closes an opening generated text leaves pending", "ab", "{Cx\\y", true, 1, "a{Cx\\y\\C}b"},
        {"splits a link around the new one", "abcdef", "XY", false, 3, "abcXYdef"},
        {"reopens the font span of the text after the link", "{Fb+\\abcd\\F}", "XY", true, 7,
         "{Fb+\\ab\\F}XY{Fb+\\cd\\F}"},
        {"closes the font span before opening an unmatched area", "{Fb+\\abcd\\F}", "x\\C}y", true, 7,
         "{Fb+\\ab\\F}{C\\x\\C}y{Fb+\\cd\\F}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        TDatei* D = TEditionFixture(4).Open();
        std::unique_ptr<TCatFile> cat = TCatFile::Create(D);
        cat->Clear();
        // Rebuilds the framing of a new layout text by hand, with the content of the case between
        // the leading byte and the paragraph end. Processing is off, so even unusual markup
        // arrives unchanged.
        cat->InsertText(-1, 0, "\x01" + c.text + "\r\n\x01\x01\x01", false);
        TNotFile* notes = NotesOf(*D);
        if (c.generated) {
            // Generated text takes the InsertText path and a marked-up part the InsertLink path;
            // both switch processing on, which is what the table tests.
            cat->InsertText(c.at, c.at + 1, c.source, true);
        } else {
            notes->Insert(0, notes->PosLast() - 3, c.source.constData());  // the source is the whole part
            cat->InsertLink(c.at, c.at + 1, notes, 1, 1 + int32_t(c.source.size()) - 1, true);
        }
        // Five framing bytes follow the content, so its last byte is at PosLast() - 6.
        const QByteArray content = cat->GetAnsiString(1, cat->PosLast() - 6);
        EXPECT_EQ(content, c.want);
        // This position is the line feed of the closing paragraph end. If it is plain text, no
        // area opened earlier is still pending there.
        EXPECT_TRUE(cat->Pos2Flag(cat->PosLast() - 4).IsText());
        ExpectLinksSound(*cat);
    }
}

TEST(TCatFile, ClearFromRunsOnInTheMainTextAndDropsGeneratedSections)
{
    TCatFixture f(3, {3, 0});
    const int32_t sectionTwo = f.Cat->nAbschnitt2Pos(2);
    ASSERT_GT(sectionTwo, 0);
    // A generated section with its header/footer section, then a notes range.
    f.Cat->InsertText(sectionTwo - 1, sectionTwo, QByteArray("Notes{S\\\\S}\r\n"), false);
    // Gives the generated section a header/footer section too, so the header part now has one
    // section more than the document's three.
    f.Cat->NeuerHdlAbschnitt(1);
    f.Cat->InsertLink(sectionTwo + 30, sectionTwo + 31, f.Notes, 1, 25, false);
    // The number of the section at the end of the part serves as the count of its sections.
    const int32_t hdlSections = f.Cat->CatHdlFile()->Pos2nAbschnitt(f.Cat->CatHdlFile()->PosLast() - 4);
    ASSERT_EQ(hdlSections, 4);

    // Five bytes before the generated section, so that section and the notes range both begin
    // behind the cut and are dropped. The main-text pieces then join into a single link again.
    f.Cat->ClearFrom(sectionTwo - 5);
    EXPECT_EQ(WholeText(*f.Cat), f.Main->GetAnsiString(0, f.Main->PosLast() - 1));
    ASSERT_EQ(f.Cat->Links().size(), 1u);
    EXPECT_EQ(f.Cat->Links().back().B2, f.Main->PosLast() - 1);
    EXPECT_EQ(f.Cat->CatHdlFile()->Pos2nAbschnitt(f.Cat->CatHdlFile()->PosLast() - 4), 3);
    EXPECT_TRUE(f.Cat->HdlSections().empty());
}

TEST(TCatFile, DeletingAGeneratedSectionDropsItsHeaderSection)
{
    TCatFixture f(3, {2, 0});
    const int32_t sectionTwo = f.Cat->nAbschnitt2Pos(2);
    const QByteArray section("Notes{S\\\\S}\r\n");
    f.Cat->InsertText(sectionTwo - 1, sectionTwo, section, false);
    f.Cat->NeuerHdlAbschnitt(1);
    // The list holds section numbers of the layout text: the generated section stands before the
    // old section two and takes its number.
    ASSERT_EQ(f.Cat->HdlSections(), std::vector<int32_t>{2});
    // N is the byte before the section and M the first byte after it, so exactly the generated
    // bytes are deleted.
    f.Cat->DeleteRange(sectionTwo - 1, sectionTwo + int32_t(section.size()));
    EXPECT_TRUE(f.Cat->HdlSections().empty());
    EXPECT_EQ(f.Cat->CatHdlFile()->Pos2nAbschnitt(f.Cat->CatHdlFile()->PosLast() - 4), 2);
    EXPECT_EQ(WholeText(*f.Cat), f.Main->GetAnsiString(0, f.Main->PosLast() - 1));
}

// The generated header sections stay out of the document: its own
// header/footer is untouched and its change observers hear nothing.
TEST(TCatFile, GeneratedHeaderSectionsStayPrivate)
{
    struct TCounter {
        int Calls = 0;
        void OnChange(TDCFile&, int32_t, int32_t, int32_t) { ++Calls; }
    } counter;
    TCatFixture f;
    const QByteArray before = PartContent(*f.Main->HdlFile);
    const TDCFileNotifyProc proc = TDCFileNotifyProc::Of<&TCounter::OnChange>(counter);
    f.D->RegisterDCFileChange(false, true, proc);
    f.D->RegisterDCFileChange(true, true, proc);
    f.Cat->NeuerHdlAbschnitt(1);
    // The callback is bound to a local counter, so both registrations are withdrawn before the
    // test ends.
    f.D->RegisterDCFileChange(false, false, proc);
    f.D->RegisterDCFileChange(true, false, proc);
    EXPECT_EQ(counter.Calls, 0);
    EXPECT_EQ(PartContent(*f.Main->HdlFile), before);
    EXPECT_EQ(f.Cat->CatHdlFile()->Pos2nAbschnitt(f.Cat->CatHdlFile()->PosLast() - 4), 3);
}

TEST(TCatFile, WordNumbersComeFromTheMainText)
{
    TCatFixture f;
    // Four more words in the layout text, none of which may shift the word numbers taken from the
    // main text.
    f.Cat->InsertText(20, 21, QByteArray("a b c d"), false);
    for (int32_t W : {0, 3, 10, 25}) {
        SCOPED_TRACE(W);
        int32_t WP1 = 0, WP2 = 0, M1 = 0, M2 = 0;
        f.Cat->Wort2Pos(W, WP1, WP2);
        f.Main->Wort2Pos(W, M1, M2);
        EXPECT_EQ(WP1, f.Cat->FilePos2Pos(static_cast<TDCFile*>(f.Main), M1));
        EXPECT_EQ(f.Cat->Pos2Wort(WP1), f.Main->Pos2Wort(M1));
    }
}

TEST(TCatFile, HyphenInTheMainTextGoesThroughThePart)
{
    TCatFixture f;
    // Ten notes bytes stand before the place of the hyphen, so main position 40 is layout position
    // 50.
    f.Cat->InsertLink(5, 6, f.Notes, 1, 10, false);
    const QByteArray before = WholeText(*f.Cat);
    const int32_t A = f.Cat->FilePos2Pos(static_cast<TDCFile*>(f.Main), 40);
    f.Cat->Hyphenate(A, "^-");
    // Hyphenate puts the sign in front of A, unlike Insert, which writes behind N.
    EXPECT_EQ(WholeText(*f.Cat), before.left(A) + "^-" + before.mid(A));
    EXPECT_EQ(f.Main->GetAnsiString(40, 41), QByteArray("^-"));
    ExpectLinksSound(*f.Cat);
}
