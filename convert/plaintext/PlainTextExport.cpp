/*
 * Exports a part as plain text with two positions moving in step: the line layout advances S to
 * the end of the next line, then the walker writes the characters up to there. The optional line
 * end is added between these steps, when S still describes the line just written. The output is
 * committed only after the loop has ended and the text file is closed. The dialog function
 * collects the target and options and turns the two expected exceptions into a message.
 */
#include "convert/plaintext/PlainTextExport.h"

#include "convert/plaintext/TFDPlainText.h"
#include "core/GeneralProcs.h"
#include "core/markup/TTextStatus.h"
#include "core/text/TTextFile.h"
#include "document/TDatei.h"
#include "document/container/TExportFile.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/seams/TOpenDialogRequest.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TLineLayout.h"
#include "platform/Errors.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Bit 0 of the status flags: the layout broke the line at a hyphenation.
constexpr uint16_t PlainTextHyphenatedLine = 1;
constexpr int32_t PlainTextTitle = 333;
constexpr int32_t PlainTextHelp = 228;
constexpr int32_t PlainTextCannotCreate = 435;

bool PlainTextEndsHyphenated(TDCFile& F, const TTextStatus& S)
{
    if ((S.Flags & PlainTextHyphenatedLine) != 0)
        return true;
    // A soft hyphen is the two bytes "^-", so both are compared, starting at the character left of
    // the line's end.
    const int32_t before = F.LeftChar(S.ActPos);
    return before > 0 && F.GetChar(before) == '^' && F.GetChar(before + 1) == '-';
}

}  // namespace

void ExportPlainTextFile(TDCFile& F, const QString& FN, const TPlainTextOptions& options)
{
    // The text goes to file.Path() and Commit comes last, so an exception on the way leaves this
    // function without committing.
    TExportFile file(FN);
    std::unique_ptr<TTextFile> out = TTextFile::CreateWrite(file.Path(), options.FilterIndex);
    if (out->Typ() == typ8bit)
        out->SetConvertAnsi(true);
    TFDPlainText walker(F, *out, options.WriteHidden);
    TTextStatus S;
    int32_t start = 0;
    F.SetTextStatus(start, S, false);
    walker.SetA(std::max(start, 1));
    const int32_t end = F.PosLast() - 6;
    // At least 1, because the gauge divides by it.
    const int32_t length = std::max(F.PosLast(), 1);
    while (S.ActPos < end) {
        const int32_t before = S.ActPos;
        S.YZeile = 0;
        TLineLayout::Current().NextLine(F, S);
        if (S.ActPos <= before)
            break;  // a layout that stands still would never end
        // The product needs 64 bits: position 30,000,000 times 100 exceeds the int32_t range.
        DateiShell().SetStatusGauge(int32_t(int64_t(S.ActPos) * 100 / length));
        walker.RunUntil(S.ActPos);
        // A line that ends its paragraph has its line end already.
        if (options.LineBreaks && !walker.AtLineStart()) {
            // The hyphen must come before the line end it explains.
            if (PlainTextEndsHyphenated(F, S))
                out->WriteAStr("-");
            out->WriteAStr("\r\n");
        }
    }
    DateiShell().SetStatusGauge(0);
    // Closed before the commit, so that the writer is finished with the file by then.
    out->Close();
    file.Commit();
}

bool AskAndExportPlainText(TDatei& D, bool WriteHidden, bool LineBreaks)
{
    TOpenDialogRequest R;
    R.Title = LoadStr(PlainTextTitle);
    // Proposes the document's path without its last extension: "report.v2.abc" gives "report.v2".
    R.FileName = QFileInfo(D.PathName()).dir().filePath(QFileInfo(D.PathName()).completeBaseName());
    R.DefaultExt = QStringLiteral("txt");
    R.HelpContext = PlainTextHelp;
    R.Filter = TextFileTypeFilter;
    R.FilterIndex = 0;
    const QString FN = DateiShell().SaveFileDialog(R);
    // Cancelling is no error, so no message appears.
    if (FN.isEmpty())
        return false;
    TPlainTextOptions options;
    // The dialog request counts filters from 0, the options from 1: entry 0 becomes 1, UTF-8.
    options.FilterIndex = R.FilterIndex + 1;
    options.WriteHidden = WriteHidden;
    options.LineBreaks = LineBreaks;
    try {
        ExportPlainTextFile(*D.Format->TxtFile, FN, options);
    } catch (const ESilentAbort&) {
        ResFmtMessageBox(PlainTextCannotCreate, PlainTextTitle, {FN}, MsgBox::IconError);
        return false;
    } catch (const EFileError&) {
        ResFmtMessageBox(PlainTextCannotCreate, PlainTextTitle, {FN}, MsgBox::IconError);
        return false;
    }
    OpenExportedFile(FN);
    return true;
}
