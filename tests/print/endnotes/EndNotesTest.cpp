// Notes printed at section and document ends: linked into the running text
// behind their section, headed by a generated section tag, laid out like
// main text, and gone again when the line that brought them is taken back.
#include "print/parts/PartDriver.h"

#include "DocumentTestSupport.h"
#include "core/numbers/Units.h"
#include "core/sections/TAbschnitt.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/TCatFile.h"
#include "print/TCatHdlFile.h"
#include "print/TEFLine.h"
#include "print/endnotes/EndNotes.h"
#include "print/pagestate/TTeil.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <random>
#include <set>

namespace {

// n paragraphs of three words from paragraph First on, the last closed by
// a section tag starting on a new page.
QByteArray Section(int32_t n, int32_t First)
{
    TAbschnitt s;
    s.Weiter = 'P';
    QByteArray tag;
    s.ToString(nullptr, tag);
    QByteArray text = Paragraphs(n, 3, First);
    text.insert(text.size() - 2, "{S\\" + tag + "\\S}");
    return text;
}

// A document of main text Text with one header/footer section per section
// tag, one notes and one apparatus part of the given texts, printed as
// NotesAs and AppAs, notes first.
TDatei* OpenNotes(const QByteArray& Text, const QByteArray& Notes, uint8_t NotesAs, const QByteArray& Apparatus = "",
                  uint8_t AppAs = 2)
{
    QByteArray hdl;
    for (qsizetype at = Text.indexOf("{S\\"); at >= 0; at = Text.indexOf("{S\\", at + 3))
        hdl += "Edition\r\n\r\n\r\n{S\\\\S}\r\n";
    if (!Text.endsWith("\\S}\r\n"))
        hdl += "Edition\r\n\r\n\r\n";
    const QByteArray bytes = TextContainer({
        {"Fonts", "|1|Gentium|"},
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Sigla", "N|I1|TA|l0|S0|H0|P100|M"},
        {"Text", Text},
        {"HeaderFooter", hdl},
        {"Notes1", Notes},
        {"Apparatus1", Apparatus},
    });
    TDatei* D = TDatei::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
    D->Format->NotesOrder = "N1A1";
    D->Format->NotFile(1)->PrintAs = NotesAs;
    D->Format->AppFile(1)->PrintAs = AppAs;
    return D;
}

TCatFile& Cat(const TPartDriver& Driver)
{
    return *static_cast<TCatFile*>(Driver.P->TxtFile());
}

QByteArray Content(TDCFile& F)
{
    return F.GetAnsiString(1, F.PosLast() - 4);
}

// The running text's links: "T" main text, "N" notes, "A" apparatus with
// their ranges, "G" generated text with its length (generated text is
// appended anew each time).
QString LinkDump(TCatFile& C, TDatei* D)
{
    QStringList links;
    for (const TCatFile::TLink& l : C.Links()) {
        if (l.F == C.LnkFile()) {
            links << QString("G(%1)").arg(l.Length());
            continue;
        }
        const char* name = l.F == D->TxtFile() ? "T" : l.F == D->Format->NotFile(1) ? "N" : "A";
        links << QString("%1[%2-%3]").arg(name).arg(l.B1).arg(l.B2);
    }
    return links.join(' ');
}

// The section format a tag of the running text describes, over the main
// text's.
TAbschnitt TagFormat(TDatei* D, const QByteArray& Tag)
{
    TEFLine::TReading reading(D);
    TAbschnitt s = static_cast<TTxtFile*>(D->TxtFile())->Abschnitt;
    s.FromString(Tag.mid(3, Tag.size() - 6));
    return s;
}

// The generated section tags of the running text, in order.
QByteArrayList GeneratedTags(TCatFile& C)
{
    QByteArrayList tags;
    const QByteArray text = C.GetAnsiString(0, C.PosLast() - 1);
    for (qsizetype at = text.indexOf("{S\\"); at >= 0; at = text.indexOf("{S\\", at + 3)) {
        const QByteArray tag = text.mid(at, text.indexOf("\\S}", at) + 3 - at);
        if (!C.IsInTxtFile(int32_t(at)))
            tags << tag;
    }
    return tags;
}

class TEndNotesFixture {
public:
    explicit TEndNotesFixture(TDatei* D) : Driver(D, 40), P(*Driver.P), D(D)
    {
        Driver.SetPageLines(30);
        RegisterPrintExtraFormats();
    }

