/*
 * Drives saving a document as a template and creating documents from templates or default
 * settings, with scripted answers in place of the dialogs. The fixture points the data folder into
 * a temporary folder and installs a scripted shell. A test then queues file names in the shell and
 * button answers in the fake UI, calls the save or create method, and checks the resulting files
 * or document. Names and answers are separate queues used up in order, so both must be filled
 * before the call, in the order the questions will come.
 */
#include "document/TDatei.h"

#include "DocumentTestSupport.h"
#include "TRecordingFileOps.h"
#include "document/format/FormatTestSupport.h"
#include "core/files/TQRXIniFile.h"
#include "document/seams/TDateiShell.h"
#include "document/TDateien.h"
#include "document/TemplateFolder.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <deque>

#include <gtest/gtest.h>

namespace {

// A shell whose template dialogs answer from a script.
class TTemplateShell : public TDateiShell {
public:
    bool SaveTemplateDialog(QString& Name) override
    {
        // Counted before the queue is checked, so a cancelled dialog counts as shown too. An empty
        // queue acts as the user pressing Cancel, which also ends a repeated prompt once the
        // script runs out.
        ++Shown;
        if (Names.empty())
            return false;
        Name = Names.front();
        Names.pop_front();
        return true;
    }
    QString ChooseTemplate() override { return Chosen; }

    std::deque<QString> Names;
    int Shown = 0;
    // Left empty, this stands for a cancelled choice; otherwise it must be a full path, not the
    // bare name typed when saving.
    QString Chosen;
};

class TTemplateTest : public TDocumentTest {
public:
    TTemplateTest()
    {
        QDir().mkpath(Test().TempFolder() + QStringLiteral("/data"));
        Test().Context().SetDataFolder(Test().TempFolder() + QStringLiteral("/data"));
        auto shell = std::make_unique<TTemplateShell>();
        // The raw pointer has to be taken before the move, which empties the unique_ptr. The
        // installed shell owns the object from then on, and the fixture merely keeps access to it
        // for scripting.
        Shell = shell.get();
        SetDateiShell(std::move(shell));
    }
    QString Templates() const { return TemplateFolder::Path(); }
    TDatei& Golden(const QString& description = QStringLiteral("A golden edition"))
    {
        TDatei* D = TDatei::Open(Write("Golden.qrx", TextContainer(GoldenParts())), nullptr, false);
        // Set on the open document after the file was written, so a template carrying this
        // description got it from memory and not from Golden.qrx.
        D->Beschreibung = description;
        return *D;
    }
    // Gives an empty array both for a missing part and for a part without content; use HasPart
    // where that difference matters.
    QByteArray PartOf(const QString& path, const QByteArray& name)
    {
        for (const auto& [partName, content] : ContainerParts(path))
            if (partName == name)
                return content;
        return QByteArray();
    }
    bool HasPart(const QString& path, const QByteArray& name)
    {
        for (const auto& part : ContainerParts(path))
            if (part.first == name)
                return true;
        return false;
    }

    TTemplateShell* Shell = nullptr;
};

}  // namespace

