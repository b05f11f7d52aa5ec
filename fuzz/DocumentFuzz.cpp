// Whole documents over arbitrary file contents, opened shown through the
// open-document list as the user opens them, then closed: every input must
// open or be refused with a message, and leave no document and no
// temporary file behind.
#include "FuzzSupport.h"

#include "document/TDatei.h"
#include "document/TDateien.h"
#include "platform/Errors.h"

#include <QFile>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TFuzzContext fuzz;
    const QString path = fuzz.Write(QStringLiteral("input.qrx"), data, size);
    try {
        TDatei* D = Dateien().Get(path, true, nullptr);
        D->CloseWithoutSaving();
    } catch (const ESilentAbort&) {
        // refused; the user was told
    }
    QFile::remove(path);
    if (Dateien().Count() != 0 || !fuzz.TempIsEmpty())
        std::abort();
    return 0;
}