    TPartDriver Driver;
    TDateiPrint& P;
    TDatei* D;
};

}  // namespace

// Section end: behind the paragraph holding each section tag come that
// section's notes, closed by a generated tag with the part's first
// distance as space before, continued numbering and the part's own start.
TEST(EndNotes, SectionEndNotesFollowTheirSection)
{
    TDocumentTest test;
    const QByteArray text = Section(2, 1) + Section(2, 3) + Section(2, 5);
    const QByteArray notes = Entry(1, " a") + Entry(4, " b") + Entry(7, " c") + Entry(13, " d") + Entry(16, " e");
    TDatei* D = OpenNotes(text, notes, 8);
    TEndNotesFixture f(D);
    TNotFile& AN = *D->Format->NotFile(1);
    D->Format->Int1 = 50;
    D->Format->Int2 = 30;
    AN.Abschnitt.Weiter = 'L';
    f.Driver.LayOutAll();
    TCatFile& C = Cat(f.Driver);

    const QByteArray tag = TEndNotes(f.P).BuildNotesSectionTag(f.Driver.Notes(), true, nullptr);
    const QList<QByteArray> entries = notes.split('\n');
    auto join = [&](std::initializer_list<int> k) {
        QByteArray n;
        for (int i : k)
            n += entries[i] + '\n';
        n.insert(n.size() - 2, tag);
        return n;
    };
    const QByteArray expected = Section(2, 1) + join({0, 1}) + Section(2, 3) + join({2}) + Section(2, 5) + join({3, 4});
    EXPECT_EQ(Content(C), expected);
    // Each section's notes are split by their tag before their last
    // paragraph end; the main text runs on after them.
    QString kinds = LinkDump(C, D);
    kinds.remove(QRegularExpression(R"(\[[^\]]*\]|\([^)]*\))"));
    EXPECT_EQ(kinds, "T N G N T N G N T N G N T") << LinkDump(C, D).toStdString();
    // The page dump lists the same links, the generated ones with their
    // text: the section tags.
    const QString dump = f.Driver.TextDumps.back();
    QString names = dump;
    names.remove(QRegularExpression(R"(\[[^\]]*\]|"[^"]*")"));
    EXPECT_EQ(names, "links T N1 G N1 T N1 G N1 T N1 G N1 T") << dump.toStdString();
    EXPECT_EQ(dump.count("G\"" + QString::fromLatin1(tag) + "\""), 3) << dump.toStdString();

    const TAbschnitt s = TagFormat(D, tag);
    EXPECT_EQ(s.AbstVor, TmmToDeciPt(50));
    EXPECT_EQ(s.PageNr, -1);
    EXPECT_EQ(s.Weiter, 'L');
    const auto* line = dynamic_cast<const TEFLine*>(s.Extra.get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->AN, &AN);
    EXPECT_EQ(f.Driver.Notes().L0[0].SectA, AN.PosLast() - 3);
    EXPECT_FALSE(f.P.HasNextPage);
    EXPECT_GE(f.P.L0.StB.ActPos, C.PosLast() - 5);
    // Each notes section has a header/footer section of its own.
    EXPECT_EQ(C.CatHdlFile()->Pos2nAbschnitt(C.CatHdlFile()->PosLast() - 4), C.Pos2nAbschnitt(C.PosLast() - 4));
}

// Two section-end parts: notes then apparatus, the first with the first
// distance, the second with the second; with hierarchical lines the
// apparatus shows the notes' thicker line where the notes have nothing.
TEST(EndNotes, TwoPartsStandInPrintOrder)
{
    TDocumentTest test;
    const QByteArray text = Section(2, 1) + Section(2, 3);
    TDatei* D = OpenNotes(text, Entry(1, " n1"), 8, Entry(2, " a1") + Entry(7, " a2"), 8);
    TEndNotesFixture f(D);
    D->Format->Int1 = 50;
    D->Format->Int2 = 30;
    D->Format->LineHierarchy = true;
    TNotFile& N = *D->Format->NotFile(1);
    TAppFile& A = *D->Format->AppFile(1);
    N.Linie = {0, 500, 10, 8};
    A.Linie = {0, 500, 10, 2};
    f.Driver.LayOutAll();
    TCatFile& C = Cat(f.Driver);

    const QByteArray content = Content(C);
    const qsizetype n1 = content.indexOf(" n1"), a1 = content.indexOf(" a1"), a2 = content.indexOf(" a2");
    ASSERT_GE(n1, 0);
    EXPECT_LT(n1, a1);
    EXPECT_LT(a1, content.indexOf("p3 "));
    EXPECT_GT(a2, content.indexOf("p4 "));

    const QByteArrayList tags = GeneratedTags(C);
    ASSERT_EQ(tags.size(), 3) << content.constData();
    struct TCase {
        const char* Name;
        int32_t Space;
        TAppNotFile* Part;
        TAppNotFile* LinePart;
    } const cases[] = {
        {"notes of section 1", 50, &N, nullptr},
        {"apparatus of section 1", 30, &A, nullptr},
        {"apparatus alone in section 2", 50, &A, &N},
    };
    for (qsizetype i = 0; i < tags.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        const TAbschnitt s = TagFormat(D, tags[i]);
        EXPECT_EQ(s.AbstVor, TmmToDeciPt(cases[i].Space));
        const auto* line = dynamic_cast<const TEFLine*>(s.Extra.get());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->AN, cases[i].Part);
        EXPECT_EQ(line->ANLine, cases[i].LinePart);
    }
}

// Document end: the notes come once, after the last paragraph, with the
// part's section tag; the layout goes on until they are laid out, so the
// last page is not the main text's last. A part with its own header and
// footer brings its four paragraphs into the notes' header/footer section.
TEST(EndNotes, DocumentEndNotesAreAppendedOnceAndLaidOut)
{
    const QByteArray text = Section(12, 1);
    QByteArray entries;
    for (int32_t w = 0; w < 36; w += 2)
        entries += Entry(w, " note " + QByteArray::number(w));
    for (const bool header : {false, true}) {
        SCOPED_TRACE(header ? "own header and footer" : "no header");
        TDocumentTest test;
        TPartDriver plain(OpenNotes(text, "", 2), 40);
        plain.SetPageLines(10);
        const int32_t plainPages = plain.LayOutAll();

        TDatei* D = OpenNotes(text, (header ? "H1\r\nF1\r\nH2\r\nF2\r\n" : "") + entries, 16);
        TNotFile& AN = *D->Format->NotFile(1);
        AN.SetHeader(header ? 1 : 0);
        TEndNotesFixture f(D);
        f.Driver.SetPageLines(10);
        for (int32_t run = 0; run < 2; ++run) {
            SCOPED_TRACE(run == 0 ? "first layout" : "laid out again from the start");
            if (run == 1) {
                f.P.ResetLayout();
                f.Driver.Group.Page = 0;
            }
            const int32_t pages = f.Driver.LayOutAll();
            TCatFile& C = Cat(f.Driver);
            EXPECT_GT(pages, plainPages);
            EXPECT_TRUE(f.P.DocumentAnmDone);
            EXPECT_FALSE(f.P.HasNextPage);
            EXPECT_GE(f.P.L0.StB.ActPos, C.PosLast() - 5);
            const QByteArray content = Content(C);
            EXPECT_TRUE(content.startsWith(text));
            EXPECT_EQ(content.count(" note 34"), 1);
            EXPECT_FALSE(content.contains("H1"));
            // Text is left as long as notes are: the pages of notes alone
            // count as text of the document (headers, entries).
            const int32_t inNotes = int32_t(C.GetAnsiString(0, C.PosLast() - 1).indexOf(" note 2"));
            EXPECT_TRUE(f.P.IsBeforeTextEnde(inNotes));
            EXPECT_FALSE(f.P.IsBeforeTextEnde(C.PosLast() - 4));
            QByteArray own;
            AN.Abschnitt.ToString(&static_cast<TTxtFile*>(D->TxtFile())->Abschnitt, own);
            EXPECT_TRUE(content.endsWith(" note 34{S\\" + own + "\\S}\r\n")) << content.right(60).constData();
            const QByteArray hdl = Content(*C.CatHdlFile());
            EXPECT_TRUE(hdl.startsWith("Edition\r\n\r\n\r\n{S\\\\S}\r\n")) << hdl.constData();
            EXPECT_EQ(hdl.mid(hdl.indexOf("{S\\\\S}\r\n") + 8),
                      header ? QByteArray("H1\r\nF1\r\nH2\r\nF2{S\\\\S}\r\n") : QByteArray("\r\n\r\n\r\n{S\\\\S}\r\n"));
        }
    }
}

// Taking back a line that carried notes restores the running text (links,
// length, header/footer sections) and every part's positions and page text
// exactly, also for parts that merge their paragraphs; the line then goes
// to the next page and carries them there, and the document is laid out to
// its end.
TEST(EndNotes, TakingTheLineBackRemovesWhatItCarried)
{
    int32_t carriedMerged = 0;  // lines taken back that had copied a merging part's page text
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        TDocumentTest test;
        std::mt19937 random(seed);
        QByteArray text;
        int32_t paragraph = 1;
        const int32_t sections = 1 + int32_t(random() % 3);
        for (int32_t s = 0; s < sections; ++s) {
            const int32_t n = 1 + int32_t(random() % 3);
            text += Section(n, paragraph);
            paragraph += n;
        }
        const int32_t trailing = 1 + int32_t(random() % 2);
        text += Paragraphs(trailing, 3, paragraph);
        const int32_t textWords = 3 * (paragraph - 1 + trailing);
        const int32_t words = 3 * (paragraph + 1);
        // Sparse notes leave pages on which a part gets no entry before
        // its section ends.
        const uint32_t notesEvery = random() % 2 == 0 ? 3 : 12;
        QByteArray notes, app;
        for (int32_t w = 0; w < words; ++w) {
            if (random() % notesEvery == 0)
                notes += Entry(w, " n" + QByteArray::number(w));
            if (random() % 4 == 0)
                app += Entry(w, " a" + QByteArray::number(w));
        }
        const uint8_t appAs[] = {4, 8, 16};
        TDatei* D = OpenNotes(text, notes, 8, app, appAs[random() % 3]);
        // Every other fixture's notes merge their paragraphs; an apparatus
        // at section or document end merges at random.
        D->Format->NotFile(1)->SetProcessParagraphs(seed % 2 == 0 ? 1 : 0);
        if (D->Format->AppFile(1)->PrintAs != 4 && random() % 2 == 0)
            D->Format->AppFile(1)->SetProcessParagraphs(1);
        TEndNotesFixture f(D);
        f.Driver.SetPageLines(2 + int32_t(random() % 5));
        TCatFile& C = Cat(f.Driver);
        TDateiPrint& P = f.P;
        auto state = [&] {
            QByteArray s = C.GetAnsiString(0, C.PosLast() - 1) + "|" + LinkDump(C, D).toUtf8() + "|"
                           + Content(*C.CatHdlFile()) + "|" + QByteArray::number(P.DocumentAnmDone);
            // Parts that follow the text entry by entry (on the page, or
            // merging) take their next entry from SPos again at the next
            // page's start; the others keep ZPos.
            for (auto* parts : {&P.TlApp, &P.TlNot})
                for (auto& T : *parts) {
                    const bool follows = (T->AN()->PrintAs & 6) != 0 || T->AN()->GetProcessParagraphs() != 0;
                    s += "|" + QByteArray::number(follows ? -1 : T->ZPos) + ","
                         + QByteArray::number(T->L0[0].SPos) + "," + QByteArray::number(T->L0[0].SectA) + ","
                         + QByteArray::number(T->L0[0].StA.ActPos) + "," + PageText(*T);
                }
            return s;
        };
        int32_t carried = 0;
        std::set<int32_t> tried;  // starts of lines taken back once
        for (int32_t page = 0; page < 60 && P.HasNextPage; ++page) {
            ++f.Driver.Group.Page;
            P.BeginPage();
            P.BeginPageParts();
            while (P.CanContinueOnPage()) {
                const int32_t lineStart = P.L0.StB.ActPos;
                const QByteArray before = state();
                P.LayoutLine();
                if (P.L0.Inserted > 0 && tried.insert(lineStart).second) {
                    ++carried;
                    carriedMerged += P.L0.CopiedPageText.empty() ? 0 : 1;
                    P.UndoLastLine();
                    ASSERT_EQ(state(), before);
                    // As after an overflow: the line goes to the next page.
                    break;
                }
                if (P.Unvollstaendig || P.GesamtHoehe < 0)
                    P.TakeBackOverflow();
            }
            P.ApplyKeepRules();
            P.ClosePage();
            P.StorePage();
        }
        EXPECT_FALSE(P.HasNextPage);
        EXPECT_GT(carried, 0);
        // Every note on a word of the text went into the running text once.
        const QString content = QString::fromLatin1(Content(C));
        for (int32_t w = 0; w < textWords; ++w) {
            const QString name = QString(" n%1").arg(w);
            if (notes.contains(name.toLatin1() + "\r")) {
                EXPECT_EQ(content.count(QRegularExpression(name + "(?!\\d)")), 1) << name.toStdString();
            }
        }
    }
    EXPECT_GT(carriedMerged, 0);
}

