/*
 * Tag files are written into a temporary folder tree, dialogs are built on them, and the list, the
 * accepted line and the message boxes are checked. TTagFiles lays out the folders and points the
 * program at them, so it and the tag files must be in place before a dialog is built. The chosen
 * line comes back through the QString passed by reference, while the list shows a shortened form
 * of it. Two tests go through ExecuteSGMLTagDlg, which returns whether a tag was chosen.
 */
#include "dialogs/application/TSGMLTagDlg.h"

#include "dialogs/DialogTestSupport.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "platform/TUserInteraction.h"
#include "platform/storage/TSettingsLocations.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A program folder with the shipped tag files beside it, in share/lectiora,
// and the user's settings folder for the files that take their place.
class TTagFiles {
public:
    TTagFiles()
    {
        // With bin as the program folder, share/lectiora is its sibling. The folders are made
        // first because QFile::open creates a file but no folder.
        QDir().mkpath(FTest.TempFolder() + "/bin");
        QDir().mkpath(Shipped());
        QDir().mkpath(UserConfigFolder());
        FTest.Context().SetProgramFolder(FTest.TempFolder() + "/bin");
    }
    QString Shipped() const { return FTest.TempFolder() + "/share/lectiora"; }
    // Returns void because ASSERT_TRUE can only leave such a function; a failure ends this call,
    // not the test. The file is closed when the function returns, so its bytes are on disk before
    // a dialog reads them.
    void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    TTestContext& Test() { return FTest; }

private:
    TTestContext FTest;
};

}  // namespace

