#include "dialogs/indexentry/TIndexEntries.h"

#include "dialogs/DialogTestSupport.h"
#include "dialogs/formatdescription/TItemCanvas.h"
#include "dialogs/indexentry/IndexEntryDrawing.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QStringList EntryTexts(const std::vector<TIndexEntry>& entries)
{
    QStringList texts;
    for (const TIndexEntry& e : entries)
        texts << QStringLiteral("%1 %2").arg(e.Nr).arg(e.Text);
    return texts;
}

// A text file in Windows-1252, made from UTF-8 by iconv.
QString WriteWindowsFile(const QString& path, const QByteArray& utf8)
{
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {"-f", "UTF-8", "-t", "WINDOWS-1252"});
    iconv.write(utf8);
    iconv.closeWriteChannel();
    EXPECT_TRUE(iconv.waitForFinished());
    EXPECT_EQ(iconv.exitCode(), 0);
    WriteAll(path, iconv.readAllStandardOutput());
    return path;
}

}  // namespace

// "number TAB text" lines go under their number; a line without one goes
// whole under 0; whatever the encoding the reader detects.
TEST(TIndexEntries, TextFileLines)
{
    TDialogTest t;
    const QByteArray lines = "3\tword\r\n"
                             "whole line\r\n"
                             "  7 \t  spaced out  \n"
                             "abc\tno number\r\n"
                             "5\t\r\n"
                             "\tlead\r\n"
                             "\r\n"
                             "12\tw\xC3\xB6rd\r\n"
                             "9\tword\r\n";  // listed already under 3
    const QStringList want = {"0 5",          "0 lead", "0 no number", "7 spaced out",
                              "0 whole line", "3 word", "12 w\u00F6rd"};
    struct {
        const char* name;
        QString file;
    } files[] = {
        {"UTF-8 with a mark", t.Docs() + "/bom.txt"},
        {"Windows-1252", t.Docs() + "/windows.txt"},
    };
    WriteAll(files[0].file, "\xEF\xBB\xBF" + lines);
    WriteWindowsFile(files[1].file, lines);
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        TIndexEntries entries;
        entries.AddFile(f.file);
        EXPECT_EQ(EntryTexts(entries.Items()), want);
    }
}

TEST(TIndexEntries, FilesThatAreMissingOrOfAnotherKindAddNothing)
{
    TDialogTest t;
    WriteAll(t.Docs() + "/entries.csv", "3\tword\r\n");
    TIndexEntries entries;
    entries.AddFile(t.Docs() + "/entries.csv");
    entries.AddFile(t.Docs() + "/missing.txt");
    entries.AddFile(t.Docs() + "/missing.qrx");
    entries.AddFile(QString());
    EXPECT_TRUE(entries.IsEmpty());
}

// The "{Q\i" commands of every part: the number after "i", none for 0;
// other commands are no entries. An entries document is opened without
// windows and closed again.
TEST(TIndexEntries, DocumentEntries)
{
    TDialogTest t;
    TDatei* D = TDatei::M_New(false);
    D->Format->TxtFile->Insert(0, 1,
                               "{Q\\i2:Roma\\Q}urbs {Q\\i:Athenae\\Q}{Q\\mid:4\\Q}{Q\\ie:Roma\\Q}"
                               "{Q\\i3:Roma\\Q}{Q\\ix:Sparta\\Q}{Q\\i2:\\Q}\r\n");
    TIndexEntries entries;
    entries.AddDocument(*D);
    const QStringList want = {"0 Athenae", "2 Roma", "0 Sparta"};
    EXPECT_EQ(EntryTexts(entries.Items()), want);

    const QString file = t.Docs() + "/Entries.qrx";
    ASSERT_TRUE(D->SaveAs(file, false));
    D->CloseWithoutSaving();
    const int32_t open = Dateien().Count();
    TIndexEntries fromFile;
    fromFile.AddFile(file);
    EXPECT_EQ(EntryTexts(fromFile.Items()), want);
    EXPECT_EQ(Dateien().Count(), open);
}

