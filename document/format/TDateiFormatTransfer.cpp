/*
 * Brings the difference between two states of one format, DOld and DNew, into this format.
 * TransferChanges merges the plain fields first, hands the grouped settings to their own
 * TransferChanges, then goes through the parts, the templates and the template spacing. Parts are
 * paired by number, templates by name and spacing entries by a pair of names. The helpers at the
 * end merge one value and pass the value from before the merge to the matching Change call.
 */
#include "document/format/TDateiFormat.h"

#include "core/format/FormatAlgebra.h"
#include "document/format/templates/TemplateStore.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"

#include <algorithm>

// The three-way merge of a format change of an associated document into
// this one. The rule for every field: a value still equal to the old one
// takes the new one when that differs; a value this format set itself
// stays.

using namespace TemplateStore;
using FormatAlgebra::TakeChange;

namespace {

// aoMaster and aoPropagateChanges belong to each document itself.
constexpr TAssocOptions SharedAssocOptions = 0xF7FE;

}  // namespace

void TDateiFormat::TransferChanges(TDateiFormat& DOld, TDateiFormat& DNew)
{
    // Both versions sit behind getters and setters, so each is merged in a local copy and then
    // written back. With 5 here, 5 in DOld and 6 in DNew the result is 6; with 4 here it stays 4.
    uint32_t saved = SavedVersion();
    TakeChange(saved, DOld.SavedVersion(), DNew.SavedVersion());
    SetSavedVersion(saved);
    uint32_t minVersion = MinVersion();
    TakeChange(minVersion, DOld.MinVersion(), DNew.MinVersion());
    SetMinVersion(minVersion);
    TakeChange(Rendering, DOld.Rendering, DNew.Rendering);
    TakeChange(Mirror, DOld.Mirror, DNew.Mirror);
    TakeChange(Spacing, DOld.Spacing, DNew.Spacing);
    TakeChange(LastPageSpacing, DOld.LastPageSpacing, DNew.LastPageSpacing);
    TakeChange(PageTop, DOld.PageTop, DNew.PageTop);
    TakeChange(PageBottom, DOld.PageBottom, DNew.PageBottom);
    TakeChange(Headline, DOld.Headline, DNew.Headline);
    TakeChange(Footline, DOld.Footline, DNew.Footline);
    TakeChange(Int0, DOld.Int0, DNew.Int0);
    TakeChange(Int1, DOld.Int1, DNew.Int1);
    TakeChange(Int2, DOld.Int2, DNew.Int2);
    TakeChange(maxApparatAbstand, DOld.maxApparatAbstand, DNew.maxApparatAbstand);
    TakeChange(MaxAddSpacing, DOld.MaxAddSpacing, DNew.MaxAddSpacing);
    TakeChange(MrgTrennung, DOld.MrgTrennung, DNew.MrgTrennung);
    TakeChange(ShiftMargins, DOld.ShiftMargins, DNew.ShiftMargins);
    TakeChange(KapitelBeistrich, DOld.KapitelBeistrich, DNew.KapitelBeistrich);
    TakeChange(SiglumMinus, DOld.SiglumMinus, DNew.SiglumMinus);
    TakeChange(SiglumMinusFont, DOld.SiglumMinusFont, DNew.SiglumMinusFont);
    TakeChange(SiglumWantPresent, DOld.SiglumWantPresent, DNew.SiglumWantPresent);
    TakeChange(HTMLChapterAndLine, DOld.HTMLChapterAndLine, DNew.HTMLChapterAndLine);
    TakeChange(HTMLWriteChapter, DOld.HTMLWriteChapter, DNew.HTMLWriteChapter);
    TakeChange(InterpunktPlus, DOld.InterpunktPlus, DNew.InterpunktPlus);
    TakeChange(InterpunktMinus, DOld.InterpunktMinus, DNew.InterpunktMinus);
    TakeChange(UseOldCodes, DOld.UseOldCodes, DNew.UseOldCodes);
    TakeChange(FileSync, DOld.FileSync, DNew.FileSync);
    TakeChange(FileSyncStrictness, DOld.FileSyncStrictness, DNew.FileSyncStrictness);
    TransferAssocOptions(DOld, DNew);
    TakeChange(FloatDirection, DOld.FloatDirection, DNew.FloatDirection);
    TakeChange(FloatingHeader, DOld.FloatingHeader, DNew.FloatingHeader);
    TakeChange(LineHierarchy, DOld.LineHierarchy, DNew.LineHierarchy);
    TakeChange(CleanFootnotes, DOld.CleanFootnotes, DNew.CleanFootnotes);
    TakeChange(RestrictedFormatting, DOld.RestrictedFormatting, DNew.RestrictedFormatting);
    TakeChange(minDigits, DOld.minDigits, DNew.minDigits);
    TakeChange(QuotationMarks, DOld.QuotationMarks, DNew.QuotationMarks);
    TakeChange(PDFBookmarks, DOld.PDFBookmarks, DNew.PDFBookmarks);
    TakeChange(PunctLang, DOld.PunctLang, DNew.PunctLang);
    PageFormat.TransferChanges(DOld.PageFormat, DNew.PageFormat);
    LineNumbers.TransferChanges(DOld.LineNumbers, DNew.LineNumbers);
    PageNr.TransferChanges(DOld.PageNr, DNew.PageNr);
    Silbentrennung.TransferChanges(DOld.Silbentrennung, DNew.Silbentrennung);
    Guidelines.TransferChanges(DOld.Guidelines, DNew.Guidelines);
    AppComm.TransferChanges(DOld.AppComm, DNew.AppComm);
    TransferPartChanges(DOld, DNew);
    TransferTemplateChanges(DOld, DNew);
    TransferSpacingChanges(DOld, DNew);
}

