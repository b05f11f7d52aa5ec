// The import road: a foreign file becomes a new, dirty, untitled document.
#include "document/TDatei.h"

#include "core/GeneralProcs.h"
#include "core/files/TempFiles.h"
#include "core/files/XsltTransform.h"
#include "document/transfer/ImportDetection.h"
#include "document/format/TDateiFormat.h"
#include "document/transfer/TImportConverters.h"
#include "document/container/TQRXMainFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"
#include "resources/Transcribus2Qrx.h"

#include <QFile>

namespace {

// The TEI of a METS export goes to the temporary folder: the METS file's
// own folder may be read-only or shared, and it is no place for our files.
QString TransformMets(const QString& metsFile)
{
    QString tei;
    QString error;
    if (!TransformXML(metsFile, Transcribus2QrxStylesheet(), tei, error))
        throw EQrxError("the METS file could not be transformed: " + error.toStdString());
    const QString temp = NewTempFileNameExt(QStringLiteral("xml"));
    QFile out(temp);
    const QByteArray bytes = tei.toUtf8();
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
        out.close();
        TAppContext::Current().Files().Unlink(temp);
        throw EFileError("cannot write " + temp.toStdString(), EIO);
    }
    return temp;
}

// A reading that gave nothing is no import; one that stopped early keeps
// what it read, and the user learns that the rest is missing.
void ImportRtfText(TImportConverters& converters, const QString& file, TDatei& D)
{
    const bool read = converters.ImportRTF(file, D, *D.Format->TxtFile, 1);
    converters.ReportRtfFailure();
    if (!read)
        throw ESilentAbort();
}

}  // namespace

TDatei* TDatei::Import(const QString& AName, bool AAuf, int32_t FilterIndex)
{
    return Construct([&](TDatei& D) { D.RunImport(AName, AAuf, FilterIndex); });
}

void TDatei::RunImport(const QString& AName, bool AAuf, int32_t FilterIndex)
{
    if (!CreateUntitledContainer())
        throw ESilentAbort();
    const TBusyGuard busy;
    IsDirty = true;
    Auf = true;  // counts as shown while it is filled, so nothing unloads it
    TImportConverters& converters = ImportConverters();
    switch (FilterIndex) {
    case ImportKind::PlainText:
        PrepareImport();
        if (!Format->TxtFile->ImportTextfile(AName, 1))
            throw ESilentAbort();
        Format->TxtFile->CheckComplex();
        ShowImport(AAuf);
        break;
    case ImportKind::Vrna:
        if (!converters.ImportVRNA(AName, *MainFile))
            throw ESilentAbort();
        Auf = false;
        if (!Initialisieren(AAuf, nullptr))
            throw ESilentAbort();
        M_UpdReferences(true);
        Update();
        break;
    case ImportKind::Rtf:
        PrepareImport();
        ImportRtfText(converters, AName, *this);
        ShowImport(AAuf);
        break;
    case ImportKind::Word: {
        const TTempFile rtf(converters.WordToRtf(AName));
        if (rtf.Path().isEmpty()) {
            ResMessageBox(662, 601, MsgBox::Ok | MsgBox::IconError);
            throw ESilentAbort();
        }
        PrepareImport();
        ImportRtfText(converters, rtf.Path(), *this);
        ShowImport(AAuf);
        break;
    }
    case ImportKind::Tei:
        PrepareImport();
        ImportTei(AName, AAuf, false);
        break;
    case ImportKind::Mets: {
        PrepareImport();
        const TTempFile tei(TransformMets(AName));
        ImportTei(tei.Path(), AAuf, true);
        break;
    }
    default:
        ResMessageBox(30, 19, MsgBox::Ok);
        throw ESilentAbort();
    }
}

void TDatei::PrepareImport()
{
    MainFile->AddEmptyText();
    if (!Initialisieren(false, nullptr))
        throw ESilentAbort();
}

void TDatei::ShowImport(bool AAuf)
{
    Auf = false;
    if (AAuf)
        ShowWindows(nullptr);
}

void TDatei::ImportTei(const QString& file, bool AAuf, bool)
{
    if (!ImportConverters().ImportTEI(file, *this)) {
        ResMessageBox(663, 601, MsgBox::Ok | MsgBox::IconError);
        throw ESilentAbort();
    }
    Format->TxtFile->CheckComplex();
    ShowImport(AAuf);
    M_UpdReferences(false);
}
