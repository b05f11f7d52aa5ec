/*
 * Turns RTF text into an imported document and gives back its main text, as markup or as plain
 * text, for tests to compare. FragmentMarkup goes through ImportRtfFile, which installs the
 * converters before it writes and imports the file. RunTool gives the same empty result whether a
 * program is missing, does not start, runs too long or ends with an error code.
 */
#include "tests/convert/rtf/RtfTestSupport.h"

#include "convert/TProgramImportConverters.h"
#include "core/text/PlainText.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/transfer/TImportConverters.h"
#include "tests/document/DocumentTestSupport.h"

#include <QProcess>
#include <QStandardPaths>

void UseProgramConverters()
{
    SetImportConverters(std::make_unique<TProgramImportConverters>());
}

TDatei* ImportRtfFile(TDocumentTest& t, const QByteArray& rtf)
{
    UseProgramConverters();
    return Dateien().Import(t.Write(QStringLiteral("import.rtf"), rtf), false);
}

QByteArray FragmentMarkup(TDocumentTest& t, const QByteArray& fragment)
{
    TDatei* D = ImportRtfFile(t, "{\\rtf1\\ansi " + fragment + "}");
    QByteArray text = PartContent(*D->Format->TxtFile);
    // Only this exact ending is cut; a final section tag with entries in it stays in the result.
    const QByteArray ownEnd = "{S\\\\S}\r\n";
    if (text.endsWith(ownEnd))
        text.chop(ownEnd.size());
    D->CloseWithoutSaving();
    return text;
}

QString MainPlainText(TDatei& D)
{
    return QString::fromUtf8(MarkupToPlain(PartContent(*D.Format->TxtFile), mpKeepCodes));
}

bool HasTool(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QByteArray RunTool(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    if (!HasTool(program))
        return QByteArray();
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return QByteArray();
    process.write(input);
    // A program that reads its input to the end would otherwise wait until the time limit below.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}
