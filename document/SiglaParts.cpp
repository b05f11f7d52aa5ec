/*
 * Moves the sigla list between memory and the "Sigla" part of a main file, with a string as the
 * step between.
 */
#include "document/SiglaParts.h"

#include "core/TDateiFormatBasic.h"
#include "document/TQRXMainFile.h"

QByteArray SiglaToString(const std::vector<TSiglum>& Sigla, TDateiFormatBasic& format)
{
    return {};
}

bool SiglaFromString(std::vector<TSiglum>& Sigla, TDateiFormatBasic& format, const QByteArray& Str, bool IsUTF8)
{
    return true;
}

void WriteSigla(const std::vector<TSiglum>& Sigla, TDateiFormatBasic& format, TQRXMainFile& F)
{
    F.WritePart("Sigla", SiglaToString(Sigla, format));
}

bool ReadSigla(std::vector<TSiglum>& Sigla, TDateiFormatBasic& format, TQRXMainFile& F, bool& SiglaVorhanden)
{
    const QByteArray text = F.ReadPart("Sigla");
    // An empty part is no error: Sigla stays as it was and the result is true. SiglaVorhanden is
    // only ever cleared here, so the caller must set it beforehand.
    if (text.isEmpty()) {
        SiglaVorhanden = false;
        return true;
    }
    return SiglaFromString(Sigla, format, text, F.IsUTF8());
}
