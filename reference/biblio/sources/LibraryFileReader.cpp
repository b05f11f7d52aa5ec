/*
 * Loads a reference library from disk and passes its bytes to the reader of its format. Read first
 * refuses what it can without looking at the content. It then takes the format from the extension
 * or, where that says nothing, from the first bytes, checks it against the source type and hands
 * over to ReadFormat. Its own refusals are thrown as ELibraryFileError.
 */
#include "reference/biblio/sources/LibraryFileReader.h"

#include "reference/biblio/sources/BibTexFormat.h"
#include "reference/biblio/sources/CslJsonFormat.h"
#include "reference/biblio/sources/CslYamlFormat.h"
#include "reference/biblio/sources/EndNoteFormat.h"
#include "reference/biblio/sources/RisFormat.h"

#include <QFile>
#include <QFileInfo>

namespace {

using LibraryFileReader::TLibraryFormat;

const QString EnlHint = QStringLiteral(
    "The binary EndNote library cannot be read; export it from EndNote as EndNote tagged (.enw) or EndNote XML.");

// The order runs from fixed beginnings to the loosest test. BibTeX comes last because it needs
// only an @ and a brace somewhere in the head, which files of other formats can also contain.
TLibraryFormat LibraryFormatOfContent(const QByteArray& head)
{
    const QByteArray t = head.trimmed();
    if (t.startsWith('[') || t.startsWith('{'))
        return TLibraryFormat::CslJson;
    if (t.startsWith("<?xml") || t.startsWith("<xml"))
        return TLibraryFormat::EndNoteXml;
    if (t.startsWith("TY  -"))
        return TLibraryFormat::Ris;
    if (t.startsWith("%0 "))
        return TLibraryFormat::EndNoteTagged;
    if (t.startsWith("---") || t.startsWith("references:") || t.startsWith("- id:"))
        return TLibraryFormat::CslYaml;
    if (t.contains('@') && t.contains('{'))
        return TLibraryFormat::BibTex;
    return TLibraryFormat::Unknown;
}

bool LibraryFormatFitsSource(TLibraryFormat format, int32_t sourceType)
{
    // Types without a case of their own, 5 among them, accept any recognised format.
    switch (sourceType) {
    case 0: return format == TLibraryFormat::EndNoteTagged || format == TLibraryFormat::EndNoteXml;
    case 1: return format == TLibraryFormat::BibTex;
    case 2: return format == TLibraryFormat::Ris;
    default: return format != TLibraryFormat::Unknown;
    }
}

}  // namespace

TLibraryFormat LibraryFileReader::FormatOf(const QString& path, const QByteArray& head)
{
    // A known extension settles the format without a look at the content. "refs.bib.txt" has the
    // suffix "txt", so its content decides.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("json"))
        return TLibraryFormat::CslJson;
    if (ext == QLatin1String("yaml") || ext == QLatin1String("yml"))
        return TLibraryFormat::CslYaml;
    if (ext == QLatin1String("bib") || ext == QLatin1String("bibtex") || ext == QLatin1String("biblatex"))
        return TLibraryFormat::BibTex;
    if (ext == QLatin1String("ris"))
        return TLibraryFormat::Ris;
    if (ext == QLatin1String("enw"))
        return TLibraryFormat::EndNoteTagged;
    if (ext == QLatin1String("xml"))
        return TLibraryFormat::EndNoteXml;
    return LibraryFormatOfContent(head);
}

QList<QJsonObject> LibraryFileReader::Read(const QString& path, int32_t sourceType, QStringList* damaged)
{
    // Tested before the file is opened, so the export hint is given whatever state the file is in.
    if (QFileInfo(path).suffix().compare(QLatin1String("enl"), Qt::CaseInsensitive) == 0)
        throw ELibraryFileError(493, "binary EndNote library", EnlHint);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw ELibraryFileError(493, "cannot open " + path.toStdString());
    // Checked before readAll, so an oversized file is not taken into memory; exactly 64 MiB still
    // passes.
    if (file.size() > MaxLibraryFileBytes)
        throw ELibraryFileError(494, "library file too large");
    const QByteArray data = file.readAll();
    const TLibraryFormat format = FormatOf(path, data.left(4096));
    if (!LibraryFormatFitsSource(format, sourceType))
        throw ELibraryFileError(494, "not a library file of this source's format");
    return ReadFormat(format, data, damaged);
}

QList<QJsonObject> LibraryFileReader::ReadFormat(TLibraryFormat format, const QByteArray& data, QStringList* damaged)
{
    // Only the BibTeX and RIS readers receive damaged; for the other formats the list stays as the
    // caller passed it.
    switch (format) {
    case TLibraryFormat::CslJson: return CslJsonFormat::Read(data);
    case TLibraryFormat::CslYaml: return CslYamlFormat::Read(data);
    case TLibraryFormat::BibTex: return BibTexFormat::Read(data, damaged);
    case TLibraryFormat::Ris: return RisFormat::Read(data, damaged);
    case TLibraryFormat::EndNoteTagged: return EndNoteFormat::ReadTagged(data);
    case TLibraryFormat::EndNoteXml: return EndNoteFormat::ReadXml(data);
    case TLibraryFormat::Unknown: break;
    }
    throw ELibraryFileError(494, "unknown library file format");
}
