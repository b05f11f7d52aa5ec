/*
 * Supplies the factory functions through which the variant manager gets its rebuilder sinks
 * without knowing their classes. Each lambda narrows the basic document to a TDatei first and then
 * builds the sink on it, so a wrong document type throws before any sink exists.
 */
#include "witnesses/reconstruction/RebuilderMakers.h"

#include "document/TDatei.h"
#include "platform/Errors.h"
#include "witnesses/reconstruction/TVMAnsiTextFile.h"
#include "witnesses/reconstruction/TVMQRX.h"
#include "witnesses/reconstruction/TVMQRXFile.h"
#include "witnesses/reconstruction/TVMString.h"
#include "witnesses/reconstruction/TVMUnicodeTextFile.h"

namespace {

// The rebuilder reads the main text and format of a loaded document.
TDatei& Document(TDateiBasic& D)
{
    // The makers' signatures carry only the base type, while the sinks' constructors take a
    // TDatei.
    auto* document = dynamic_cast<TDatei*>(&D);
    if (!document)
        throw EQrxError("witness texts can only be rebuilt from a loaded document");
    return *document;
}

}  // namespace

TVariantManager::TMakers RebuilderMakers()
{
    TVariantManager::TMakers makers;
    makers.String = [](TDateiBasic& D, QByteArray& Out) -> std::unique_ptr<TVariantManager> {
        return std::make_unique<TVMString>(Document(D), Out);
    };
    makers.Markup = [](TDateiBasic& D, TDCFile& TxtFile) -> std::unique_ptr<TVariantManager> {
        return std::make_unique<TVMQRX>(Document(D), TxtFile);
    };
    makers.File = [](TDateiBasic& D, const QString& FileName,
                     TVariantManager::TFileKind Kind) -> std::unique_ptr<TVariantManager> {
        // AnsiText leaves the switch for the return below, which also serves any value outside the
        // enumeration, so each path yields a sink.
        switch (Kind) {
        case TVariantManager::TFileKind::Document: return std::make_unique<TVMQRXFile>(Document(D), FileName);
        case TVariantManager::TFileKind::UnicodeText:
            return std::make_unique<TVMUnicodeTextFile>(Document(D), FileName);
        case TVariantManager::TFileKind::AnsiText: break;
        }
        return std::make_unique<TVMAnsiTextFile>(Document(D), FileName);
    };
    return makers;
}
