#include "PdfHarness.h"

#include "convert/TProgramImportConverters.h"
#include "convert/teiimport/TTEIFieldReader.h"
#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/transfer/TImportConverters.h"
#include "editor/fields/TEditorTEIFieldReader.h"
#include "platform/Errors.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/makeup/MakeupEdition.h"
#include "print/makeup/MakeupHarness.h"
#include "platform_draw/DrawTestSupport.h"
#include "print/pdf/MakePDF.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

// Waits up to 60 seconds. A program that cannot start, crashes or takes longer yields an untouched
// TToolRun, whose negative Code the tests read as a missing tool. Only standard output is
// returned.
TToolRun RunTool(const QString& Program, const QStringList& Args)
{
    QProcess p;
    p.start(Program, Args);
    TToolRun run;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return run;
    run.Out = QString::fromUtf8(p.readAllStandardOutput());
    run.Code = p.exitCode();
    return run;
}

bool TScriptedPdfDialogs::ExecuteMakePDFDlg(TMakePDFSettings& S, const std::function<void()>& ChooseFile)
{
    // Recorded before Edit runs, so Shown holds what the job proposed and not what the script made
    // of it.
    Shown.push_back(S);
    if (Edit)
        Edit(S);
    if (PressOptions)
        ChooseFile();
    return Ok;
}

// An empty Answer stands for a cancelled dialog.
QString TPdfShell::SaveFileDialog(TOpenDialogRequest& R)
{
    Asked.push_back(R);
    return Answer;
}

namespace {

QByteArray Heading(const char* Text, int32_t Template)
{
    return QByteArray(Text) + "{P\\P" + QByteArray::number(Template) + "\\P}\r\n";
}

// The edition's paragraphs with a heading before every quarter.
QByteArray WithHeadings(const QByteArray& Text)
{
    // Splitting at the line feed leaves each carriage return on its paragraph, so adding the line
    // feed back below restores the line end. The empty piece after the last break is dropped.
    QList<QByteArray> paragraphs = Text.split('\n');
    paragraphs.removeAll(QByteArray());
    // With 16 paragraphs a quarter is 4, and the headings go before paragraphs 0, 4, 6, 8 and 12.
    const qsizetype quarter = paragraphs.size() / 4;
    const struct {
        qsizetype before;
        QByteArray heading;
    } headings[] = {
        {0, Heading("Liber primus", TPdfEdition::Heading1)},
        {quarter, Heading("Caput alterum", TPdfEdition::Heading3)},
        {quarter + 2, Heading("Nota quarta", TPdfEdition::Heading4)},
        {2 * quarter, Heading("Liber secundus", TPdfEdition::Heading1)},
        {3 * quarter, Heading("Caput ultimum", TPdfEdition::Heading3)},
    };
    QByteArray text;
    // Moves only forward, so the headings must be listed in ascending order of position, which
    // holds from eight paragraphs on.
    size_t next = 0;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        for (; next < std::size(headings) && headings[next].before == i; ++next)
            text += headings[next].heading;
        text += paragraphs[i] + '\n';
    }
    return text;
}

// For Bold and Italic, 1 switches the style on, 0 switches it off explicitly and -1 leaves it
// unset. Color is assigned as given, so NotSetInt is passed where no colour is wanted.
TAbsatz Styled(int32_t Bold, int32_t Italic, int32_t Color)
{
    TAbsatz ab;
    TSchrift& s = ab.A[0].Schrift;
    if (Bold >= 0)
        s.SetFontStyle(TSchrift::fsBold, Bold == 1);
    if (Italic >= 0)
        s.SetFontStyle(TSchrift::fsItalic, Italic == 1);
    s.Color = Color;
    return ab;
}

}  // namespace