// The shared options move as one group.
void TDateiFormat::TransferAssocOptions(const TDateiFormat& DOld, const TDateiFormat& DNew)
{
    // The mask clears bit 0 and bit 11, so these two neither count in the comparison nor get
    // overwritten. Take 0x0807 here, 0x0006 in DOld and 0x0002 in DNew: mine is 0x0006 and equals
    // old, so the result is 0x0801 from this document plus 0x0002, that is 0x0803.
    const TAssocOptions mine = AssocOptions & SharedAssocOptions;
    const TAssocOptions old = DOld.AssocOptions & SharedAssocOptions;
    const TAssocOptions neu = DNew.AssocOptions & SharedAssocOptions;
    // One shared option that differs from DOld holds back the whole group, even where DNew changed
    // quite another option.
    if (mine == old && neu != old)
        AssocOptions = TAssocOptions((AssocOptions & ~SharedAssocOptions) | neu);
}

// Parts only one side has are left alone.
void TDateiFormat::TransferPartChanges(TDateiFormat& DOld, TDateiFormat& DNew)
{
    // The text and header parts are dereferenced unchecked, so all three formats must have them.
    TransferPartChange(*TxtFile, *DOld.TxtFile, *DNew.TxtFile);
    TransferPartChange(*HdlFile(), *DOld.HdlFile(), *DNew.HdlFile());
    // Notes count from 1 and are paired by number alone. With 3 here, 2 in DOld and 4 in DNew only
    // notes 1 and 2 are merged.
    for (int32_t n = 1; n <= std::min({nNot(), DOld.nNot(), DNew.nNot()}); ++n)
        TransferPartChange(*NotFile(n), *DOld.NotFile(n), *DNew.NotFile(n));
    for (int32_t n = 1; n <= std::min({nApp(), DOld.nApp(), DNew.nApp()}); ++n)
        TransferPartChange(*AppFile(n), *DOld.AppFile(n), *DNew.AppFile(n));
}

// Templates are matched by name; one that DOld or DNew does not know is
// not touched.
void TDateiFormat::TransferTemplateChanges(TDateiFormat& DOld, TDateiFormat& DNew)
{
    // The IDs passed on are those of this format; the other two documents serve only to supply the
    // old and new values. A paragraph template also needs a positive ID on both other sides, a
    // condition the font and margin templates below do not have.
    for (size_t i = 0; i < ParaVorl.size(); ++i) {
        const TParaVorl* old = FindByName(DOld.ParaVorl, ParaVorl[i].Name);
        const TParaVorl* neu = FindByName(DNew.ParaVorl, ParaVorl[i].Name);
        if (old != nullptr && neu != nullptr && old->ID > 0 && neu->ID > 0)
            TransferParaTemplateChange(ParaVorl[i].A, ParaVorl[i].ID, old->A, neu->A);
    }
    for (size_t i = 0; i < FontVorl.size(); ++i) {
        const TFontVorl* old = FindByName(DOld.FontVorl, FontVorl[i].Name);
        const TFontVorl* neu = FindByName(DNew.FontVorl, FontVorl[i].Name);
        if (old != nullptr && neu != nullptr)
            TransferFontTemplateChange(FontVorl[i].S, FontVorl[i].ID, old->S, neu->S);
    }
    for (size_t i = 0; i < MargVorl.size(); ++i) {
        const TMargVorl* old = FindByName(DOld.MargVorl, MargVorl[i].Name);
        const TMargVorl* neu = FindByName(DNew.MargVorl, MargVorl[i].Name);
        if (old != nullptr && neu != nullptr)
            TransferMargTemplateChange(MargVorl[i].M, MargVorl[i].ID, old->M, neu->M);
    }
}

