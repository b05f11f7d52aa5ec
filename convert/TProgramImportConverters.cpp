/*
 * Passes each import on to the free reader function of the same name and turns what comes back
 * into a return value, a message box or an exception. Both RTF imports hand the same FRtfFailure
 * to the reader. The TEI import and the Word conversion tell the user about a failure themselves
 * and then throw ESilentAbort, so the import ends there.
 */
#include "convert/TProgramImportConverters.h"

#include "convert/htmlimport/TDMHTML.h"
#include "convert/rtf/RtfImport.h"
#include "convert/teiimport/TDMTEI.h"
#include "convert/vrna/VrnaImport.h"
#include "convert/word/TLibreOfficeToRtf.h"
#include "platform/Errors.h"
#include "platform/FormattedMessages.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

// A file goes in before byte A of the new document's part.
bool TProgramImportConverters::ImportRTF(const QString& file, TDatei& D, TDCFile& F, int32_t A)
{
    // The reader counts from the byte after which it inserts, so "before A" becomes "after A - 1":
    // A = 1 gives 0.
    return ::ImportRTF(file, QByteArray(), D, A - 1, true, F, FRtfFailure);
}

// Clipboard data goes in after byte A.
bool TProgramImportConverters::ImportRTF(const QByteArray& text, TDatei& D, int32_t A, int32_t, TDCFile& F)
{
    // The position already means "after A" and goes in unchanged; the unnamed flags argument has
    // no effect here.
    return ::ImportRTF(QString(), text, D, A, false, F, FRtfFailure);
}

// What the reader could not take as it stood is told once, after the import.
bool TProgramImportConverters::ImportTEI(const QString& file, TDatei& D)
{
    TTEIImportReport report;
    if (!::ImportTEI(file, D, &report)) {
        // Without a refusal text the caller gets a plain false and no message is shown here.
        if (report.Refusal.isEmpty())
            return false;
        ResFmtMessageBox(696, 601, {report.Refusal}, MsgBox::Ok | MsgBox::IconError);
        throw ESilentAbort();
    }
    // One line for each kind of loss that occurred; if there was none, no box appears.
    QStringList lines;
    if (report.UnresolvedReferences > 0)
        lines << FmtLoadStr(665, {QString::number(report.UnresolvedReferences)});
    if (report.RefusedPictures > 0)
        lines << FmtLoadStr(666, {QString::number(report.RefusedPictures)});
    if (report.MergedSigla > 0)
        lines << FmtLoadStr(667, {QString::number(report.MergedSigla)});
    if (report.DroppedNotes > 0)
        lines << FmtLoadStr(677, {QString::number(report.DroppedNotes)});
    if (report.DroppedReadings > 0)
        lines << FmtLoadStr(678, {QString::number(report.DroppedReadings)});
    if (report.StandOffEntries > 0)
        lines << FmtLoadStr(697, {QString::number(report.StandOffEntries)});
    if (report.PointingEntries > 0)
        lines << FmtLoadStr(5460, {QString::number(report.PointingEntries)});
    if (!report.UnreadableZones.isEmpty())
        lines << FmtLoadStr(5463, {report.UnreadableZones.join(QStringLiteral(", "))});
    if (!lines.isEmpty())
        ResFmtMessageBox(664, 601, {lines.join(u'\n')}, MsgBox::Ok | MsgBox::IconWarning);
    // Losses are only a warning: the import still counts as done.
    return true;
}

// Clipboard HTML goes in before byte N.
bool TProgramImportConverters::ImportHTML(const QByteArray& text, TDCFile& F, int32_t N)
{
    return ::ImportHTML(text, F, N);
}

bool TProgramImportConverters::ImportVRNA(const QString& file, TQRXMainFile& C)
{
    // The leading :: is needed: without it the name would find this method, which would call
    // itself without end.
    return ::ImportVRNA(file, C);
}

QString TProgramImportConverters::WordToRtf(const QString& file)
{
    TLibreOfficeToRtf converter;
    // An empty result stands only for an unavailable converter; a failed conversion throws below,
    // so callers can tell the two apart.
    if (!converter.IsAvailable())
        return QString();
    const QString rtf = converter.Convert(file);
    if (rtf.isEmpty()) {
        ResFmtMessageBox(668, 601, {converter.Failure()}, MsgBox::Ok | MsgBox::IconError);
        throw ESilentAbort();
    }
    return rtf;
}