TEST(TDateiTemplates, NameLosesForbiddenCharacters)
{
    TTemplateTest t;
    TDatei& D = t.Golden();
    // Dropping the slash, colon and question mark turns "a/b:c?" into "abc", hence abc.qrx below.
    // No such file exists yet, so the overwrite question is skipped and one answer is enough.
    t.Shell->Names = {QStringLiteral("a/b:c?")};
    t.UI().FAnswers = {MsgBox::IdYes};  // sigla too
    ASSERT_TRUE(D.M_SaveAsTemplate());
    const QString path = t.Templates() + QStringLiteral("abc.qrx");
    ASSERT_TRUE(QFile::exists(path));
    // Comparing the whole listing also catches a stray working file left beside the template.
    EXPECT_EQ(QDir(t.Templates()).entryList(QDir::Files), QStringList({"abc.qrx"}));
    EXPECT_TRUE(t.HasPart(path, "Sigla"));
    EXPECT_TRUE(t.HasPart(path, "Fonts"));
    // Scope 3: the parts and the page, without links and bibliographies.
    const QByteArray format = t.PartOf(path, "Format");
    EXPECT_FALSE(FormatValue(format, "PageTop").isNull());
    EXPECT_TRUE(FormatValue(format, "DocCrossRefs").isNull());
    EXPECT_EQ(t.PartOf(path, "Text"), "{S\\\\S}\r\n");

    TDatei* opened = TDatei::Open(path, nullptr, false);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Beschreibung, "A golden edition");
    EXPECT_EQ(opened->Format->nSigla(), 2);
    EXPECT_EQ(opened->Format->IDToFontStr(1), "Gentium");
    EXPECT_EQ(PartContent(*opened->Format->TxtFile), "{S\\\\S}\r\n");
}

TEST(TDateiTemplates, UnusableNameOrRefusedOverwriteAsksAgain)
{
    TTemplateTest t;
    TDatei& D = t.Golden();
    WriteAll(t.Templates() + QStringLiteral("Old.qrx"), "old template");
    // The first name has nothing left after cleaning, so the dialog returns without a message box.
    // The first "Old" meets the No to overwriting and the second the Yes, making three dialogs.
    // The boxes are therefore overwrite, overwrite, sigla, at indexes 0, 1 and 2.
    t.Shell->Names = {QStringLiteral("/:*"), QStringLiteral("Old"), QStringLiteral("Old")};
    t.UI().FAnswers = {MsgBox::IdNo, MsgBox::IdYes, MsgBox::IdNo};  // overwrite no, yes; sigla no
    ASSERT_TRUE(D.M_SaveAsTemplate());
    EXPECT_EQ(t.Shell->Shown, 3);
    const QString path = t.Templates() + QStringLiteral("Old.qrx");
    EXPECT_NE(ReadAll(path), QByteArray("old template"));
    EXPECT_TRUE(t.HasPart(path, "Format"));
    EXPECT_FALSE(t.HasPart(path, "Sigla"));
    ASSERT_GE(t.UI().FBoxes.size(), 2u);
    EXPECT_EQ(t.UI().FBoxes[0].text, "Do you want to overwrite the existing template \"Old\"?");
    EXPECT_EQ(t.UI().FBoxes[0].caption, "Save As Document Template");
    EXPECT_EQ(t.UI().FBoxes[2].text, "Do you want to save the sigla with the template?");
}

TEST(TDateiTemplates, CancelWritesNothing)
{
    TTemplateTest t;
    TDatei& D = t.Golden();
    // No names are queued, so the very first dialog reports a cancel.
    EXPECT_FALSE(D.M_SaveAsTemplate());
    EXPECT_EQ(QDir(t.Templates()).entryList(QDir::Files), QStringList());
}

// The template used to be rewritten where it stood, so a failure half-way
// destroyed the template it replaced. It is written beside it now and put
// in its place whole.
TEST(TDateiTemplates, FailedWriteKeepsTheOldTemplate)
{
    // Each round makes a later file operation fail, starting with the first, on a fresh fixture.
    // The loop ends when a save succeeds without the failure having fired, which means failAt has
    // passed the last operation. A save that succeeds although the failure fired must still leave
    // a complete template, and the search goes on.
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        TTemplateTest t;
        TDatei& D = t.Golden();
        const QString path = t.Templates() + QStringLiteral("Old.qrx");
        WriteAll(path, "old template");
        t.Shell->Names = {QStringLiteral("Old")};
        t.UI().FAnswers = {MsgBox::IdYes, MsgBox::IdNo};
        // Installed after the document and the old template are in place, so that counting starts
        // with the save itself.
        auto& files = t.Test().UseFiles(std::make_unique<TRecordingFileOps>(failAt));
        const bool saved = D.M_SaveAsTemplate();
        // Holds for success and failure alike: the template keeps its name and no partly written
        // file remains next to it.
        EXPECT_EQ(QDir(t.Templates()).entryList(QDir::Files), QStringList({"Old.qrx"}));
        if (!saved) {
            EXPECT_TRUE(files.Fired());
            EXPECT_EQ(ReadAll(path), QByteArray("old template"));
            continue;
        }
        EXPECT_TRUE(t.HasPart(path, "Format"));
        if (!files.Fired())
            break;
    }
}

