#include "core/format/TAbsatz.h"
#include "core/text/TTextFile.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TUserInteraction.h"
#include "print/arrange/TPrintOuts.h"
#include "print/manager/TPOManager.h"
#include "document/seams/TPOManagerBasic.h"
#include "reference/index/TIndexOutputText.h"
#include "support/Fakes.h"
#include "support/TestSupport.h"
#include "platform/storage/TFileOps.h"
#include "tests/reference/index/build/IndexBuildSupport.h"

#include <QProcess>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <random>

TEST(MakeIndex, CommandsOfTheListedNumbersBecomeEntries)
{
    TIndexBuildTest t;
    TDatei* D = t.NewDocument("Arma virumque {Q\\i:Vergil\\Q}cano\r\n"
                              "Troiae qui {Q\\i3:Homer\\Q}primus {Q\\i4:Hesiod\\Q}ab oris\r\n");
    TIndexBuildFields b;
    TIndexBuildTest::Plain(b, D);
    b.Docs.front().Txt.EntriesNr = ".0.3.";
    EXPECT_EQ(t.Build(b), QStringLiteral("Homer\t1\nVergil\t1\n"));
}

namespace {

// Remembers the status line's last text.
class TIndexStatusShell : public TDateiShell {
public:
    void SetStatusLine(const QString& text) override { Status << text; }
    QStringList Status;
};

QByteArray MakeIndexParagraphs(int32_t Count)
{
    QByteArray text;
    for (int32_t i = 0; i < Count; ++i)
        text += "Gallia est omnis divisa in partes tres {Q\\i:P" + QByteArray::number(i)
            + "\\Q}quarum unam incolunt Belgae aliam Aquitani tertiam qui ipsorum lingua Celtae\r\n";
    return text;
}

}  // namespace

TEST(MakeIndex, SourcesOfTheMainText)
{
    struct {
        const char* name;
        const char* text;
        const char* entries;
        const char* exempt;
        bool full;
        bool hidden;
        const char* want;
    } cases[] = {
        {"a listed number", "alpha {Q\\i3:Homer\\Q}beta\r\n", ".3.", "", false, false, "Homer\t1\n"},
        {"an unlisted number", "alpha {Q\\i4:Homer\\Q}beta\r\n", ".3.", "", false, false, ""},
        {"exempt: the next word is left out", "alpha {Q\\i3:Homer\\Q}beta gamma\r\n", "", ".3.", true, false,
         "alpha\t1\ngamma\t1\n"},
        {"a range end exempts nothing", "alpha {Q\\i3e:Homer\\Q}beta\r\n", "", ".3.", true, false,
         "alpha\t1\nbeta\t1\n"},
        {"hidden words skipped", "alpha {Fv+\\beta\\F} gamma\r\n", "", "", true, false, "alpha\t1\ngamma\t1\n"},
        {"hidden words taken", "alpha {Fv+\\beta\\F} gamma\r\n", "", "", true, true, "alpha\t1\nbeta\t1\ngamma\t1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TIndexBuildTest t;
        TDatei* D = t.NewDocument(c.text);
        TIndexBuildFields b;
        TIndexBuildTest::Plain(b, D);
        TIndexTeil& txt = b.Docs.front().Txt;
        txt.EntriesNr = c.entries;
        txt.ExemptFromFull = c.exempt;
        txt.Complete = c.full ? 1 : 0;
        txt.InclHidden = c.hidden ? 1 : 0;
        EXPECT_EQ(t.Build(b), QString::fromUtf8(c.want));
    }
}

namespace {

// The program's page-layout manager for one test: the group of a document
// stays between builds, as in the program.
class TMakeIndexManagerScope {
public:
    TMakeIndexManagerScope() { TPOManagerBasic::Install(std::make_unique<TPOManager>()); }
    ~TMakeIndexManagerScope() { TPOManagerBasic::Install(std::make_unique<TPOManagerBasic>()); }
};

}  // namespace

// The first build leaves the group's layout complete, with no page after
// its last; a build that stopped on that flag read page 1 only.
TEST(MakeIndex, SecondBuildOfOneLayoutIsComplete)
{
    TIndexBuildTest t;
    const TMakeIndexManagerScope manager;
    TDatei* D = t.NewDocument(MakeIndexParagraphs(60));
    TIndexBuildFields b;
    TIndexBuildTest::Plain(b, D);
    b.Docs.front().Txt.EntriesNr = ".0.";
    const QString first = t.Build(b);
    EXPECT_EQ(first.count(u'\n'), 60);
    EXPECT_EQ(t.Build(b), first);
    EXPECT_EQ(t.Build(b), first);
}

// The page an entry is cited on is the page printing puts its command on.
TEST(MakeIndex, PagesAgreeWithThePrintedPages)
{
    TIndexBuildTest t;
    TDatei* D = t.NewDocument(MakeIndexParagraphs(90));
    TIndexBuildFields b;
    TIndexBuildTest::Plain(b, D);
    b.Docs.front().Txt.EntriesNr = ".0.";
    const QStringList lines = t.Build(b).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 90);
    TPrintOuts outs(D);
    TTxtFile& text = *D->Format->TxtFile;
    int32_t lastPage = 0;
    for (const QString& line : lines) {
        const QStringList cells = line.split(u'\t');
        ASSERT_EQ(cells.size(), 2) << line.toStdString();
        const QByteArray command = "{Q\\i:" + cells[0].toUtf8() + "\\Q}";
        const int32_t at = text.Search(0, command.constData());
        ASSERT_GE(at, 0);
        const int32_t page = outs.PositionToPage(at, false);
        EXPECT_EQ(cells[1], QString::number(page)) << line.toStdString();
        lastPage = std::max(lastPage, page);
    }
    EXPECT_GT(lastPage, 2);
}

