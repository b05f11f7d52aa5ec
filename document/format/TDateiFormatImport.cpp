// Taking over the formats of another document file.
#include "document/format/TDateiFormat.h"

#include "document/container/TQRXMainFile.h"

#include <QFileInfo>
#include <exception>

// A FIFO or a device would block the reading; a text file that is no
// document would import nothing and pass for a success.
std::unique_ptr<TQRXMainFile> TDateiFormat::OpenImportSource(const QString& FileName)
{
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile() || !TQRXMainFile::IsValid(FileName))
        return nullptr;
    try {
        return TQRXMainFile::GetPhysical(FileName, true);
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool TDateiFormat::ImportFromFile(const QString& FileName)
{
    std::unique_ptr<TQRXMainFile> source = OpenImportSource(FileName);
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
