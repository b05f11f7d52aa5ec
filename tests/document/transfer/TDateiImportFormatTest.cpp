/*
 * Checks that templates and sigla can be taken over from another document. The first test calls
 * the format's own import; the others run the menu commands, with prepared answers for the message
 * boxes and the open dialog. Templates() turns a format into one line of text, so that the state
 * before, after and after undoing can be compared whole. The commands must leave a single undo
 * step, or nothing at all when they are stopped.
 */
#include "document/TDatei.h"

#include "tests/document/DocumentTestSupport.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/store/TUndoSteps.h"
#include "platform/TUserInteraction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

QByteArray WithFormat(const QByteArray& items, const QByteArray& sigla = QByteArray())
{
    auto parts = GoldenParts();
    // The order of GoldenParts() matters: the items are added to the second part, and given sigla
    // replace the third. Without sigla the document keeps those of the golden parts.
    parts[1].second += items;
    if (!sigla.isEmpty())
        parts[2].second = sigla;
    return TextContainer(parts);
}

// Target: Body (indent 10) and Own, spaced Body-Own; sigla in the text.
const QByteArray TargetItems = "\\SiglaExist=1\\User:Body,1=!0|I10\\User:Own,2=!0|I20\\TemplateSpacing=1:1|2:2|S5";
// Source: Head, and Body based on Head with another indent; Tiny based on
// Small; spaced Head-Body.
const QByteArray SourceItems = "\\SiglaExist=0\\User:Head,1=!0|I30\\User:Body,2=!1|I40"
                               "\\FontUser:Small,4=!0|s80\\FontUser:Tiny,5=!4|s60\\TemplateSpacing=1:1|2:2|S70";

const TParaVorl* Para(const TDateiFormat& f, const QString& name)
{
    for (const TParaVorl& v : f.ParaVorl)
        if (v.Name == name)
            return &v;
    return nullptr;
}

// The pointer leads into the format's own list, so it must not be kept across an import or an
// undo; null means that no template has that name.
const TFontVorl* Font(const TDateiFormat& f, const QString& name)
{
    for (const TFontVorl& v : f.FontVorl)
        if (v.Name == name)
            return &v;
    return nullptr;
}

// The templates, their indents and parents by name, and the spacing.
QString Templates(TDateiFormat& f)
{
    // IDs are resolved to names because they differ between files: 1 is Body in the target but
    // Head in the source. An import that copied IDs unchanged would show up here as a wrong parent
    // or a wrong spacing pair.
    QStringList out;
    for (const TParaVorl& v : f.ParaVorl)
        out << QStringLiteral("%1 %2 <%3>").arg(v.Name).arg(v.A.A[0].Einzug).arg(f.ParaVorlageFromID(v.BasedOn));
    for (const TFontVorl& v : f.FontVorl)
        out << QStringLiteral("%1 <%2>").arg(v.Name, f.FontVorlageFromID(v.BasedOn));
    for (const TParaVorlAbst& a : f.ParaVorlAbst)
        out << QStringLiteral("%1-%2 %3").arg(f.ParaVorlageFromID(a.ID1), f.ParaVorlageFromID(a.ID2)).arg(a.Abst);
    return out.join(QStringLiteral(", "));
}

// Body exists in both files and takes the source's indent 40 and parent Head; Head, Small and Tiny
// are added, and Own stays although the source lacks it. The spacing is replaced as a whole:
// Body-Own 5 is gone and Head-Body 70 has come.
const QString Imported = "Body 40 <Head>, Head 30 <>, Own 20 <>, Small <>, Tiny <Small>, Head-Body 70";
const QString Before = "Body 10 <>, Own 20 <>, Body-Own 5";

}  // namespace

TEST(TDateiImportFormat, ImportFromFileRedefinesAndAddsTemplates)
{
    TDocumentTest t;
    TDatei* D = TDatei::Open(t.Write("Doc.qrx", WithFormat(TargetItems)), nullptr, false);
    TDateiFormat& f = *D->Format;
    ASSERT_EQ(Templates(f), Before);
    ASSERT_TRUE(f.SiglaVorhanden);

    EXPECT_TRUE(f.ImportFromFile(t.Write("Source.qrx", WithFormat(SourceItems))));
    EXPECT_EQ(Templates(f), Imported);
    // The source says SiglaExist=0, yet the document keeps its own flag: importing templates must
    // not make its sigla disappear.
    EXPECT_TRUE(f.SiglaVorhanden);
    ASSERT_NE(Font(f, "Tiny"), nullptr);
    EXPECT_EQ(Font(f, "Tiny")->S.Size, 60);

    // Neither a file that is no document nor a missing one may leave a trace; the comparison below
    // is with the state after the import that succeeded.
    EXPECT_FALSE(f.ImportFromFile(t.Write("notes.txt", "just some text\r\n")));
    EXPECT_FALSE(f.ImportFromFile(t.Docs() + QStringLiteral("/missing.qrx")));
    EXPECT_EQ(Templates(f), Imported);
}