namespace {

// Fails every file creation while told to: the build's database is the
// first file a build makes.
class TRefusingFileOps : public TFileOps {
public:
    int Open(const QString& path, int flags, mode_t mode) override
    {
        if (Refuse && (flags & O_CREAT) != 0) {
            errno = EACCES;
            return -1;
        }
        return TFileOps::Open(path, flags, mode);
    }
    bool Refuse = false;
};

}  // namespace

TEST(MakeIndex, WithoutDatabaseTheIndexIsWrittenInTheOrderFound)
{
    TIndexBuildTest t;
    TRefusingFileOps& files = t.Test().UseFiles(std::make_unique<TRefusingFileOps>());
    auto shell = std::make_unique<TIndexStatusShell>();
    TIndexStatusShell* status = shell.get();
    SetDateiShell(std::move(shell));
    TDatei* D = t.NewDocument("one {Q\\i:Zeno\\Q}two {Q\\i:Anaxagoras\\Q}three\r\n");
    TIndexBuildFields b;
    TIndexBuildTest::Plain(b, D);
    b.Docs.front().Txt.EntriesNr = ".0.";
    TPrintOuts outs(D);
    t.KeepTempFiles();
    const QString path = t.TempFolder() + QStringLiteral("/../unsorted.txt");
    std::unique_ptr<TTextFile> file = TTextFile::CreateWrite(path, typUTF8);
    {
        TIndexOutputText out(b, *file);
        b.OutFile = &out;
        files.Refuse = true;
        outs.MakeIndex(b);
        files.Refuse = false;
        b.OutFile = nullptr;
    }
    file->Close();
    const QString text =
        QString::fromUtf8(ReadAll(path)).remove(QChar(0xFEFF)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(text, QStringLiteral("Zeno\t1\nAnaxagoras\t1\n"));
    ASSERT_EQ(t.Test().UI().FBoxes.size(), 1u);
    EXPECT_EQ(t.Test().UI().FBoxes.front().text, QStringLiteral("Error creating databse. The index will not be sorted."));
    ASSERT_FALSE(status->Status.isEmpty());
    EXPECT_TRUE(status->Status.back().isEmpty());
    EXPECT_TRUE(t.TempFiles().isEmpty());
}

namespace {

// Every pump of the progress window finds Abort pressed.
class TAbortingProgress : public TProgress {
public:
    void SetProzent(double) override {}
    void SetText(const QString&) override {}
    void Check() override { FAborted = true; }
    bool Aborted() const override { return FAborted; }
    void ClearAborted() override { FAborted = false; }

private:
    bool FAborted = false;
};

class TAbortingInteraction : public TRecordingInteraction {
public:
    std::unique_ptr<TProgress> OpenProgress(const QString&, const QString&, bool) override
    {
        return std::make_unique<TAbortingProgress>();
    }
};

}  // namespace

// Abort confirmed in the first pass keeps the entries found so far; in the
// second pass it ends the index where it stands. Either way the index is
// written out and nothing is left behind.
TEST(MakeIndex, AbortKeepsWhatWasWritten)
{
    for (const bool inFirstPass : {true, false}) {
        SCOPED_TRACE(inFirstPass ? "first pass" : "second pass");
        TIndexBuildTest t;
        TDatei* D = t.NewDocument(MakeIndexParagraphs(60));
        int32_t pages = 0;
        {
            TPrintOuts outs(D);
            pages = outs.PositionToPage(D->Format->TxtFile->PosLast() - 10, false);
        }
        ASSERT_GT(pages, 2);
        TIndexBuildFields b;
        TIndexBuildTest::Plain(b, D);
        b.Docs.front().Txt.EntriesNr = ".0.";
        auto ui = std::make_unique<TAbortingInteraction>();
        TAbortingInteraction& answers = *ui;
        t.Test().Context().SetUI(std::move(ui));
        if (inFirstPass) {
            answers.FAnswers = {MsgBox::IdYes};
        } else {
            answers.FAnswers.assign(size_t(pages), MsgBox::IdNo);
            answers.FAnswers.insert(answers.FAnswers.end(), {MsgBox::IdNo, MsgBox::IdNo, MsgBox::IdYes});
        }
        for (int i = 0; i < 100; ++i)
            answers.FAnswers.push_back(MsgBox::IdNo);
        const QString text = t.Build(b);
        if (inFirstPass) {
            const int32_t lines = int32_t(text.count(u'\n'));
            EXPECT_GT(lines, 2);
            EXPECT_LT(lines, 60);
            EXPECT_FALSE(text.contains(QStringLiteral("\t2")));
        } else {
            EXPECT_EQ(text, QStringLiteral("P0\t1\nP1\t1\n"));
        }
        EXPECT_EQ(answers.FBoxes.front().text, inFirstPass ? QStringLiteral("Abort indexing?")
                                                           : QStringLiteral("Abort indexing?"));
        if (!inFirstPass) {
            EXPECT_EQ(answers.FBoxes.back().text, QStringLiteral("Abort writing the index?"));
        }
        EXPECT_TRUE(t.TempFiles().isEmpty());
    }
}

// Entries come back in byte order of their keys, and equal keys in the
// order found: the same order as a stable sort of the keys by sort(1).
TEST(MakeIndex, OrderFollowsAStableByteSort)
{
    TIndexBuildTest t;
    std::mt19937 rng(128);
    std::vector<TIndexRecord> records;
    QByteArray keys;
    for (int32_t i = 0; i < 5000; ++i) {
        QString word;
        const int32_t length = 1 + int32_t(rng() % 3);
        for (int32_t k = 0; k < length; ++k)
            word += QChar(u'a' + char16_t(rng() % 5));
        records.push_back(IndexRecordOn(word, i + 1));
        keys += word.toUtf8() + '\n';
    }
    TIndexBuildFields b;
    TIndexBuildTest::Plain(b, nullptr);
    b.BuildRanges = false;
    b.BRepeatChecked = true;
    const QStringList lines = t.WriteRecords(b, records).split(u'\n', Qt::SkipEmptyParts);

    QProcess sort;
    sort.setProcessEnvironment([] {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        return env;
    }());
    sort.start(QStringLiteral("sort"), {QStringLiteral("-s")});
    ASSERT_TRUE(sort.waitForStarted());
    sort.write(keys);
    sort.closeWriteChannel();
    ASSERT_TRUE(sort.waitForFinished());
    const QList<QByteArray> sorted = sort.readAllStandardOutput().split('\n');
    // Each heading's pages in the order found; pages number the records.
    QStringList want;
    std::map<QString, QStringList> pages;
    for (const TIndexRecord& r : records)
        pages[r.Word] << QString::number(r.Page);
    for (const QByteArray& key : sorted) {
        const QString word = QString::fromUtf8(key);
        if (!word.isEmpty() && (want.isEmpty() || !want.back().startsWith(word + u'\t')))
            want << word + u'\t' + pages[word].join(QStringLiteral(", "));
    }
    EXPECT_EQ(lines, want);
}

// A command longer than the working buffer is cut there; the cut used to
// fall inside a two-byte character and left half of it in the entry.
TEST(MakeIndex, LongCommandIsCutOnAWholeCharacter)
{
    TIndexBuildTest t;
    const QByteArray entry = QByteArray(1016, 'x') + "\xCE\xB1\xCE\xB2";  // 2 + 1016 bytes, then alpha at 1019-1020
    TDatei* D = t.NewDocument("alpha {Q\\i:" + entry + "\\Q}beta\r\n");
    TIndexBuildFields b;
    TIndexBuildTest::Plain(b, D);
    b.Docs.front().Txt.EntriesNr = ".0.";
    EXPECT_EQ(t.Build(b), QString(1016, u'x') + QStringLiteral("\t1\n"));
}

// Apparatus and notes parts marked as sources give their entries at the
// main-text words they refer to (words count from 0: "w1" is word 0).
TEST(MakeIndex, SourcesOfNotesAndApparatus)
{
    const QByteArray words = "alpha beta gamma delta\r\n";
    struct {
        const char* name;
        QByteArray text;
        QByteArray notes;
        QByteArray apparatus;
        bool notesSource;
        bool appSource;
        bool fullText;
        bool exempt;
        const char* want;
    } cases[] = {
        {"a note", words, IndexNoteOn(1, 1, "beta", "Homer"), "", true, false, false, false, "Homer\t1\n"},
        {"a part not marked", words, IndexNoteOn(1, 1, "beta", "Homer"), "", false, false, false, false, ""},
        {"an apparatus entry", words, "", IndexNoteOn(2, 2, "gamma", "Plato"), false, true, false, false,
         "Plato\t1\n"},
        {"leading paragraphs with a semicolon", words,
         "Aristotle;see Plato\r\nno entry here\r\n" + IndexNoteOn(1, 1, "beta", "Homer"), "", true, false, false,
         false, "Aristotle\tsee Plato\nHomer\t1\n"},
        {"a note cut at the entry separator", words, IndexNoteOn(1, 1, "beta", "Vergil; Ovid"), "", true, false,
         false, false, "Ovid\t1\nVergil\t1\n"},
        {"a blank note gives its reference", words, IndexNoteOn(3, 3, "delta", " "), "", true, false, false, false,
         "delta\t1\n"},
        {"annotated words stay in the full text", words,
         IndexNoteOn(0, 0, "alpha", "Homer") + IndexNoteOn(2, 3, "gamma delta", "Hesiod"), "", true, false, true,
         false, "Hesiod\t1\nHomer\t1\nalpha\t1\nbeta\t1\ndelta\t1\ngamma\t1\n"},
        // The first word of a line has no delimiter before it on its line:
        // its note is taken before the word all the same.
        {"annotated words exempt from the full text", words,
         IndexNoteOn(0, 0, "alpha", "Homer") + IndexNoteOn(2, 3, "gamma delta", "Hesiod"), "", true, false, true,
         true, "Hesiod\t1\nHomer\t1\nbeta\t1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TIndexBuildTest t;
        TDatei* D = t.OpenDocument(IndexEdition(c.text, c.notes, c.apparatus));
        TIndexBuildFields b;
        TIndexBuildTest::Plain(b, D);
        b.NotesEntrySeparator = QStringLiteral("; ");
        TIndexDocRecords& records = b.Docs.front();
        records.Txt.Complete = c.fullText ? 1 : 0;
        records.Nots.front().IsSource = c.notesSource ? 1 : 0;
        records.Nots.front().ExemptNotes = c.exempt ? 1 : 0;
        records.Apps.front().IsSource = c.appSource ? 1 : 0;
        EXPECT_EQ(t.Build(b), QString::fromUtf8(c.want));
    }
}

// A note on several words is an entry on the page of its first word and
// ends its range on the page of its last; a list of words in context shows
// it once.
TEST(MakeIndex, NoteRangeEndsOnThePageOfItsLastWord)
{
    TIndexBuildTest t;
    const QByteArray notes = IndexNoteOn(10, 900, "w11", "Vergil");
    TDatei* D = t.OpenDocument(IndexEdition(IndexEditionWords(40), notes, ""));
    TTxtFile& text = *D->Format->TxtFile;
    int32_t first = 0;
    int32_t last = 0;
    {
        TPrintOuts outs(D);
        first = outs.PositionToPage(text.Wort2Pos(10), false);
        last = outs.PositionToPage(text.Wort2Pos(900), false);
    }
    ASSERT_GT(last, first);
    TIndexBuildFields b;
    TIndexBuildTest::Plain(b, D);
    b.Docs.front().Nots.front().IsSource = 1;
    const QString want = QStringLiteral("Vergil\t%1–%2\n").arg(first).arg(last);
    EXPECT_EQ(t.Build(b), want);

    // Without a database the range end is written as found, flagged alike.
    TRefusingFileOps& files = t.Test().UseFiles(std::make_unique<TRefusingFileOps>());
    const QString path = t.TempFolder() + QStringLiteral("/../unsorted.txt");
    {
        std::unique_ptr<TTextFile> file = TTextFile::CreateWrite(path, typUTF8);
        TIndexOutputText out(b, *file);
        b.OutFile = &out;
        TPrintOuts outs(D);
        files.Refuse = true;
        outs.MakeIndex(b);
        files.Refuse = false;
        b.OutFile = nullptr;
    }
    const QString unsorted = QString::fromUtf8(ReadAll(path)).remove(QChar(0xFEFF));
    EXPECT_EQ(QString(unsorted).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), want);
}

// In words in context a note's line shows the main-text words it refers to,
// also when the part is read from its regular-expression copy, and its
// range has no end of its own.
TEST(MakeIndex, NotesInWordsInContext)
{
    for (const bool regEx : {false, true}) {
        SCOPED_TRACE(regEx ? "from the copy" : "from the part");
        TIndexBuildTest t;
        TDatei* D = t.OpenDocument(IndexEdition(IndexEditionWords(1), IndexNoteOn(10, 12, "w11", "Vergil"), ""));
        TIndexBuildFields b;
        TIndexBuildTest::Plain(b, D);
        b.OutputMode = 2;
        b.KWICBefore = 7;
        b.KWICFromStart = 12;
        b.RegExFileAbs = t.Write(QStringLiteral("names.txt"), "Vergil\tVergilius\r\n");
        TIndexTeil& record = b.Docs.front().Nots.front();
        record.IsSource = 1;
        record.RegEx = regEx ? 1 : 0;
        EXPECT_EQ(t.Build(b), QStringLiteral("1\tw9 w10 \t*w11 w12 w13 w14 w15 w16\n"));
    }
}

// With "Regular Expression Replacement" a source part is read from a copy
// with the list's replacements applied; the part itself and the document
// stay as they were, and the copy goes with the build.
TEST(MakeIndex, RegularExpressionCopyOfASourcePart)
{
    for (const bool regEx : {false, true}) {
        SCOPED_TRACE(regEx ? "replaced" : "as written");
        TIndexBuildTest t;
        auto shell = std::make_unique<TIndexStatusShell>();
        TIndexStatusShell* status = shell.get();
        SetDateiShell(std::move(shell));
        TDatei* D = t.OpenDocument(IndexEdition("alpha beta\r\n", IndexNoteOn(1, 1, "beta", "Homer"), ""));
        TDCFile& notes = *D->Format->NotFile(1);
        const QByteArray before = notes.GetAnsiString(0, notes.PosLast() - 1);
        TIndexBuildFields b;
        TIndexBuildTest::Plain(b, D);
        b.RegExFileAbs = t.Write(QStringLiteral("names.txt"), "Homer\tHomerus\r\n");
        TIndexTeil& record = b.Docs.front().Nots.front();
        record.IsSource = 1;
        record.RegEx = regEx ? 1 : 0;
        EXPECT_EQ(t.Build(b), regEx ? QStringLiteral("Homerus\t1\n") : QStringLiteral("Homer\t1\n"));
        EXPECT_EQ(status->Status.contains(QStringLiteral("Preparing notes for indexing...")), regEx);
        EXPECT_TRUE(status->Status.back().isEmpty());
        EXPECT_EQ(record.AN, nullptr);
        EXPECT_EQ(notes.GetAnsiString(0, notes.PosLast() - 1), before);
        EXPECT_FALSE(D->IsDirty);
        EXPECT_TRUE(t.TempFiles().isEmpty());
    }
}

// A note is cited on the page, line and chapter line of the word it refers
// to: the same as a command standing right before that word.
TEST(MakeIndex, NotesAreCitedWhereACommandOnTheirWordIs)
{
    const QByteArray words = IndexEditionWords(40);
    QByteArray commanded;
    QByteArray notes;
    int32_t word = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const bool starts = i == 0 || words[i - 1] == ' ' || words[i - 1] == '\n';
        if (starts && i > 0 && words[i - 2] == '\r' && word == 800)
            commanded += "{C\\2\\C}";
        if (starts && word % 37 == 5) {
            const QByteArray name = "N" + QByteArray::number(word);
            commanded += "{Q\\i:" + name + "\\Q}";
            notes += IndexNoteOn(word, word, "w", name);
        }
        if (starts)
            ++word;
        commanded += words[i];
    }
    commanded.prepend("{C\\1\\C}");
    for (const bool chapters : {false, true}) {
        SCOPED_TRACE(chapters ? "by chapters" : "by pages");
        TIndexBuildTest t;
        TDatei* D = t.OpenDocument(IndexEdition(commanded, notes, ""));
        TIndexBuildFields b;
        TIndexBuildTest::Plain(b, D);
        b.RGLinesItemIndex = 0;
        b.CBChaptersChecked = chapters;
        b.Docs.front().Txt.EntriesNr = ".0.";
        const QString byCommands = t.Build(b);
        b.Docs.front().Txt.EntriesNr.clear();
        b.Docs.front().Nots.front().IsSource = 1;
        const QString byNotes = t.Build(b);
        EXPECT_EQ(byNotes, byCommands);
        EXPECT_TRUE(byNotes.contains(QStringLiteral("N1041\t")));
    }
}

