// The transliteration dialog against a loopback definition server.
#include "dialogs/DialogTestSupport.h"
#include "dialogs/transliteration/TTransliterationDlg.h"
#include "dialogs/transliteration/TranslitSources.h"

#include "core/files/TQRXIniFile.h"
#include "support/TLoopbackServer.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Keeps the order of the box, so comparing the result checks the sorting too.
QStringList Items(const QComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

// Gives each test two installed definitions, a loopback server with an index and three
// definitions, and message boxes answered by script. Tests change the server's answers or the
// address before the dialog asks for them.
class TransliterationDlg : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        // The dialog looks for definitions in the Translit folder below the data folder, so both
        // must be in place before a dialog is built.
        test.Context().SetDataFolder(test.TempFolder());
        folder = test.TempFolder() + QStringLiteral("/Translit/");
        QDir().mkpath(folder);
        WriteAll(folder + "Greek.txt", "a\t\xCE\xB1\r\n");
        WriteAll(folder + "Cyrillic.txt", "a\t\xD0\xB0\r\n");
        // Must not appear in the list, because its extension is not "txt".
        WriteAll(folder + "notes.doc", "not a definition");
        UseServer(server.Url("/"));
        // Mixes CRLF and LF line ends, an empty line, a line of blanks and two names that must be
        // refused, "../escape" and ".hidden". Hebrew, Old Greek and Greek are what remains.
        server.FResponses["/translit/Index.txt"] = {"200 OK", "text/plain",
                                                    "Hebrew\r\n\r\n../escape\r\nOld Greek\n\r\n.hidden\r\n  \r\nGreek"};
        server.FResponses["/translit/Hebrew.txt"] = {"200 OK", "text/plain", "b\tX\r\n"};
        server.FResponses["/translit/Old%20Greek.txt"] = {"200 OK", "text/plain", "c\tY\r\n"};
        // Differs from the installed Greek.txt, so the file's content tells whether it was
        // overwritten.
        server.FResponses["/translit/Greek.txt"] = {"200 OK", "text/plain", "a\tnew\r\n"};
    }
    static void UseServer(const QString& address)
    {
        Settings().WriteString(QStringLiteral("Preferences"), QStringLiteral("TranslitServer"), address);
    }
    static void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // A name missing from the box gives index -1, which clears the selection.
    static void Choose(TTransliterationDlg& dlg, const QString& name)
    {
        dlg.CBTrans->setCurrentIndex(dlg.CBTrans->findText(name));
    }
    QString Installed(const char* name) const { return QString::fromUtf8(ReadAll(folder + name)); }

    TDialogTest fixture;
    // Refers into fixture, so it has to be declared after it: members are initialized in the order
    // of their declaration.
    TTestContext& test = fixture.Test();
    TLoopbackServer server;
    QString folder;
};

}  // namespace

// The local list holds the "*.txt" names, sorted; the caller's name is
// selected, and a name not in the list selects nothing: OK answers empty.
TEST_F(TransliterationDlg, LocalListAndPreset)
{
    struct {
        QString preset, chosen;
    } cases[] = {{"Greek", "Greek"}, {"Coptic", ""}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset.toStdString());
        QString name = c.preset;
        // The name goes in as the preset and comes back as the answer: "Coptic" is not installed,
        // so OK turns it into an empty string.
        TTransliterationDlg dlg(nullptr, name);
        dlg.show();
        EXPECT_EQ(Items(*dlg.CBTrans), (QStringList{"Cyrillic", "Greek"}));
        EXPECT_FALSE(dlg.PButtons->isHidden());
        Click(dlg.OKBtn);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(name, c.chosen);
    }
    EXPECT_TRUE(test.UI().FBoxes.empty());
}

// The index lists only safe names, blank lines left out; choosing one
// downloads it into the folder, its name percent-encoded in the address.
TEST_F(TransliterationDlg, DownloadFromTheIndex)
{
    QString name;
    TTransliterationDlg dlg(nullptr, name);
    dlg.show();
    // Switching to the internet list fetches the index at once, so the box can be read right after
    // the click.
    Click(dlg.RBInternet);
    EXPECT_EQ(Items(*dlg.CBTrans), (QStringList{"Greek", "Hebrew", "Old Greek"}));
    // The panel with the buttons is shown for the local list only.
    EXPECT_TRUE(dlg.PButtons->isHidden());
    Choose(dlg, "Old Greek");
    Click(dlg.OKBtn);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(name, "Old Greek");
    EXPECT_EQ(Installed("Old Greek.txt"), "c\tY\r\n");
    EXPECT_TRUE(server.FPaths.contains("/translit/Old%20Greek.txt"));
    EXPECT_TRUE(test.UI().FBoxes.empty());
    // "../escape" seen from the Translit folder would have landed here, one level up.
    EXPECT_FALSE(QFile::exists(test.TempFolder() + "/escape.txt"));
}

// An installed definition is overwritten only after the question; Cancel
// keeps the dialog open and the file as it was.
TEST_F(TransliterationDlg, OverwritingAsksFirst)
{
    QString name;
    TTransliterationDlg dlg(nullptr, name);
    dlg.show();
    Click(dlg.RBInternet);
    Choose(dlg, "Greek");
    test.UI().FAnswers = {MsgBox::IdCancel};
    Click(dlg.OKBtn);
    ASSERT_EQ(test.UI().FBoxes.size(), 1u);
    EXPECT_EQ(test.UI().FBoxes[0].text,
              "You have already installed a transliteration definition \"Greek\".\nOverwrite this definition?");
    EXPECT_EQ(test.UI().FBoxes[0].caption, "Download File");
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    // Cancel came before anything was written: the file still has its first content.
    EXPECT_EQ(Installed("Greek.txt"), "a\t\u03B1\r\n");

    // The dialog is still open, so a second OK asks the same question again and this time goes
    // ahead.
    test.UI().FAnswers = {MsgBox::IdOk};
    Click(dlg.OKBtn);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(Installed("Greek.txt"), "a\tnew\r\n");
}

