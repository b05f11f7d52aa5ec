// Taking over the formats of another document file.
#include "document/format/TDateiFormat.h"

#include "document/container/TQRXMainFile.h"

#include <exception>

bool TDateiFormat::ImportFromFile(const QString& FileName)
{
    std::unique_ptr<TQRXMainFile> source;
    try {
        source = TQRXMainFile::GetPhysical(FileName, true);
    } catch (const std::exception&) {
        return false;
    }
    if (!source)
        return false;
    ImportFrom(*source);
    return true;
}

// The reading redefines and adds templates by name, but their parents are
// IDs of the source; a second, free-standing copy of the source's format
// tells by name which of ours each parent is.
void TDateiFormat::ImportFrom(TQRXMainFile& Source)
{
    const bool sigla = SiglaVorhanden;
    ReadFromFile(Source, 1, true, nullptr);
    SiglaVorhanden = sigla;
    TDateiFormat copy(nullptr, false);
    copy.ReadFromFile(Source, 1, true, nullptr);
    copy.CombinationFiles.clear();
    for (const TParaVorl& vorl : copy.ParaVorl)
        ImportParaVorlBasedOn(copy, vorl.Name);
    for (const TFontVorl& vorl : copy.FontVorl)
        ImportFontVorlBasedOn(copy, vorl.Name);
    ImportParaVorlAbst(copy);
}
