#include "TeiImportSupport.h"

#include "convert/TProgramImportConverters.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "convert/teiimport/TTEIFieldReader.h"
#include "document/transfer/TImportConverters.h"
#include "editor/fields/TEditorTEIFieldReader.h"
#include "platform/Errors.h"

QByteArray TeiImportFile(const QByteArray& body, const QByteArray& method, const QByteArray& header)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc><sourceDesc><listWit>"
           "<witness xml:id=\"M1\">M1</witness><witness xml:id=\"M2\">M2</witness><witness xml:id=\"M3\">M3</witness>"
           "</listWit></sourceDesc></fileDesc><encodingDesc><variantEncoding method=\"" +
           method + "\" location=\"internal\"/>" + header + "</encodingDesc></teiHeader>\n<text><body>" + body +
           "</body></text></TEI>\n";
}

TDatei* ImportTeiFile(const QString& path)
{
    SetImportConverters(std::make_unique<TProgramImportConverters>());
    TTEIFieldReader::Install(std::make_unique<TEditorTEIFieldReader>());
    try {
        return Dateien().Import(path, false);
    } catch (const ESilentAbort&) {
        return nullptr;
    }
}

QByteArray TeiPartText(TDatei& D, const QString& tag)
{
    TDCFile* part = tag == QLatin1String("Text") ? static_cast<TDCFile*>(D.Format->TxtFile.get())
                                                 : D.Format->AppNotFromNr(tag, false);
    if (part == nullptr)
        return "(no part)";
    QByteArray text = PartContent(*part);
    const qsizetype section = text.lastIndexOf("{S\\");
    if (tag == QLatin1String("Text") && section >= 0)
        text.truncate(section);
    return text;
}