// A definition the server does not have: the failure box, the dialog stays
// open and the installed file is untouched.
TEST_F(TransliterationDlg, FailedDefinitionDownload)
{
    // The index still offers Greek; only the definition behind it is gone.
    server.FResponses.erase("/translit/Greek.txt");
    QString name;
    TTransliterationDlg dlg(nullptr, name);
    dlg.show();
    Click(dlg.RBInternet);
    Choose(dlg, "Greek");
    // Answers the overwrite question, which comes first as box 0. The failure message is therefore
    // box 1.
    test.UI().FAnswers = {MsgBox::IdOk};
    Click(dlg.OKBtn);
    ASSERT_EQ(test.UI().FBoxes.size(), 2u);
    EXPECT_EQ(test.UI().FBoxes[1].text, "Download failed. Please check your internet connection.");
    EXPECT_EQ(test.UI().FBoxes[1].caption, "Download Failed");
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(Installed("Greek.txt"), "a\t\u03B1\r\n");
}

// An index that cannot be had: the failure box and back to the local list.
TEST_F(TransliterationDlg, FailedIndexFallsBackToLocal)
{
    // Listening without a given port lets the system pick a free one. Closing the server again
    // leaves an address on which the connection is refused.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();
    struct {
        const char* name;
        QString address;
    } cases[] = {{"status 404", server.Url("/missing/")}, {"refused connection", refused}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseServer(c.address);
        // The recorded boxes outlive a case, so they are cleared to let each case count exactly
        // one.
        test.UI().FBoxes.clear();
        QString name;
        TTransliterationDlg dlg(nullptr, name);
        dlg.show();
        Click(dlg.RBInternet);
        ASSERT_EQ(test.UI().FBoxes.size(), 1u);
        EXPECT_EQ(test.UI().FBoxes[0].caption, "Download Failed");
        // The dialog has switched the radio button back itself, and the list and button panel
        // below follow it.
        EXPECT_TRUE(dlg.RBLocal->isChecked());
        EXPECT_EQ(Items(*dlg.CBTrans), (QStringList{"Cyrillic", "Greek"}));
        EXPECT_FALSE(dlg.PButtons->isHidden());
    }
}

// Adding copies the chosen file into the folder; deleting asks first.
TEST_F(TransliterationDlg, AddAndDelete)
{
    const QString outside = test.TempFolder() + "/Arabic.txt";
    WriteAll(outside, "d\tZ\r\n");
    // The file chooser is a replaceable function shared by the dialogs. It is saved here and put
    // back right after the click, so that later tests do not get the scripted one.
    const auto chooser = TTransliterationDlg::ChooseFileToAdd();
    TTransliterationDlg::ChooseFileToAdd() = [outside](QWidget*) { return outside; };
    QString name;
    TTransliterationDlg dlg(nullptr, name);
    dlg.show();
    Click(dlg.BAdd);
    TTransliterationDlg::ChooseFileToAdd() = chooser;
    EXPECT_EQ(Items(*dlg.CBTrans), (QStringList{"Arabic", "Cyrillic", "Greek"}));
    EXPECT_EQ(Installed("Arabic.txt"), "d\tZ\r\n");

    Choose(dlg, "Cyrillic");
    // The first click on Delete is answered with No and leaves the list alone; the second is
    // answered with Yes.
    test.UI().FAnswers = {MsgBox::IdNo, MsgBox::IdYes};
    Click(dlg.BDelete);
    EXPECT_EQ(Items(*dlg.CBTrans), (QStringList{"Arabic", "Cyrillic", "Greek"}));
    Click(dlg.BDelete);
    EXPECT_EQ(Items(*dlg.CBTrans), (QStringList{"Arabic", "Greek"}));
    EXPECT_FALSE(QFile::exists(folder + "Cyrillic.txt"));
    ASSERT_EQ(test.UI().FBoxes.size(), 2u);
    EXPECT_EQ(test.UI().FBoxes[0].text,
              "Permanently remove the following transliteration definition?\n\n  \"Cyrillic\"");
    EXPECT_EQ(test.UI().FBoxes[0].caption, "Delete Transliteration Definition");
}

// Letters beyond ASCII, inner blanks, dots, hyphens and underscores are accepted, up to 100
// characters; 101 are too many. Empty or blank names, a leading dot, slashes, backslashes, tabs
// and percent signs are refused. "a%2Fb" contains no slash, but %2F is the encoded form of one.
TEST(TranslitSources, SafeNames)
{
    struct {
        QString name;
        bool safe;
    } cases[] = {
        {"Greek", true},           {"Old Greek-2_b.v1", true}, {QStringLiteral("\u00C4gypt"), true},
        {"", false},               {"   ", false},            {".hidden", false},
        {"../x", false},           {"a/b", false},            {"a\\b", false},
        {"a\tb", false},           {QString(100, 'x'), true}, {QString(101, 'x'), false},
        {"a%2Fb", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranslitSources::IsSafeName(c.name), c.safe) << c.name.toStdString();
}