TPdfEdition::TPdfEdition(const QByteArray& FormatExtra, int32_t Paragraphs, std::unique_ptr<TFileOps> Files,
                         const std::function<void(TMakeupEdition&)>& Shape)
{
    // Replaced before the document is written and opened, so that this work already goes through
    // the given file operations; null keeps those of the context.
    if (Files)
        T.Test().Context().SetFiles(std::move(Files));
    // Must precede the font setup, since fontconfig takes its configuration from this variable
    // when it starts.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
    PrepareDrawTests();
    TMakeupEdition edition(29, Paragraphs, Paragraphs, 8, 0);
    // Shape has to run before Parts, which builds the document's contents from the edition.
    if (Shape)
        Shape(edition);
    auto parts = edition.Parts(FormatExtra);
    for (auto& part : parts)
        if (part.first == "Text")
            part.second = WithHeadings(part.second);
    D = OpenNamed(T, "Edition", parts);
    TDateiFormat& F = *D->Format;
    F.NeueParaVorlage(QStringLiteral("Heading 1"), Heading1, 0, Styled(1, -1, 0x0000FF), true);
    F.NeueParaVorlage(QStringLiteral("Heading 3"), Heading3, 0, Styled(0, 1, FormatAlgebra::NotSetInt), true);
    F.NeueParaVorlage(QStringLiteral("Heading 4"), Heading4, 0, Styled(1, 1, 0), true);
    InstallOutputs(QStringLiteral("Edition"));
}

TPdfEdition::TPdfEdition(const QString& Name, const QList<std::pair<QByteArray, QByteArray>>& Parts)
{
    qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
    PrepareDrawTests();
    D = OpenNamed(T, Name, Parts);
    InstallOutputs(Name);
}

TPdfEdition::TPdfEdition(const QString& Name, const QString& Path)
{
    qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
    PrepareDrawTests();
    // Opens a copy in the test's documents folder, so the file at Path stays unchanged.
    D = TDatei::Open(T.Write(Name + QStringLiteral(".qrx"), ReadAll(Path)), nullptr, false);
    InstallOutputs(Name);
}

TPdfEdition::TPdfEdition(const TImport& Import)
{
    qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
    PrepareDrawTests();
    // The converters and the field reader must be in place before the import below.
    SetImportConverters(std::make_unique<TProgramImportConverters>());
    TTEIFieldReader::Install(std::make_unique<TEditorTEIFieldReader>());
    D = Dateien().Import(T.Write(Import.FileName, Import.Content), false);
    if (D == nullptr)
        throw EQrxError("the test file could not be imported");
    InstallOutputs(QFileInfo(Import.FileName).completeBaseName());
}

// The page layout, the scripted PDF dialog and the save dialog's answer:
// Name.pdf in the documents folder.
void TPdfEdition::InstallOutputs(const QString& Name)
{
    Outs = std::make_unique<TPrintOuts>(D);
    TPOManagerBasic::Install(std::make_unique<TPdfGroupManager>(Outs.get()));
    auto dialogs = std::make_unique<TScriptedPdfDialogs>();
    // The plain pointer is taken before ownership moves away, and is valid only while these
    // dialogs stay installed; the same goes for Shell.
    Dialogs = dialogs.get();
    TPdfDialogs::Install(std::move(dialogs));
    auto shell = std::make_unique<TPdfShell>();
    Shell = shell.get();
    SetDateiShell(std::move(shell));
    Target = T.Docs() + u'/' + Name + QStringLiteral(".pdf");
    Shell->Answer = Target;
}

void TPdfEdition::Make(int32_t SelStart, int32_t SelEnd)
{
    // A negative SelEnd selects up to four positions before PosLast.
    MakePDF(*D, SelStart, SelEnd < 0 ? D->TxtFile()->PosLast() - 4 : SelEnd, true);
}

int32_t TPdfEdition::PageCount()
{
    int32_t n = 0;
    // Asks for pages from 1 upwards until none comes back: three pages take four calls.
    while (Outs->GetPage(n + 1, false))
        ++n;
    return n;
}

int32_t TPdfEdition::At(const QByteArray& Text) const
{
    return D->TxtFile()->Search(1, Text.constData());
}

QStringList TPdfEdition::Files() const
{
    // Hidden files are listed too, so a temporary file with a leading dot would not go unnoticed.
    return QDir(T.Docs()).entryList(QDir::Files | QDir::Hidden);
}