// Spacing entries are matched by the names of their two templates.
void TDateiFormat::TransferSpacingChanges(TDateiFormat& DOld, TDateiFormat& DNew)
{
    // First pass, over the pairs DOld knows. An ID is turned into a name by the document that
    // holds the entry, because the same ID may stand for another template elsewhere. A pair that
    // DNew no longer has is deleted here too.
    for (const TParaVorlAbst& oldEntry : DOld.ParaVorlAbst) {
        const QString name1 = DOld.ParaVorlageFromID(oldEntry.ID1);
        const QString name2 = DOld.ParaVorlageFromID(oldEntry.ID2);
        const int32_t newNr = DNew.GetParaVorlAbstNr(name1, name2);
        // This is an index into a list that the branches below may lengthen or shorten, so it is
        // looked up afresh for each entry and must not be kept across turns.
        const int32_t hereNr = GetParaVorlAbstNr(name1, name2);
        if (newNr >= 0 && hereNr >= 0)
            ParaVorlAbst[size_t(hereNr)].TransferChanges(oldEntry, DNew.ParaVorlAbst[size_t(newNr)]);
        else if (newNr >= 0)
            AddParaVorlAbst(name1, name2, DNew.ParaVorlAbst[size_t(newNr)]);
        else if (hereNr >= 0)
            DelParaVorlAbst(hereNr);
    }
    // Second pass, for pairs that are new in DNew. Those DOld also has were dealt with above and
    // are skipped.
    for (const TParaVorlAbst& newEntry : DNew.ParaVorlAbst) {
        const QString name1 = DNew.ParaVorlageFromID(newEntry.ID1);
        const QString name2 = DNew.ParaVorlageFromID(newEntry.ID2);
        if (DOld.GetParaVorlAbstNr(name1, name2) >= 0)
            continue;
        // There is no old entry to merge against, so both spacing values are taken over as they
        // are. ID1 and ID2 keep their values, since those of newEntry belong to DNew.
        if (const int32_t hereNr = GetParaVorlAbstNr(name1, name2); hereNr >= 0) {
            ParaVorlAbst[size_t(hereNr)].Abst = newEntry.Abst;
            ParaVorlAbst[size_t(hereNr)].maxAdd = newEntry.maxAdd;
        } else {
            AddParaVorlAbst(name1, name2, newEntry);
        }
    }
}

// Merge helpers: the value is merged, then its change is passed on to what
// derives from it.

void TDateiFormat::TransferParaTemplateChange(TAbsatz& Value, int32_t ID, const TAbsatz& Old, const TAbsatz& New)
{
    // The copy has to be taken before the merge, which overwrites Value in place; ChangeParaVorl
    // needs the state before and after.
    const TAbsatz previous = Value;
    Value.TransferChanges(Old, New, Old);
    ChangeParaVorl(Value, ID, previous);
}

void TDateiFormat::TransferFontTemplateChange(TSchrift& Value, int32_t ID, const TSchrift& Old, const TSchrift& New)
{
    const TSchrift previous = Value;
    Value.TransferChanges(Old, New, Old);
    ChangeFontVorl(Value, ID, previous);
}

void TDateiFormat::TransferMargTemplateChange(TMargin& Value, int32_t ID, const TMargin& Old, const TMargin& New)
{
    const TMargin previous = Value;
    Value.TransferChanges(Old, New);
    ChangeMargVorl(Value, ID, previous, nullptr);
}

void TDateiFormat::TransferPartChange(TDCFile& Part, TDCFile& Old, TDCFile& New)
{
    // The settings come first, then the part's base paragraph format, which is merged like a
    // template under the ID of the part's standard template, so that its change is passed on in
    // the same way.
    Part.TransferSettingsChanges(Old, New, false);
    TransferParaTemplateChange(Part.Ab, Part.StandardTemplateID(), Old.Ab, New.Ab);
}

QByteArray TDateiFormat::FormatAppComm(const QString& S) const
{
    if (S.isEmpty())
        return QByteArray();
    // The font template is kept by name and looked up at each call. A result of zero or below goes
    // into the markup as 0, so -1 becomes 0 while 12 stays 12.
    const int32_t id = FontVorlageToID(AppComm.FontVorl);
    return TFormatAppComm::KeywordMarkup(S, id > 0 ? id : 0);
}