TEST(TSGMLTagDlg, ShowsEachLineShortenedAndHandsTheWholeLineOn)
{
    EnsureApplication();
    TTagFiles files;
    const QByteArray thirty = "abcdefghijklmnopqrstuvwxyz0123";
    // One file mixes CRLF and LF, a blank line, a starred name and lines with bars, a bracket or
    // neither. The star is short for a pair: "*p" becomes "p||/p".
    files.Write(files.Shipped() + "/TEI.txt",
                "\xEF\xBB\xBF*p\r\nhi rend=\"it\"||/hi\r\n\r\n" + thirty + "\r\nlb/>\n"
                "foreign xml:lang=\"grc\" n=\"\xCE\xB1\xCE\xB2\"||/foreign\n");
    struct {
        const char* name;
        int row;
        // The list text ends before "||" or ">", and a long one is cut to 15 characters and three
        // dots: "foreign xml:lan" is 15 long, while the 12 characters of the hi line stay whole.
        QString shown;
        QString line;
    } cases[] = {
        {"a pair", 0, "p", "p||/p"},
        {"before the bars", 1, "hi rend=\"it\"", "hi rend=\"it\"||/hi"},
        {"long and without bars or bracket", 2, "abcdefghijklmno...", QString::fromLatin1(thirty)},
        {"before the bracket", 3, "lb/", "lb/>"},
        {"Greek letters as they were", 4, "foreign xml:lan...",
         QString::fromUtf8("foreign xml:lang=\"grc\" n=\"\xCE\xB1\xCE\xB2\"||/foreign")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A leftover value shows that the constructor empties the string, so a cancelled dialog
        // cannot hand back an old tag.
        QString tag = "stale";
        TSGMLTagDlg dlg(nullptr, tag, TSGMLTagDlg::KindTei);
        EXPECT_TRUE(tag.isEmpty());
        ASSERT_TRUE(dlg.Loaded());
        ASSERT_EQ(dlg.LBTags->count(), 5) << "the blank line gives no tag";
        EXPECT_EQ(dlg.LBTags->item(c.row)->text(), c.shown);
        dlg.LBTags->setCurrentRow(c.row);
        dlg.BOK->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(tag, c.line);
    }
}

TEST(TSGMLTagDlg, ReadsUtf8WithItsMarkAndElseTheLegacyCodePage)
{
    EnsureApplication();
    TTagFiles files;
    files.Write(files.Shipped() + "/HTML.txt", "*\xE9m\r\n");  // Windows-1252
    files.Write(UserConfigFolder() + "/TEI_.txt", "\xEF\xBB\xBF*\xC3\xA9m\r\n");
    QString tag;
    TSGMLTagDlg html(nullptr, tag, TSGMLTagDlg::KindHtml);
    TSGMLTagDlg tei(nullptr, tag, TSGMLTagDlg::KindTei);
    EXPECT_EQ(html.Lines(), QStringList{QString::fromUtf8("\xC3\xA9m||/\xC3\xA9m")});
    // One dialog read a marked file and the other an unmarked one, so equal lines mean that the
    // encoding is decided for each file by itself.
    EXPECT_EQ(tei.Lines(), html.Lines());
}

TEST(TSGMLTagDlg, TheUsersFileTakesThePlaceOfTheShippedOne)
{
    EnsureApplication();
    TTagFiles files;
    files.Write(files.Shipped() + "/TEI.txt", "shipped\n");
    files.Write(files.Shipped() + "/HTML.txt", "shipped\n");
    // Only TEI gets a file of the user's, so HTML falls back to the shipped one. The result is
    // "own" alone: the files are not merged.
    files.Write(UserConfigFolder() + "/TEI_.txt", "own\n");
    QString tag;
    EXPECT_EQ(TSGMLTagDlg(nullptr, tag, TSGMLTagDlg::KindTei).Lines(), QStringList{"own"});
    EXPECT_EQ(TSGMLTagDlg(nullptr, tag, TSGMLTagDlg::KindHtml).Lines(), QStringList{"shipped"});
}

TEST(TSGMLTagDlg, NothingChosenCancels)
{
    EnsureApplication();
    TTagFiles files;
    files.Write(files.Shipped() + "/HTML.txt", "b||/b\n");
    QString tag;
    TSGMLTagDlg dlg(nullptr, tag, TSGMLTagDlg::KindHtml);
    EXPECT_EQ(dlg.windowTitle(), "Insert HTML Tag");
    EXPECT_EQ(dlg.CancelBtn->text(), "Close");
    // Row -1 leaves the list without a current item, whatever was selected on opening.
    dlg.LBTags->setCurrentRow(-1);
    dlg.BOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(tag.isEmpty());
}

TEST(TSGMLTagDlg, AMissingFileIsReportedAndCancels)
{
    EnsureApplication();
    TTagFiles files;
    struct {
        int32_t kind;
        int32_t message;
    } cases[] = {{TSGMLTagDlg::KindHtml, 621}, {TSGMLTagDlg::KindTei, 622}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Emptied for each kind, so that the size of 1 below counts this kind's message alone.
        files.Test().UI().FBoxes.clear();
        QString tag = "x";
        EXPECT_FALSE(ExecuteSGMLTagDlg(nullptr, tag, c.kind));
        ASSERT_EQ(files.Test().UI().FBoxes.size(), 1u);
        EXPECT_EQ(files.Test().UI().FBoxes[0].text, LoadStr(c.message));
        EXPECT_EQ(files.Test().UI().FBoxes[0].caption, "File Error");
        EXPECT_EQ(files.Test().UI().FBoxes[0].flags, MsgBox::Ok | MsgBox::IconError);
        EXPECT_EQ(OpenDialog<TSGMLTagDlg>(), nullptr);
    }
}

TEST(TSGMLTagDlg, LauncherHandsTheDoubleClickedTagOn)
{
    EnsureApplication();
    TTagFiles files;
    files.Write(files.Shipped() + "/TEI.txt", "*p\n*hi\n");
    QString tag;
    // Registered before the launcher is called, because that call returns only after the dialog
    // has ended.
    WhenOpen<TSGMLTagDlg>([](TSGMLTagDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Insert XML/TEI Tag");
        EXPECT_EQ(dlg.property("HelpContext").toInt(), 5030);
        // The second line is taken, so that a dialog that just returns its first line would fail.
        QListWidgetItem* item = dlg.LBTags->item(1);
        dlg.LBTags->setCurrentItem(item);
        emit dlg.LBTags->itemDoubleClicked(item);
    });
    EXPECT_TRUE(ExecuteSGMLTagDlg(nullptr, tag, TSGMLTagDlg::KindTei));
    EXPECT_EQ(tag, "hi||/hi");
}
