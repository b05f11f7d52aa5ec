/*
 * Checks how the export of witnesses gathers the chosen witnesses, keeps its settings and finds a
 * file name for each witness. ChosenExportWitnesses merges typed numbers with selected sigla, and
 * ChooseExportMssFiles turns a list of witnesses into file choices by way of a save dialog.
 * TExportMssShell stands in for that dialog: a test fills its answers before the call and reads
 * the recorded requests afterwards. With automatic names only the first witness is asked for and
 * the others get names beside it; otherwise each witness is asked for.
 */
#include "convert/witness/ExportMssFiles.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/seams/TOpenDialogRequest.h"
#include "platform/storage/TFileLock.h"
#include "support/TestSupport.h"
#include "tests/convert/tei/TeiExportFixture.h"

#include <QDir>
#include <QFile>
#include <deque>

#include <gtest/gtest.h>

namespace {

// Answers the save dialogs from a queue (empty: Cancel) with the filter
// index given, and keeps the requests and overwrite prompts.
class TExportMssShell : public TDateiShell {
public:
    QString SaveFileDialog(TOpenDialogRequest& R) override { return Ask(R, true); }
    QString Ask(TOpenDialogRequest& R, bool overwritePrompt)
    {
        FPrompts.push_back(overwritePrompt);
        // Copied before FilterIndex is changed below, so the record shows what the caller proposed
        // and not what the fake answered.
        FRequests.push_back(R);
        if (FAnswers.empty())
            return QString();
        // Taken as a copy, because pop_front destroys the element that front() refers to.
        const QString answer = FAnswers.front();
        FAnswers.pop_front();
        R.FilterIndex = FFilterIndex;
        return answer;
    }
    std::deque<QString> FAnswers;
    std::vector<TOpenDialogRequest> FRequests;
    std::vector<bool> FPrompts;
    int32_t FFilterIndex = 1;
    // The returned function holds this shell's address and may only be called while the shell
    // exists. It passes on the caller's prompt flag, where SaveFileDialog always records true.
    TExportMssSaveDialog Dialog()
    {
        return [this](TOpenDialogRequest& R, bool prompt) { return Ask(R, prompt); };
    }
};

TExportMssShell& UseExportMssShell()
{
    auto shell = std::make_unique<TExportMssShell>();
    // Bound before the move. The installed shell belongs to the document layer, and the reference
    // holds only as long as that shell is kept there.
    TExportMssShell& ref = *shell;
    SetDateiShell(std::move(shell));
    return ref;
}

// Four witnesses; the sigla of 1 and 2 both read "A".
QList<std::pair<QByteArray, QByteArray>> ExportMssParts()
{
    QList<std::pair<QByteArray, QByteArray>> parts = TeiParts("a b c");
    for (auto& part : parts)
        if (part.first == "Sigla")
            part.second = "N|I1|TA|M1|N|I2|TA|M2|N|I3|TC|M3|N|I4|TD|M4|M6";
    return parts;
}

QString ExportMssWitnesses(const std::vector<TBlockMs>& mss)
{
    QStringList list;
    // An attribute above 1 shows as "+", so "5a" reads as "5+" in the expected strings and a lost
    // suffix would be noticed.
    for (const TBlockMs& ms : mss)
        list.append(QString::number(ms.Ms) + (ms.Attr > 1 ? QStringLiteral("+") : QString()));
    return list.join(u' ');
}

std::vector<TBlockMs> ExportMssPlain(std::initializer_list<uint32_t> numbers)
{
    std::vector<TBlockMs> mss;
    for (const uint32_t n : numbers)
        mss.push_back(TBlockMs{n, 1});
    return mss;
}

}  // namespace

TEST(ExportMssFiles, ChosenWitnessesUniteMemoAndSigla)
{
    TTeiEdition edition(ExportMssParts());
    const TDateiFormat& format = *edition.D().Format;
    // The sigla are 0-based places in the list: 2 and 3 are C and D, with witnesses 3, 4 and 6.
    // The memo "3 5a" comes first and already has 3, so the union is "3 5+ 4 6".
    struct {
        const char* name;
        QString memo;
        std::vector<int32_t> sigla;
        QString want;
    } cases[] = {
        {"nothing chosen", QString(), {}, QString()},
        {"memo only, duplicates dropped", QStringLiteral("3 5a 3"), {}, QStringLiteral("3 5+")},
        {"memo and two sigla, without duplicates", QStringLiteral("3 5a"), {2, 3}, QStringLiteral("3 5+ 4 6")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExportMssWitnesses(ChosenExportWitnesses(c.memo, format, c.sigla)), c.want);
    }
}

TEST(ExportMssFiles, SettingsSurviveASecondDialog)
{
    TTeiEdition edition(ExportMssParts());
    TExportMssSettings settings;
    // Both flags are on by default, so turning them off shows that Load reads stored values and
    // does not just return a fresh object.
    settings.AutoFilenames = false;
    settings.NoOverwritePrompt = false;
    settings.FileType = 3;
    settings.Save();
    const TExportMssSettings again = TExportMssSettings::Load();
    EXPECT_FALSE(again.AutoFilenames);
    EXPECT_FALSE(again.NoOverwritePrompt);
    EXPECT_EQ(again.FileType, 3);
}

