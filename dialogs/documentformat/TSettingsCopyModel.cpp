/*
 * Turns a row of the source list into pointers to the formats behind it and copies from these onto
 * the caller's targets. Sources fixes the row order and Choose undoes it by arithmetic, so the two
 * have to change together. The chosen pointers lead into the format Frm points to, either the
 * caller's or the one NewFrm owns, and hold only while that format and its template list stay as
 * they are. After OpenFile nothing is chosen until Choose runs again.
 */
#include "dialogs/documentformat/TSettingsCopyModel.h"

#include "document/container/TQRXMainFile.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "resources/StringTable.h"

#include <QFileInfo>

namespace {

constexpr int32_t TextCaption = 532;
constexpr int32_t HeaderCaption = 535;
constexpr int32_t NotesCaption = 536;
constexpr int32_t ApparatusCaption = 537;
constexpr int32_t FirstPartSource = 2;  // after "Text" and "Header & Footer"

}  // namespace

TSettingsCopyModel::TSettingsCopyModel(TDateiFormat& AFormat, TAbsatz* AAbs, TAbschnitt* AAbschnitt, TDCFile* ADCF)
    : Frm(&AFormat), Abs(AAbs), Abschnitt(AAbschnitt), DCF(ADCF)
{
}

TSettingsCopyModel::~TSettingsCopyModel() = default;

QStringList TSettingsCopyModel::Sources() const
{
    QStringList list{LoadStr(TextCaption), LoadStr(HeaderCaption)};
    for (int32_t n = 1; n <= Frm->nNot(); ++n)
        list << LoadStr(NotesCaption) + u' ' + QString::number(n);
    for (int32_t n = 1; n <= Frm->nApp(); ++n)
        list << LoadStr(ApparatusCaption) + u' ' + QString::number(n);
    for (const TParaVorl& vorl : Frm->ParaVorl)
        list << vorl.Name;
    return list;
}

void TSettingsCopyModel::ClearSource()
{
    ActAbs = nullptr;
    ActAbschnitt = nullptr;
    ActDCF = nullptr;
}

void TSettingsCopyModel::Choose(int32_t i)
{
    FSectionEnabled = true;
    FSettingsEnabled = true;
    ClearSource();
    // With two notes and one apparatus, rows 2 and 3 are notes, row 4 is the apparatus and
    // templates start at 5. Row 3 gives NotFile(3 - 2 + 1) = NotFile(2), row 4 gives AppFile(4 - 2
    // - 2 + 1) = AppFile(1), and row 6 gives ParaVorl[1].
    const int32_t templates = FirstPartSource + Frm->nNot() + Frm->nApp();
    TDCFile* part = nullptr;
    if (i == 0)
        part = Frm->TxtFile.get();
    else if (i >= FirstPartSource && i < FirstPartSource + Frm->nNot())
        part = Frm->NotFile(i - FirstPartSource + 1);
    else if (i >= FirstPartSource + Frm->nNot() && i < templates)
        part = Frm->AppFile(i - FirstPartSource - Frm->nNot() + 1);
    if (part != nullptr) {
        ActAbs = &part->Ab;
        ActAbschnitt = &part->Abschnitt;
        ActDCF = part;
        return;
    }
    // From here on a source has no section to offer. A row with nothing behind it leaves all three
    // pointers null, so Apply copies nothing.
    FSectionEnabled = false;
    FSettingsEnabled = false;
    if (i == 1 && Frm->HdlFile() != nullptr) {
        ActAbs = &Frm->HdlFile()->Ab;
        ActDCF = Frm->HdlFile();
    } else if (i >= templates && i - templates < Frm->nParaVorl()) {
        ActAbs = &Frm->ParaVorl[size_t(i - templates)].A;
    }
}

// The file's fonts are read before its formats so that they name the
// fonts the file means. A fresh format per file: a second file must not
// inherit templates of the first.
bool TSettingsCopyModel::OpenFile(const QString& FileName)
{
    std::unique_ptr<TQRXMainFile> file = TDateiFormat::OpenImportSource(FileName);
    if (!file)
        return false;
    auto format = std::make_unique<TDateiFormat>(nullptr, false);
    QString description;
    try {
        format->ReadFonts(*file);
        format->ReadFromFile(*file, 1, false, &description);
    } catch (const std::exception&) {
        return false;
    }
    // The old pointers may lead into the format that the next line destroys, so they are dropped
    // first. Reading is finished by now, so a failure above leaves the former sources in place.
    ClearSource();
    NewFrm = std::move(format);
    Frm = NewFrm.get();
    FFileHint = description;
    FFileCaption = QFileInfo(FileName).completeBaseName();
    return true;
}

void TSettingsCopyModel::Apply(bool font, bool paragraph, bool section, bool settings)
{
    CopyParagraph(font, paragraph);
    // The enabled flag is tested again because a box can stay ticked while it is disabled for the
    // chosen source.
    if (section && FSectionEnabled && Abschnitt != nullptr && ActAbschnitt != nullptr)
        Abschnitt->Modify(*ActAbschnitt);
    if (settings && FSettingsEnabled && DCF != nullptr && ActDCF != nullptr)
        DCF->ModifySettings(*ActDCF);
}

// "Paragraph" alone copies all three parts and then gives the paragraph
// its own character format back; the margin parts keep the copied one.
void TSettingsCopyModel::CopyParagraph(bool font, bool paragraph)
{
    if (Abs == nullptr || ActAbs == nullptr || (!font && !paragraph))
        return;
    if (!paragraph) {
        Abs->A[0].Schrift.Modify(ActAbs->A[0].Schrift);
        return;
    }
    // A copy, taken before Modify can overwrite the character format that may have to be put back.
    const TSchrift own = Abs->A[0].Schrift;
    Abs->Modify(*ActAbs, true, true);
    if (!font)
        Abs->A[0].Schrift = own;
}
