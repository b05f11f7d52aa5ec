/*
 * Builds one flat list of the parts and templates a format can hand over and copies the ticked
 * rows into another format. The constructor fixes the row order in FEntries; Captions, Visible and
 * Apply all work by that position, so a vector of ticks fits only the list it was made for. Apply
 * deals with the parts first and then with paragraph, font and margin templates, linking the
 * templates of a kind to their parents only after all of that kind were copied. Both formats are
 * held by reference and must outlive the object.
 */
#include "dialogs/formattemplates/TTemplateImport.h"

#include "document/format/TDateiFormat.h"
#include "document/format/templates/TemplateStore.h"
#include "document/text/part/TDCFile.h"
#include "resources/StringTable.h"

using TemplateStore::FindByName;

namespace {

constexpr int32_t TemplateImportMainTextID = -256;
constexpr int32_t TemplateImportHeaderID = -512;

// Ids of parts are negative and n counts from 1: notes part 3 is -1027, and apparatus part 3, made
// by the function below, is -2051.
int32_t NotesID(int32_t n)
{
    return -(1024 + n);
}

int32_t ApparatusID(int32_t n)
{
    return -(2048 + n);
}

}  // namespace

TTemplateImport::TTemplateImport(TDateiFormat& AFrm, TDateiFormat& AImpFrm) : Frm(AFrm), ImpFrm(AImpFrm)
{
    FEntries.push_back({Text, 0, QString()});
    FEntries.push_back({Header, 0, QString()});
    for (int32_t n = 1; n <= ImpFrm.nNot(); ++n)
        FEntries.push_back({Notes, n, QString()});
    for (int32_t n = 1; n <= ImpFrm.nApp(); ++n)
        FEntries.push_back({Apparatus, n, QString()});
    // Templates are remembered by name, with Nr left at 0, because Apply looks each one up again
    // by name in ImpFrm.
    for (const TParaVorl& v : ImpFrm.ParaVorl)
        FEntries.push_back({Paragraph, 0, v.Name});
    for (const TFontVorl& v : ImpFrm.FontVorl)
        FEntries.push_back({Font, 0, v.Name});
    for (const TMargVorl& v : ImpFrm.MargVorl)
        FEntries.push_back({Margin, 0, v.Name});
}

QStringList TTemplateImport::Captions() const
{
    QStringList captions;
    for (const TEntry& e : FEntries) {
        switch (e.Kind) {
        case Text: captions << LoadStr(532); break;
        case Header: captions << LoadStr(535); break;
        case Notes: captions << LoadStr(536) + u' ' + QString::number(e.Nr); break;
        case Apparatus: captions << LoadStr(537) + u' ' + QString::number(e.Nr); break;
        default: captions << e.Name; break;
        }
    }
    return captions;
}

TTemplateImport::TOptions TTemplateImport::Visible(const std::vector<bool>& checked) const
{
    // TOptions starts with everything on, so each option is switched off here and turned on only
    // by a ticked row. A header alone gives Paragraph and Font; a margin template alone gives
    // Settings and Font.
    TOptions v{false, false, false, false};
    for (size_t i = 0; i < FEntries.size() && i < checked.size(); ++i) {
        if (!checked[i])
            continue;
        const TEntryKind kind = FEntries[i].Kind;
        v.Font = true;
        v.Paragraph |= kind != Font && kind != Margin;
        v.Section |= kind == Text || kind == Notes || kind == Apparatus;
        v.Settings |= kind == Notes || kind == Apparatus || kind == Margin;
    }
    return v;
}

