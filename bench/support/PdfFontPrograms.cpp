// Apart from the benchmark: qpdf's headers compile with clang only as C++17.
#include "PdfFontPrograms.h"

// qpdf's new smart-pointer interface, without the transition warning.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

int64_t FontProgramBytes(const QByteArray& Pdf, int32_t& Fonts)
{
    QPDF pdf;
    pdf.processMemoryFile("bench", Pdf.constData(), size_t(Pdf.size()));
    int64_t bytes = 0;
    Fonts = 0;
    for (QPDFObjectHandle object : pdf.getAllObjects()) {
        if (!object.isDictionary() || !object.getKey("/Type").isNameAndEquals("/FontDescriptor"))
            continue;
        for (const char* slot : {"/FontFile", "/FontFile2", "/FontFile3"})
            if (QPDFObjectHandle program = object.getKey(slot); program.isStream()) {
                bytes += int64_t(program.getStreamData()->getSize());
                ++Fonts;
            }
    }
    return bytes;
}