TEST(TDateiTemplates, NewDocumentFromATemplateTakesItsFormats)
{
    TTemplateTest t;
    TDatei& D = t.Golden();
    // Changed on the open document without saving it, so finding 444 in the new document shows
    // that the template is built from the live format.
    D.Format->PageTop = 444;
    t.Shell->Names = {QStringLiteral("Edition")};
    t.UI().FAnswers = {MsgBox::IdYes};
    ASSERT_TRUE(D.M_SaveAsTemplate());
    t.Shell->Chosen = t.Templates() + QStringLiteral("Edition.qrx");
    TDatei* made = TDatei::M_NewFromTemplate();
    ASSERT_NE(made, nullptr);
    // The result must count as a new document, not as the template file itself opened for editing.
    EXPECT_TRUE(made->NeueDatei());
    EXPECT_EQ(made->Format->PageTop, 444);
    EXPECT_EQ(made->Format->nSigla(), 2);
    // Comparing the whole scope as text covers the format values that have no check of their own
    // here.
    EXPECT_EQ(made->Format->AsString(3), D.Format->AsString(3));
    EXPECT_EQ(made->Format->SiglaToString(), D.Format->SiglaToString());
}

TEST(TDateiTemplates, CancelledChoiceMakesNoDocument)
{
    TTemplateTest t;
    const QString temp = t.Test().TempFolder() + QStringLiteral("/temp");
    const int before = Dateien().Count();
    // Chosen is still empty, so the cancel surfaces as a silent abort exception instead of a null
    // result.
    EXPECT_THROW(TDatei::M_NewFromTemplate(), ESilentAbort);
    EXPECT_EQ(Dateien().Count(), before);
    // The document count alone would miss a working file created before the choice was made, so
    // the temporary folder is checked as well.
    EXPECT_EQ(QDir(temp).entryList({"Document*"}, QDir::Files), QStringList());
}

// A new document starts from the user's default format, and keeps it when
// it is saved and read again.
TEST(TDateiTemplates, NewDocumentCarriesTheDefaults)
{
    TTemplateTest t;
    // Must be stored before M_New, which takes its starting format from the settings. Only PageTop
    // is overridden; the other values checked are expected without any setting made here.
    Settings().WriteInteger(QStringLiteral("Standard"), QStringLiteral("PageTop"), 420);
    TDatei* D = TDatei::M_New(false);
    EXPECT_EQ(D->Format->PageTop, 420);
    EXPECT_EQ(D->Format->PageBottom, 2500);
    EXPECT_EQ(D->Format->NotesOrder, "N1A1");
    const QString path = t.Docs() + QStringLiteral("/Saved.qrx");
    ASSERT_TRUE(D->SaveAs(path, false));
    D->M_Close(true);
    // With the document closed and the section erased, the 420 read back below can come only from
    // the saved file, not from the settings.
    Settings().EraseSection(QStringLiteral("Standard"));
    TDatei* read = TDatei::Open(path, nullptr, false);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Format->PageTop, 420);
    EXPECT_EQ(read->Format->Int1, 75);
    EXPECT_EQ(read->Format->MrgTrennung, " | ");
    EXPECT_EQ(read->Format->TxtFile->Ab.A[0].Schrift.Size, 115);
    EXPECT_EQ(read->Format->TxtFile->Ab.A[0].Schrift.SchriftFontName(), "Times New Roman");
    EXPECT_EQ(read->Format->NotFile(1)->Ab.A[0].Schrift.Size, 95);
}
