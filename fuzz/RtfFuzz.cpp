// RTF over arbitrary bytes, imported as a file through the import road as
// the user imports one: every input must make a document or be refused
// with a message, within the reader's bounds, and leave no document and no
// temporary file behind.
#include "FuzzSupport.h"

#include "convert/TProgramImportConverters.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/transfer/TImportConverters.h"
#include "platform/Errors.h"

#include <QFile>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TFuzzContext fuzz;
    static const bool installed = [] {
        SetImportConverters(std::make_unique<TProgramImportConverters>());
        return true;
    }();
    (void)installed;
    // Inputs that are no RTF would go to the plain-text import.
    QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!input.startsWith("{\\rtf"))
        input.prepend("{\\rtf1 ");
    const QString path = fuzz.Write(QStringLiteral("input.rtf"), reinterpret_cast<const uint8_t*>(input.constData()),
                                    size_t(input.size()));
    try {
        TDatei* D = Dateien().Import(path, false);
        D->CloseWithoutSaving();
    } catch (const ESilentAbort&) {
        // refused; the user was told
    }
    QFile::remove(path);
    if (Dateien().Count() != 0 || !fuzz.TempIsEmpty())
        std::abort();
    return 0;
}