// A note whose paragraph's template the list leaves out gives no entry.
TEST(MakeIndex, NotesFollowTheTemplateList)
{
    for (const bool includeOnly : {false, true}) {
        SCOPED_TRACE(includeOnly ? "included" : "excluded");
        TIndexBuildTest t;
        const QByteArray notes = IndexNoteOn(1, 1, "beta", "Homer") + IndexNoteOn(2, 2, "gamma", "Hesiod");
        TDatei* D = t.OpenDocument(IndexEdition("alpha beta gamma\r\n", notes, ""));
        D->Format->NeueParaVorlage(QStringLiteral("Aside"), -1, 0, TAbsatz(), false);
        const QByteArray tag = "{P\\P" + QByteArray::number(D->Format->ParaVorlageToID(QStringLiteral("Aside"))) + "\\P}";
        TDCFile& part = *D->Format->NotFile(1);
        const int32_t end = part.Search(part.Search(0, "Hesiod"), "\r");
        part.Insert(end - 1, end, tag.constData());
        TIndexBuildFields b;
        TIndexBuildTest::Plain(b, D);
        b.Docs.front().Nots.front().IsSource = 1;
        b.HeedTemplates = true;
        b.IncludeOnly = includeOnly;
        b.CheckedTemplates = {QStringLiteral("Aside")};
        if (includeOnly)
            b.CheckedTemplates << QStringLiteral("- Standard -");
        EXPECT_EQ(t.Build(b), includeOnly ? QStringLiteral("Hesiod\t1\nHomer\t1\n") : QStringLiteral("Homer\t1\n"));
    }
}
