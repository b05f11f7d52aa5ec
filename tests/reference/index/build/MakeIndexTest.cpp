#include "core/text/TTextFile.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TUserInteraction.h"
#include "print/arrange/TPrintOuts.h"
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
        if (!inFirstPass)
            EXPECT_EQ(answers.FBoxes.back().text, QStringLiteral("Abort writing the index?"));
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

TEST(MakeIndex, ExploreNotes)
{
    TIndexBuildTest t;
    const QByteArray notes = "Aristotle;see Plato\r\nplain words\r\n" + IndexNoteOn(0, 0, "w1", "First")
        + IndexNoteOn(10, 12, "w11", "Homer") + IndexNoteOn(40, 900, "w41", "Vergil; Ovid") + IndexNoteOn(50, 50, "w51", "");
    const QByteArray app = IndexNoteOn(20, 20, "w21", "Plato");
    TDatei* D = t.OpenDocument(IndexEdition(IndexEditionWords(40), notes, app));
    TIndexBuildFields b;
    TIndexBuildTest::Plain(b, D);
    b.NotesEntrySeparator = QStringLiteral("; ");
    b.Docs.front().Nots.front().IsSource = 1;
    b.Docs.front().Apps.front().IsSource = 1;
    std::cerr << t.Build(b).toStdString() << "\n";
    TTxtFile& text = *D->Format->TxtFile;
    TPrintOuts outs(D);
    for (int w : {0, 1, 10, 12, 40, 900})
        std::cerr << w << " " << text.GetWort(w).toStdString() << " page " << outs.PositionToPage(text.Wort2Pos(w), false) << "\n";
}