// Cut back to an earlier page and laid out again, the running text comes
// out as in the straight run.
TEST(EndNotes, LayingOutAgainAfterACutGivesTheSameRunningText)
{
    TDocumentTest test;
    const QByteArray text = Section(3, 1) + Section(3, 4) + Section(3, 7) + Paragraphs(2, 3, 10);
    QByteArray notes;
    for (int32_t w = 1; w < 33; w += 3)
        notes += Entry(w, " n" + QByteArray::number(w));
    TDatei* D = OpenNotes(text, notes, 8, Entry(30, " last"), 16);
    TEndNotesFixture f(D);
    f.Driver.SetPageLines(4);
    const int32_t pages = f.Driver.LayOutAll();
    ASSERT_GT(pages, 4);
    TCatFile& C = Cat(f.Driver);
    const QByteArray straight = C.GetAnsiString(0, C.PosLast() - 1);
    const QString links = LinkDump(C, D);
    for (int32_t n : {pages - 1, 3, 1}) {
        SCOPED_TRACE(n);
        f.P.CutHistory(n);
        f.Driver.Group.Page = n;
        f.Driver.LayOutAll();
        EXPECT_EQ(C.GetAnsiString(0, C.PosLast() - 1), straight);
        EXPECT_EQ(LinkDump(C, D), links);
    }
}

