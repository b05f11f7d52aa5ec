/*
 * Builds the files of a small VRNA project on disk for the import tests. WriteVrnaProject is the
 * entry: it has VrnaTextFileBytes lay out the numbered lines, and both pass their text through
 * Cp437 before WriteFile stores the bytes.
 */
#include "VrnaProjectWriter.h"

#include <QDir>
#include <QFile>
#include <memory>
#include <unicode/ucnv.h>

namespace vrna_test_writer_detail {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

}  // namespace vrna_test_writer_detail

QByteArray Cp437(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, void (*)(UConverter*)> converter(ucnv_open("ibm-437", &status), ucnv_close);
    // Two bytes for each UTF-16 unit plus 4 is more than a single-byte code page needs: 5 units
    // get 14 bytes.
    QByteArray bytes(text.size() * 2 + 4, Qt::Uninitialized);
    const int32_t length =
        ucnv_fromUChars(converter.get(), bytes.data(), int32_t(bytes.size()),
                        reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), &status);
    // A failed conversion gives an empty array.
    bytes.truncate(U_SUCCESS(status) ? length : 0);
    return bytes;
}

QByteArray VrnaTextFileBytes(const TVrnaTestProject& project)
{
    QByteArray bytes;
    for (const TVrnaTestLine& line : project.Lines) {
        // Number 1 with 5 digits gives "Z00001 "; longer numbers are not cut. An empty apparatus
        // still writes its line break, keeping lines in pairs.
        bytes += "Z" + QByteArray::number(line.Number).rightJustified(project.Digits, '0') + ' ' +
                 Cp437(line.Text) + "\r\n";
        bytes += Cp437(line.Apparatus) + "\r\n";
    }
    return bytes;
}

QString WriteVrnaProject(const QString& folder, const TVrnaTestProject& project)
{
    using vrna_test_writer_detail::WriteFile;
    QDir().mkpath(folder);
    const QString stem = folder + QStringLiteral("/TXT") + QString::number(project.TextNumber);
    WriteFile(stem + QStringLiteral(".EDT"), VrnaTextFileBytes(project));
    if (project.WithSigla)
        WriteFile(stem + QStringLiteral(".SIG"), Cp437(project.Sigla.join(QStringLiteral("\r\n")) + "\r\n"));
    const QString config = folder + QStringLiteral("/VRNA.CFG");
    WriteFile(config, project.Config);
    return config;
}