TEST(ExportMssFiles, AutomaticNamesBesideTheFirst)
{
    TTeiEdition edition(ExportMssParts());
    TExportMssShell& shell = UseExportMssShell();
    const QString folder = edition.Out(QStringLiteral("out"));
    QDir().mkpath(folder);
    // A name that exists and cannot be opened for writing is skipped. A
    // folder of that name is such a file even for root, who may write
    // read-only files.
    QDir().mkpath(folder + QStringLiteral("/edition_A(2).txt"));
    WriteAll(folder + QStringLiteral("/edition_A(2).txt/keep"), "keep");
    // A file that an open document or another program holds is skipped too:
    // the export would be refused there.
    WriteAll(folder + QStringLiteral("/edition_C.txt"), "held");
    const std::unique_ptr<TFileLock> holder = TFileLock::Acquire(folder + QStringLiteral("/edition_C.txt"));
    ASSERT_NE(holder, nullptr);
    shell.FAnswers = {folder + QStringLiteral("/edition_A.txt")};
    TExportMssSettings settings;
    // Witness 1 takes edition_A.txt from the dialog. Witness 2 has the same siglum: that name is
    // now used and (2) is a folder, so it gets (3). Witness 3 finds edition_C.txt locked and gets
    // (2).
    const std::vector<TExportMssChoice> chosen = ChooseExportMssFiles(edition.D(), ExportMssPlain({1, 2, 3}), settings, shell.Dialog());
    ASSERT_EQ(chosen.size(), 3u);
    EXPECT_EQ(chosen[0].FileName, folder + QStringLiteral("/edition_A.txt"));
    EXPECT_EQ(chosen[1].FileName, folder + QStringLiteral("/edition_A(3).txt"));
    EXPECT_EQ(chosen[2].FileName, folder + QStringLiteral("/edition_C(2).txt"));
    // The file type picked in the one dialog holds for the witnesses named automatically too.
    for (const TExportMssChoice& choice : chosen)
        EXPECT_EQ(choice.FileFilter, TExportMssChoice::UnicodeText);
    ASSERT_EQ(shell.FRequests.size(), 1u);
    EXPECT_EQ(shell.FRequests[0].Title, QStringLiteral("Export Source A to"));
    EXPECT_EQ(shell.FPrompts, std::vector<bool>{false}) << "no prompt, as the setting says";
    // Trying whether the name can be written must leave what already stands there untouched.
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/edition_A(2).txt/keep")), "keep");
    // Choosing the files also stores the settings, without a call to Save here.
    EXPECT_EQ(TExportMssSettings::Load().FileType, 1);
}

TEST(ExportMssFiles, AutomaticNamesIgnoreLetterCase)
{
    TTeiEdition edition(ExportMssParts());
    // "/f/doc_A.txt" differs from the used name only in case and so counts as taken; numbering
    // starts at 2. Otherwise two exports could land in one file where the file system ignores
    // case.
    EXPECT_EQ(AutomaticExportMssName(QStringLiteral("/f"), QStringLiteral("doc_A"), QStringLiteral(".txt"),
                                     {QStringLiteral("/f/DOC_a.TXT")}),
              QStringLiteral("/f/doc_A(2).txt"));
}

TEST(ExportMssFiles, CancelDropsOnlyThatWitness)
{
    TTeiEdition edition(ExportMssParts());
    TExportMssShell& shell = UseExportMssShell();
    TExportMssSettings settings;
    settings.AutoFilenames = false;
    // One answer for each witness in order; the empty string is Cancel for witness 1. Witnesses 3
    // and 4 must still be asked and keep their own answers.
    shell.FAnswers = {QString(), edition.Out(QStringLiteral("b.qrx")), edition.Out(QStringLiteral("c.qrx"))};
    const std::vector<TExportMssChoice> chosen = ChooseExportMssFiles(edition.D(), ExportMssPlain({1, 3, 4}), settings, shell.Dialog());
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].Ms.Ms, 3u);
    EXPECT_EQ(chosen[1].Ms.Ms, 4u);
    EXPECT_EQ(chosen[1].FileName, edition.Out(QStringLiteral("c.qrx")));
}

// The dot of "Roadmap.orig" was taken for an extension: the dialog's name
// got none added, and the automatic names took "orig_A" as theirs.
TEST(ExportMssFiles, ADottedDocumentNameKeepsTheTypesExtension)
{
    TTeiEdition edition(ExportMssParts());
    const QString folder = edition.Out(QStringLiteral("dotted"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The document needs this name on disk first, since the proposed export names are built from
    // it.
    ASSERT_TRUE(edition.D().SaveAs(folder + QStringLiteral("/Roadmap.orig.qrx"), false));
    TExportMssShell& shell = UseExportMssShell();
    shell.FFilterIndex = 0;
    shell.FAnswers = {folder + QStringLiteral("/Roadmap.orig_A.qrx")};
    TExportMssSettings settings;
    // Type 0 decides the extension proposed in the request, while the shell's filter index of 0 is
    // the type sent back with the answer. Both stand for the program's own document type.
    settings.FileType = 0;
    const std::vector<TExportMssChoice> chosen =
        ChooseExportMssFiles(edition.D(), ExportMssPlain({1, 2, 3}), settings, shell.Dialog());
    ASSERT_EQ(shell.FRequests.size(), 1u);
    EXPECT_EQ(shell.FRequests[0].FileName, folder + QStringLiteral("/Roadmap.orig_A.qrx"));
    ASSERT_EQ(chosen.size(), 3u);
    // Witness 2 shares siglum A with the first and gets a number; witness 3 has C to itself and
    // needs none. "Roadmap.orig" stays whole in both.
    EXPECT_EQ(chosen[1].FileName, folder + QStringLiteral("/Roadmap.orig_A(2).qrx"));
    EXPECT_EQ(chosen[2].FileName, folder + QStringLiteral("/Roadmap.orig_C.qrx"));
}
