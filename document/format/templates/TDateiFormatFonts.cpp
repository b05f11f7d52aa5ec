#include "document/format/TDateiFormat.h"

#include "document/format/templates/FontReferences.h"
#include "document/format/SiglaParts.h"
#include "document/format/templates/TFontTable.h"
#include "document/container/TQRXMainFile.h"

// The font table and the sigla of a format, and the order in which a
// document's format parts are read.

namespace {

// The version a Format part text declares; a text without a readable
// Version item is of the current version, as the Format reader takes it.
uint32_t DeclaredVersion(const QByteArray& formatText)
{
    for (const QByteArray& item : formatText.split('\\')) {
        if (!item.startsWith("Version="))
            continue;
        bool ok = false;
        const int32_t v = item.mid(8).toInt(&ok);
        if (ok)
            return uint32_t(v);
    }
    return TDateiFormat::CurrentVersion;
}

}  // namespace

int32_t TDateiFormat::FontToID(const QString& fontName)
{
    return FFontTable->FontToID(fontName);
}

QString TDateiFormat::IDToFontStr(int32_t id)
{
    return FFontTable->IDToFontStr(id);
}

bool TDateiFormat::FontNameOrID(QByteArray& pc, bool makeIDs)
{
    return ::FontNameOrID(*this, pc, makeIDs);
}

QString TDateiFormat::Fonts() const
{
    return FFontTable->Fonts;
}

void TDateiFormat::SetFonts(const QString& table)
{
    FFontTable->Fonts = table;
}

void TDateiFormat::WriteFonts(TQRXMainFile& F)
{
    FFontTable->WriteFonts(F);
}

// The formats of the Format part name their fonts through this table, so
// the table is repaired by the document's own version before that part is
// read; the version is looked up in the Format part itself.
void TDateiFormat::ReadFonts(TQRXMainFile& F)
{
    const QByteArray formatText = F.ReadPart("Format");
    FFontTable->ReadFonts(F, formatText.isEmpty() ? Version : DeclaredVersion(formatText));
}

QByteArray TDateiFormat::SiglaToString()
{
    return ::SiglaToString(Sigla, *this);
}

void TDateiFormat::SiglaFromString(const QByteArray& Str, bool IsUTF8)
{
    if (!::SiglaFromString(Sigla, *this, Str, IsUTF8))
        FReadWarnings << QStringLiteral("Sigla");
}

void TDateiFormat::WriteSigla(TQRXMainFile& F)
{
    ::WriteSigla(Sigla, *this, F);
}

void TDateiFormat::ReadSigla(TQRXMainFile& F)
{
    if (!::ReadSigla(Sigla, *this, F, SiglaVorhanden))
        FReadWarnings << QStringLiteral("Sigla");
}

void TDateiFormat::ReadParts(TQRXMainFile& F, int32_t ChangeNr, bool Importing, QString* Beschreibung)
{
    FReadWarnings.clear();
    ReadFonts(F);
    ReadFromFile(F, ChangeNr, Importing, Beschreibung);
    ReadSigla(F);
}