// The whole change is one undo step; undoing it brings the old templates back.
TEST(TDateiImportFormat, ImportFormatIsOneUndoStep)
{
    TDocumentTest t;
    TRecordingDateiShell& shell = UseShell();
    TDatei* D = Dateien().Get(t.Write("Doc.qrx", WithFormat(TargetItems)), true, nullptr);
    shell.FOpenAnswer = t.Write("Source.qrx", WithFormat(SourceItems));
    t.UI().FAnswers = {MsgBox::IdYes};
    D->M_ImportFormat(nullptr, false);
    EXPECT_EQ(Templates(*D->Format), Imported);
    ASSERT_EQ(shell.FOpenRequests.size(), 1u);
    EXPECT_EQ(shell.FOpenRequests[0].Title, "Import Format");
    EXPECT_EQ(shell.FOpenRequests[0].Filter, "Lectiora (*.qrx)|*.qrx|Lectiora Backup (*.~qr)|*.~qr");
    EXPECT_TRUE(D->IsDirty);
    // Undo step 0 is the latest one, so a single Undo must bring back indents, parents and spacing
    // together.
    EXPECT_EQ(D->GetUndoID(0), TUndoSteps::DocumentFormat);
    D->Undo(false);
    EXPECT_EQ(Templates(*D->Format), Before);
    D->IsDirty = false;
}

TEST(TDateiImportFormat, ImportFormatChangesNothingWhenStopped)
{
    // Each row stops the command at a later point: at the question, in the dialog, and when the
    // chosen file turns out to be no document.
    struct {
        const char* name;
        int32_t answer;       // to message 37
        const char* pick;     // the open dialog's answer
    } cases[] = {
        {"No to the question", MsgBox::IdNo, "Source.qrx"},
        {"dialog cancelled", MsgBox::IdYes, ""},
        {"not a document", MsgBox::IdYes, "notes.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        TRecordingDateiShell& shell = UseShell();
        TDatei* D = Dateien().Get(t.Write("Doc.qrx", WithFormat(TargetItems)), true, nullptr);
        // Both files exist in every row, so with the answer No it is the answer alone, not a
        // missing source, that prevents the import.
        t.Write("Source.qrx", WithFormat(SourceItems));
        t.Write("notes.txt", "just some text\r\n");
        // An empty path is how the dialog reports that it was cancelled.
        shell.FOpenAnswer = *c.pick ? t.Docs() + u'/' + QString::fromLatin1(c.pick) : QString();
        t.UI().FAnswers = {c.answer};
        D->M_ImportFormat(nullptr, false);
        EXPECT_EQ(Templates(*D->Format), Before);
        EXPECT_FALSE(D->IsDirty);
        ASSERT_GE(t.UI().FBoxes.size(), 1u);
        EXPECT_EQ(t.UI().FBoxes[0].caption, "Import Format");
    }
}

TEST(TDateiImportFormat, ImportFormatFromTemplate)
{
    TDocumentTest t;
    TRecordingDateiShell& shell = UseShell();
    TDatei* D = Dateien().Get(t.Write("Doc.qrx", WithFormat(TargetItems)), true, nullptr);
    shell.FTemplate = t.Write("Template.qrx", WithFormat(SourceItems));
    t.UI().FAnswers = {MsgBox::IdYes};
    // With true the source is the shell's template file, so the question is still answered but no
    // open dialog may appear.
    D->M_ImportFormat(nullptr, true);
    EXPECT_EQ(Templates(*D->Format), Imported);
    EXPECT_TRUE(shell.FOpenRequests.empty());
    D->IsDirty = false;
}

// Reading sigla appends to the list, as a new document needs; the import
// used to add the file's sigla to the document's instead of replacing them.
TEST(TDateiImportFormat, ImportSiglaReplacesTheSigla)
{
    TDocumentTest t;
    TRecordingDateiShell& shell = UseShell();
    TDatei* D = Dateien().Get(t.Write("Doc.qrx", WithFormat(TargetItems)), true, nullptr);
    ASSERT_EQ(D->Format->nSigla(), 2);
    // One siglum against the document's two: a list that was appended to would count 3, a replaced
    // one counts 1.
    shell.FOpenAnswer = t.Write("Source.qrx", WithFormat(SourceItems, "N|I7|TX|l0|S0|H0|P100|M"));
    D->M_ImportSigla();
    ASSERT_EQ(D->Format->nSigla(), 1);
    EXPECT_EQ(D->GetUndoID(0), TUndoSteps::SiglaImport);
    EXPECT_EQ(t.Boxes(), "Import Sigla: New sigla have been imported.");
    ASSERT_EQ(shell.FOpenRequests.size(), 1u);
    EXPECT_EQ(shell.FOpenRequests[0].Title, "Import Sigla");
    // The undo step must hold the former list, as the import has emptied it.
    D->Undo(false);
    EXPECT_EQ(D->Format->nSigla(), 2);
    D->IsDirty = false;
}
