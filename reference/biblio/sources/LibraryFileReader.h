#pragma once

#include "platform/Errors.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// A library file that could not be read: Code is the message id of the
// source's load (493 cannot open, 494 cannot read the data); Hint, when
// not empty, is added to the message.
class ELibraryFileError : public EQrxError {
public:
    ELibraryFileError(int32_t code, const std::string& what, QString hint = {})
        : EQrxError(what), Code(code), Hint(std::move(hint))
    {
    }
    int32_t Code;
    QString Hint;
};

// Reads a reference-library file into CSL-JSON items, recognising the
// format from the extension and, failing that, from the content: CSL-JSON,
// CSL-YAML, BibTeX/BibLaTeX, RIS, EndNote tagged and EndNote XML. Source
// type 0 reads only the EndNote formats, 1 BibTeX, 2 RIS, 5 any; the binary
// EndNote library (.enl) is refused with a hint to export it.
namespace LibraryFileReader {

// Files beyond this are not reference libraries anyone keeps by hand or export.
constexpr qint64 MaxLibraryFileBytes = 64 * 1024 * 1024;

enum class TLibraryFormat { Unknown, CslJson, CslYaml, BibTex, Ris, EndNoteTagged, EndNoteXml };

TLibraryFormat FormatOf(const QString& path, const QByteArray& head);
// Entries left out as damaged, while the sound ones are read, are named in
// damaged ("key (line n)").
QList<QJsonObject> Read(const QString& path, int32_t sourceType, QStringList* damaged = nullptr);
// The reading of one format from the file's bytes.
QList<QJsonObject> ReadFormat(TLibraryFormat format, const QByteArray& data, QStringList* damaged = nullptr);

}  // namespace LibraryFileReader