TEST(TIndexEntries, EachTextOnceSortedByLetters)
{
    TIndexEntries entries;
    for (const auto& [text, nr] : std::vector<std::pair<QString, int32_t>>{
             {"beta", 1}, {"Alpha", 0}, {"alpha", 2}, {"beta", 4}, {"", 0}, {"A:B", 0}, {"A", 0}, {"a:c", 0}})
        entries.Add(text, nr);
    const QStringList want = {"0 A", "0 A:B", "0 a:c", "0 Alpha", "2 alpha", "1 beta"};
    EXPECT_EQ(EntryTexts(entries.Items()), want);
}

// Nearest first, of the chosen index only, at most 20; of equal distances
// the entry listed later first. Once the list is full, an entry enters
// only when it is no farther than the nearest so far: Romulus (3) comes
// after Roma (1) and stays out.
TEST(TIndexEntries, CandidatesNearestFirst)
{
    TIndexEntries entries;
    for (int i = 0; i < 30; ++i)
        entries.Add(QStringLiteral("entry%1").arg(i, 2, 10, QLatin1Char('0')), 0);
    entries.Add("Romulus", 0);
    entries.Add("Remus", 0);
    entries.Add("Roma", 0);
    entries.Add("Rome", 1);
    const std::vector<TIndexEntry> near = entries.Candidates("Romu", 0);
    ASSERT_EQ(near.size(), 20u);
    EXPECT_EQ(near[0].Text, "Roma");     // 1
    EXPECT_EQ(near[1].Text, "Remus");    // 2
    EXPECT_EQ(near[2].Text, "entry29");  // 7, as every other: the last listed first
    EXPECT_EQ(near[19].Text, "entry12");
    for (const TIndexEntry& e : near)
        EXPECT_NE(e.Text, "Rome");

    const std::vector<TIndexEntry> other = entries.Candidates("Roma", 1);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].Text, "Rome");
    EXPECT_TRUE(entries.Candidates("x", 5).empty());
}

TEST(TIndexEntries, SharedEntryParts)
{
    struct {
        const char* item;
        const char* above;
        int32_t shared;
    } cases[] = {
        {"A:B", "A", 2},   {"A:C", "A:B", 2},    {"A:B:C", "A:B", 4}, {"A:B:C", "A:X", 2},
        {"AB:C", "A:B", 0}, {"B:C", "A", 0},     {"A", "A", 0},       {"A:", "A", 0},
        {"A:B", "", 0},     {"A:B:", "A:B", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " under " + c.above);
        EXPECT_EQ(SharedEntryParts(c.item, c.above), c.shared);
    }
}

// With A, A:B and A:C listed, the sub-entries are drawn as B and C,
// indented by the width of "A:".
TEST(IndexEntryDrawing, SubEntriesStandUnderTheirMainEntry)
{
    EnsureApplication();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
    TTestContext context;
    QListWidget list;
    list.addItems({"A", "A:B", "A:C", "Beta"});
    TRecordingTarget target{96, 96};
    TDeviceContext dc{target, context.Context().Global<TFontStore>()};
    for (int32_t i = 0; i < list.count(); ++i)
        DrawIndexEntryItem(list, dc, i, QRect(5, 20 * i, 200, 20), 0);
    dc.SelectFont(ItemFontKey(list.font()));
    const int32_t indent = dc.TextExtent("A:");
    ASSERT_GT(indent, 0);
    const std::vector<TTextRun> runs = TextRuns(target);
    ASSERT_EQ(runs.size(), 4u);
    const struct {
        const char* text;
        int32_t x;
    } want[] = {{"A", 6}, {"B", 6 + indent}, {"C", 6 + indent}, {"Beta", 6}};
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].Text, want[i].text);
        EXPECT_EQ(runs[i].Origin.x(), want[i].x);
    }
}