void TTemplateImport::Apply(const std::vector<bool>& checked, const TOptions& options)
{
    // Ticks missing at the end count as not ticked, so a vector shorter than the list does no
    // harm.
    const auto isChecked = [&](size_t i) { return i < checked.size() && checked[i]; };
    for (size_t i = 0; i < FEntries.size(); ++i) {
        if (!isChecked(i))
            continue;
        const TEntry& e = FEntries[i];
        if (e.Kind == Text)
            CopyPart(TemplateImportMainTextID, TemplateImportMainTextID, options);
        else if (e.Kind == Header)
            CopyPart(TemplateImportHeaderID, TemplateImportHeaderID, options);
        else if (e.Kind == Notes)
            CopyPart(NotesID(e.Nr), NotesID(e.Nr), options);
        else if (e.Kind == Apparatus)
            CopyPart(ApparatusID(e.Nr), ApparatusID(e.Nr), options);
    }
    for (size_t i = 0; i < FEntries.size(); ++i)
        if (isChecked(i) && FEntries[i].Kind == Paragraph)
            ImportParagraphTemplate(FEntries[i].Name, options);
    // A second pass is needed because a parent may stand below its child in the list; by now every
    // ticked paragraph template has had its turn at being made. Fonts and margins follow the same
    // two steps.
    for (size_t i = 0; options.Paragraph && i < FEntries.size(); ++i)
        if (isChecked(i) && FEntries[i].Kind == Paragraph)
            Frm.ImportParaVorlBasedOn(ImpFrm, FEntries[i].Name);
    for (size_t i = 0; options.Font && i < FEntries.size(); ++i) {
        if (!isChecked(i) || FEntries[i].Kind != Font)
            continue;
        if (const TFontVorl* imported = FindByName(ImpFrm.FontVorl, FEntries[i].Name))
            Frm.NeueFontVorlage(imported->Name, 1, 0, imported->S, false);
    }
    for (size_t i = 0; options.Font && i < FEntries.size(); ++i)
        if (isChecked(i) && FEntries[i].Kind == Font)
            Frm.ImportFontVorlBasedOn(ImpFrm, FEntries[i].Name);
    for (size_t i = 0; i < FEntries.size(); ++i)
        if (isChecked(i) && FEntries[i].Kind == Margin)
            ImportMarginTemplate(FEntries[i].Name, options);
    for (size_t i = 0; options.Settings && i < FEntries.size(); ++i)
        if (isChecked(i) && FEntries[i].Kind == Margin)
            Frm.ImportMargVorlBasedOn(ImpFrm, FEntries[i].Name);
}

// With "Paragraph" every field the imported part sets, in all three
// parts; otherwise with "Font" only its three character formats.
void TTemplateImport::CopyPart(int32_t localID, int32_t importedID, const TOptions& options)
{
    TDCFile* local = Frm.PartOfID(localID);
    TDCFile* imported = ImpFrm.PartOfID(importedID);
    if (local == nullptr || imported == nullptr)
        return;
    if (options.Paragraph) {
        local->Ab.Modify(imported->Ab, true, true);
    } else if (options.Font) {
        for (int32_t i = 0; i < 3; ++i)
            local->Ab.A[i].Schrift.Modify(imported->Ab.A[i].Schrift);
    }
    if (options.Section)
        local->Abschnitt.Modify(imported->Abschnitt);
    // The options hold for all ticked rows at once, so Settings may be on because of a notes part
    // while this call copies the main text or the header. The test on the id keeps those two out.
    if (options.Settings && localID != TemplateImportMainTextID && localID != TemplateImportHeaderID)
        local->ModifySettings(*imported);
}

void TTemplateImport::ImportParagraphTemplate(const QString& name, const TOptions& options)
{
    const TParaVorl* imported = FindByName(ImpFrm.ParaVorl, name);
    if (imported == nullptr)
        return;
    // Numbers of templates count from 1, so 0 stands for "none" and the template is then passed
    // over.
    int32_t nr = 0;
    if (options.Paragraph)
        nr = Frm.NeueParaVorlage(imported->Name, 1, TemplateImportMainTextID, imported->A, false);
    else if (options.Font)
        nr = Frm.ParaVorlageIDToNr(Frm.ParaVorlageToID(imported->Name));
    if (nr > 0)
        Frm.ParaVorl[size_t(nr - 1)].A = imported->A;
}

void TTemplateImport::ImportMarginTemplate(const QString& name, const TOptions& options)
{
    const TMargVorl* imported = FindByName(ImpFrm.MargVorl, name);
    if (imported == nullptr)
        return;
    int32_t nr = 0;
    if (options.Settings)
        nr = Frm.NeueMargVorlage(imported->Name, 1, 0, imported->M, false);
    else if (options.Font)
        nr = Frm.MargVorlageIDToNr(Frm.MargVorlageToID(imported->Name));
    if (nr <= 0)
        return;
    // The three options reach ever deeper into the same margin: Settings replaces all of it,
    // Paragraph its paragraph format, Font just the character format inside that. Going from wide
    // to narrow, a later copy repeats values and never undoes an earlier one.
    TMargin& local = Frm.MargVorl[size_t(nr - 1)].M;
    if (options.Settings)
        local = imported->M;
    if (options.Paragraph)
        local.Absatz = imported->M.Absatz;
    if (options.Font)
        local.Absatz.Schrift = imported->M.Absatz.Schrift;
}
