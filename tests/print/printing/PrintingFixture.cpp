/*
 * Sets up a laid-out document that prints into a PDF as one line of text per page side, and reads
 * that PDF back through poppler's command line tools. The fixture's constructor lays out the pages
 * first, then installs the drawer, layout manager, dialog shell and print dialog that
 * PrintDocument works with. Printing then calls the drawer, which both notes the side and writes
 * its number, so tests can compare either record with the order they expect.
 */
#include "PrintingFixture.h"

#include "../makeup/MakeupEdition.h"
#include "../pages/PageDriver.h"
#include "../../platform_draw/DrawTestSupport.h"
#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "platform/draw/TDeviceContext.h"
#include "print/pages/TDateiPrint.h"
#include "print/printing/TQRXPrintDialog.h"
#include "print/printing/PrintDocument.h"
#include "support/KeptApplication.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

QList<std::pair<QByteArray, QByteArray>> PlainParts(int32_t Count, const QByteArray& FormatExtra, const QByteArray& Apparatus)
{
    auto parts = TMakeupEdition(1, 2, 0, 0).Parts(FormatExtra);
    for (auto& part : parts) {
        if (part.first == "Text")
            part.second = Paragraphs(Count, 6);
        else if (part.first == "HeaderFooter")
            part.second = "Edition\r\n\r\n\r\n";
        else if (part.first == "Apparatus1")
            part.second = Apparatus;
        else if (part.first == "Notes1")
            part.second.clear();
    }
    return parts;
}

void TPageNumberDrawer::DrawPage(TDateiPrint& D, int32_t, int32_t ActSeite, int32_t)
{
    // A side can be drawn for more than one document. Only the first document of the side passes
    // this check, so Drawn gets one entry per side.
    const int32_t first = ActSeite == 1 ? 1 : FOuts.POZweiteSeite();
    if (&D != &FOuts.PO(first))
        return;
    const QString text = QStringLiteral("Page %1 side %2").arg(FOuts.nSeite()).arg(ActSeite);
    Drawn << QStringLiteral("%1.%2").arg(FOuts.nSeite()).arg(ActSeite);
    // The side is noted and the hook called before the DC is looked at, so both also work for a
    // device that has none.
    if (OnDraw)
        OnDraw();
    if (D.DC == nullptr)
        return;
    TDeviceContext& dc = *D.DC;
    // The mapping and font set below are undone by RestoreDC, so the caller's DC comes back as it
    // was.
    const int32_t saved = dc.SaveDC();
    TDeviceMapping mapping = dc.Mapping();
    SetupDC(mapping, 1.0);
    dc.SetMapping(mapping);
    TFontKey font;
    font.FaceName = QStringLiteral("Liberation Serif");
    font.Height = -500;  // 5 mm
    dc.SelectFont(font);
    // Units are hundredths of a millimetre here, so the text starts at 20 mm and 30 mm.
    dc.TextOut(2000, 3000, text);
    dc.RestoreDC(saved);
}

bool TRecordingPrintDialogShell::Execute(TQRXPrintDialog& D)
{
    ++Shown;
    if (Edit)
        Edit(D);
    return Answer;
}

void PreparePrintingTests()
{
    // Printers and the print dialog's widgets need the widget application.
    KeepApplication();
    PrepareDrawTests();
}

TPrintingFixture::TPrintingFixture(int32_t Count, bool Facing, const QByteArray& Apparatus)
{
    PreparePrintingTests();
    QStringList others;
    if (Facing)
        others << QStringLiteral("Facing");
    FMaster = OpenNamed(FTest, QStringLiteral("Doc"), PlainParts(Count, Facing ? "\\CombineFiles=5" : "", Apparatus), others);
    if (Facing)
        OpenNamed(FTest, QStringLiteral("Facing"), PlainParts(Count));
    FGroup = std::make_unique<TMakeupGroup>(FMaster, 10);
    FPages = FGroup->LayOutAll();
    FDrawer = std::make_unique<TPageNumberDrawer>(Outs());
    Drawer = FDrawer.get();
    Outs().SetPageDrawer(Drawer);
    TPOManagerBasic::Install(std::make_unique<TPrintingGroupManager>(Outs()));
    auto shell = std::make_unique<TRecordingPrintDialogShell>();
    // The shell and the dialog are handed over below; FShell and FDialog only borrow them.
    // Dialog() must not be used once a test has set another dialog or none.
    FShell = shell.get();
    TPrintDialogShell::Install(std::move(shell));
    auto dialog = std::make_unique<TQRXPrintDialog>();
    Pdf = FTest.Docs() + QStringLiteral("/printed.pdf");
    dialog->Printer().setOutputFormat(QPrinter::PdfFormat);
    dialog->Printer().setOutputFileName(Pdf);
    FDialog = dialog.get();
    SetQRXPrintDialog(std::move(dialog));
}

// The manager goes before the group it hands out.
TPrintingFixture::~TPrintingFixture()
{
    TPOManagerBasic::Install(std::make_unique<TPOManagerBasic>());
}

void TPrintingFixture::Print(int32_t SelStart, int32_t SelEnd)
{
    PrintDocument(*FMaster, SelStart, SelEnd, true);
}

namespace {

QString Run(const QString& Program, const QStringList& Args)
{
    QProcess p;
    p.start(Program, Args);
    // A tool that does not start, runs past 30 seconds or fails gives an empty string, which
    // PdfPageCount turns into 0.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

bool HasPdfTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString PdfInfo(const QString& Pdf, const QString& Key, int32_t Page)
{
    QStringList args;
    if (Page > 0)
        args << "-f" << QString::number(Page) << "-l" << QString::number(Page);
    args << Pdf;
    // With a page given, pdfinfo pads the number to four places: page 1 and "size" look for "Page
    // 1 size:".
    const QString prefix = Page > 0 ? QStringLiteral("Page %1 %2:").arg(Page, 4).arg(Key) : Key + u':';
    for (const QString& line : Run(QStringLiteral("pdfinfo"), args).split(u'\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    return QString();
}

int32_t PdfPageCount(const QString& Pdf)
{
    return PdfInfo(Pdf, QStringLiteral("Pages")).toInt();
}

QString PdfPageText(const QString& Pdf, int32_t Page)
{
    const QString n = QString::number(Page);
    // The blanks that -layout puts around and between words shrink to single spaces, so a blank
    // page reads as "".
    return Run(QStringLiteral("pdftotext"), {"-f", n, "-l", n, "-layout", Pdf, "-"}).simplified();
}