// A part that merges its paragraphs brings its page text, at the document
// end or behind each section: references and separators as text, each
// entry as a link to its source, so that an edit through the running text
// inside an entry lands in the part.
TEST(EndNotes, MergedNotesLinkTheirEntries)
{
    struct TCase {
        const char* Name;
        uint8_t PrintAs;
        const char* FirstAfter;    // main text that the notes follow
        const char* SecondBefore;  // what follows the first two notes
        qsizetype Tags;
    } const cases[] = {
        {"document end", 16, "p6 w2", "\x01", 1},
        {"section end", 8, "p3 w2", "p4 ", 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDocumentTest test;
        const QByteArray text = Section(3, 1) + Section(3, 4);
        TDatei* D = OpenNotes(text, Entry(1, " first") + Entry(7, " second") + Entry(13, " third"), c.PrintAs);
        TNotFile& AN = *D->Format->NotFile(1);
        AN.SetProcessParagraphs(1);
        AN.ChapterAndLine = 3;
        AN.EintragNachZeilenNr = "<N>";
        TEndNotesFixture f(D);
        f.Driver.LayOutAll();
        TCatFile& C = Cat(f.Driver);

        QByteArray content = Content(C);
        content += '\x01';
        const qsizetype first = content.indexOf(" first"), second = content.indexOf(" second"),
                        third = content.indexOf(" third"), following = content.indexOf(c.SecondBefore);
        EXPECT_GT(first, content.indexOf(c.FirstAfter));
        EXPECT_LT(first, second);
        EXPECT_LT(second, following);
        EXPECT_GT(third, content.indexOf("p6 w2"));
        EXPECT_EQ(content.count("<N>"), 3) << content.constData();
        EXPECT_EQ(LinkDump(C, D).count('N'), 3) << LinkDump(C, D).toStdString();
        EXPECT_EQ(GeneratedTags(C).size(), c.Tags) << content.constData();
        // The last paragraph holds the tag and the part's paragraph format.
        EXPECT_TRUE(QString::fromLatin1(content).contains(QRegularExpression(R"(\\S\}\{P\\[^}]*\\P\}\r\n\x01$)")))
            << content.constData();
        EXPECT_FALSE(f.P.HasNextPage);

        const int32_t at = int32_t(C.GetAnsiString(0, C.PosLast() - 1).indexOf(" second")) + 1;
        ASSERT_EQ(C.GetDCFile(at), &AN);
        C.Insert(at, at + 1, "X");
        EXPECT_TRUE(AN.GetAnsiString(1, AN.PosLast() - 4).contains(" sXecond"));
    }
}

// "Footnotes and section end": the footnotes of a section's last page go
// behind the section under their tag instead of onto the page; at a "pn"
// the pending ones go to the end of that paragraph with only a space
// before, no section of their own.
TEST(EndNotes, FootnotesGoToTheSectionEndOrBehindTheParagraph)
{
    struct TCase {
        const char* Name;
        QByteArray Text;
        const char* NotesAfter;  // the main text they follow
        bool Section;
    } const cases[] = {
        {"section end", Section(3, 1) + Section(2, 4), "p3 w1 w2", true},
        {"pn", Paragraphs(1) + "p2 w1{Q\\pn\\Q} w2\r\n" + Section(2, 3), "p2 w1{Q\\pn\\Q} w2", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDocumentTest test;
        TDatei* D = OpenNotes(c.Text, "", 2, Entry(1, " f1") + Entry(4, " f2"), 4);
        TEndNotesFixture f(D);
        D->Format->Int1 = 50;
        D->Format->Int2 = 30;
        f.Driver.LayOutAll();
        TCatFile& C = Cat(f.Driver);
        const QByteArray content = Content(C);
        const qsizetype after = content.indexOf(c.NotesAfter);
        ASSERT_GE(after, 0) << content.constData();
        const qsizetype f1 = content.indexOf(" f1"), f2 = content.indexOf(" f2");
        EXPECT_GT(f1, after) << content.constData();
        EXPECT_GT(f2, f1);
        const qsizetype next = content.indexOf(c.Section ? "p4 " : "p3 ");
        EXPECT_GT(next, f2);
        const QByteArray moved = content.mid(f2, next - f2);
        const QByteArrayList tags = GeneratedTags(C);
        if (c.Section) {
            ASSERT_EQ(tags.size(), 1);
            EXPECT_TRUE(moved.contains(tags[0]));
            EXPECT_EQ(TagFormat(D, tags[0]).Weiter, 'C');
            EXPECT_EQ(TagFormat(D, tags[0]).AbstVor, TmmToDeciPt(50));
        } else {
            EXPECT_TRUE(tags.isEmpty());
            TAbsatz format;
            C.Pos2AbsatzFormat(int32_t(f2), format);
            EXPECT_EQ(format.A[0].AbstVor, TmmToDeciPt(50));
        }
        // Nothing of them stands on a page as footnotes.
        for (const QByteArray& block : f.Driver.AppBlocks)
            EXPECT_FALSE(block.contains(" f1") || block.contains(" f2")) << block.constData();
    }
}
