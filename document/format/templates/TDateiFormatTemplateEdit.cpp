/*
 * Finds, copies, lists, deletes and renames the templates in the stores ParaVorl, FontVorl and
 * MargVorl, and keeps the spacing pairs in ParaVorlAbst. Links are held as IDs, while deleting
 * works on 1-based positions, so a name is turned into an ID and the ID into a position first. The
 * font and margin methods mostly pass their store to shared function templates. Paragraph
 * templates have code of their own, because IDs that are not positive can stand for a document
 * part, found through PartOfID, whose format lives in the part and not in the store.
 */
#include "document/format/TDateiFormat.h"

#include "document/format/templates/TemplateStore.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "resources/StringTable.h"

#include <algorithm>

// Finding, deleting and renaming templates, the combined list of parts and
// paragraph templates, and the spacing between template pairs.

using namespace TemplateStore;

namespace {

constexpr int32_t NoFirstEntry = -2;  // the object value of the leading text of a list
constexpr char16_t PartFormatMark = 0x0001;

// Positions count from 1: in a store of three, 1 to 3 read the indexes 0 to 2, and 0 or 4 gives
// -1.
template <class TVorl>
int32_t NrToID(const std::vector<TVorl>& store, int32_t nr)
{
    return nr >= 1 && nr <= int32_t(store.size()) ? store[size_t(nr - 1)].ID : -1;
}

// Keeps three failures or special cases apart: -1 for an empty name, partMark for a name that
// begins with the mark character, none for a name the store lacks. The caller picks the last two,
// so their meaning differs between paragraph templates and the other stores.
template <class TVorl>
int32_t NameToID(const std::vector<TVorl>& store, const QString& name, int32_t partMark, int32_t none)
{
    if (name.isEmpty())
        return -1;
    if (name[0] == QChar(PartFormatMark))
        return partMark;
    const TVorl* vorl = FindByName(store, name);
    return vorl != nullptr ? vorl->ID : none;
}

// SL and Objects run in parallel, so an entry is added to both or to neither. The lists are
// appended to, and Unique also compares with what SL held before the call. First is a string
// resource number; 0 or less adds no leading text.
template <class TVorl>
void NamesToStrings(const std::vector<TVorl>& store, QStringList& SL, QList<int32_t>& Objects, int32_t First,
                    int32_t firstObject, bool Unique)
{
    if (First > 0 && !(Unique && SL.contains(LoadStr(First)))) {
        SL << LoadStr(First);
        Objects << firstObject;
    }
    for (const TVorl& vorl : store) {
        if (Unique && SL.contains(vorl.Name))
            continue;
        SL << vorl.Name;
        Objects << vorl.ID;
    }
}

// The operations the font and margin stores share; value is the member
// holding the template's format.
template <class TVorl>
bool CopyOfID(const std::vector<TVorl>& store, int32_t id, TVorl* FV)
{
    // With a null FV this is a plain test for existence. FV keeps its content when the ID is not
    // found.
    const TVorl* vorl = id > 0 ? FindByID(store, id) : nullptr;
    if (vorl != nullptr && FV != nullptr)
        *FV = *vorl;
    return vorl != nullptr;
}

template <class TVorl>
QString NameOfID(const std::vector<TVorl>& store, int32_t id)
{
    const TVorl* vorl = id > 0 ? FindByID(store, id) : nullptr;
    return vorl != nullptr ? vorl->Name : QString();
}

// parentValue receives the value of the template id itself, and the result is the next ID up the
// chain: for template 7 based on 3 it is 7's value and 3. A template based on itself gives 0 and
// leaves parentValue alone, so that a walk upwards ends there.
template <class TVorl, class TValue>
int32_t ParentOfID(const std::vector<TVorl>& store, int32_t id, TValue TVorl::*value, TValue& parentValue)
{
    const TVorl* vorl = id > 0 ? FindByID(store, id) : nullptr;
    if (vorl == nullptr || vorl->BasedOn == id)
        return 0;
    parentValue = vorl->*value;
    return vorl->BasedOn;
}

// Unlike the functions above, this one and SetValueOfID also look up ID 0.
template <class TVorl, class TValue>
TValue ValueOfID(const std::vector<TVorl>& store, int32_t id, TValue TVorl::*value, const TValue& none)
{
    const TVorl* vorl = id >= 0 ? FindByID(store, id) : nullptr;
    return vorl != nullptr ? vorl->*value : none;
}

template <class TVorl, class TValue>
void SetValueOfID(std::vector<TVorl>& store, int32_t id, TValue TVorl::*value, const TValue& v)
{
    if (TVorl* vorl = id >= 0 ? FindByID(store, id) : nullptr)
        vorl->*value = v;
}

}  // namespace

// Paragraph templates -------------------------------------------------------

bool TDateiFormat::DelParaVorlage(const QString& Name)
{
    const int32_t id = ParaVorlageToID(Name);
    // Only positive IDs go on, so an empty, unknown or marked name deletes nothing.
    return id > 0 && DelParVrl(ParaVorlageIDToNr(id));
}

bool TDateiFormat::DelParaVorlage(int32_t ID)
{
    return DelParVrl(ParaVorlageIDToNr(ID));
}

bool TDateiFormat::DelParVrl(int32_t Nr)
{
    // The range is checked before anything else, so a wrong position leaves the references
    // untouched too.
    if (Nr < 1 || Nr > nParaVorl())
        return false;
    // The ID has to be read while the template is still in the store; the references below are
    // found by it.
    const int32_t id = ParaVorl[size_t(Nr - 1)].ID;
    for (TDCFile* part : {static_cast<TDCFile*>(TxtFile.get()), static_cast<TDCFile*>(HdlFile())})
        if (part->BasedOn == id)
            part->BasedOn = 0;
    // A pair is dropped when the template stands on either side of it.
    std::erase_if(ParaVorlAbst, [id](const TParaVorlAbst& e) { return e.ID1 == id || e.ID2 == id; });
    for (int32_t i = 1; i <= nNotApp(); ++i)
        if (ANotApp(i)->BasedOn == id)
            ANotApp(i)->BasedOn = 0;
    return DeleteNr(ParaVorl, Nr);
}

bool TDateiFormat::GetParaVorlage(int32_t ID, TParaVorl* FV)
{
    // IDs from 1 are templates; 0 and negative ones are looked up as parts. A template that is not
    // found leaves FV as it was, whereas an unknown part undefines its format.
    if (ID >= 1) {
        const TParaVorl* vorl = FindByID(ParaVorl, ID);
        if (vorl != nullptr && FV != nullptr)
            *FV = *vorl;
        return vorl != nullptr;
    }
    const TDCFile* part = PartOfID(ID);
    if (part == nullptr) {
        if (FV != nullptr)
            FV->A.Undefine();
        return false;
    }
    if (FV != nullptr) {
        FV->A = part->Ab;
        // A part has no template name, so a name left in FV from an earlier use is cleared.
        FV->Name.clear();
        FV->ID = ID;
        FV->BasedOn = part->BasedOn;
    }
    return true;
}

int32_t TDateiFormat::ParaVorlageToID(const QString& F) const
{
    // A marked name gives 0 here, which passes the tests for >= 0 in the spacing methods but not
    // the test for > 0 when deleting.
    return NameToID(ParaVorl, F, 0, -2);
}

int32_t TDateiFormat::ParaVorlageIDToNr(int32_t ID) const
{
    return ID < 0 ? -1 : NrOfID(ParaVorl, ID);
}

int32_t TDateiFormat::ParaVorlageNrToID(int32_t Nr) const
{
    return NrToID(ParaVorl, Nr);
}

int32_t TDateiFormat::GetParentParaVorl(int32_t ID, TAbsatz& Ab)
{
    // Ab is filled with the format of ID itself and the result is what it is based on, 0 at the
    // end of the chain. Other than in ParentOfID, Ab is filled even when the entry is based on
    // itself. An unknown ID leaves Ab unchanged.
    if (ID > 0) {
        const TParaVorl* vorl = FindByID(ParaVorl, ID);
        if (vorl == nullptr)
            return 0;
        Ab = vorl->A;
        return vorl->BasedOn != ID ? vorl->BasedOn : 0;
    }
    const TDCFile* part = PartOfID(ID);
    if (part == nullptr)
        return 0;
    Ab = part->Ab;
    return part->BasedOn != ID ? part->BasedOn : 0;
}

bool TDateiFormat::RenameParaVorl(int32_t ID, const QString& S)
{
    // A refused rename leaves the order of the spacing pairs alone.
    if (!Rename(ParaVorl, ID, S))
        return false;
    SortParaVorlAbst();
    return true;
}

void TDateiFormat::SortParaVorlagen()
{
    SortByName(ParaVorl);
}

// A notes or apparatus identifier beyond the parts gives the main text's
// format, as every other unknown negative value does.
TAbsatz TDateiFormat::GetParagraphTemplate(int32_t ID) const
{
    // ID 0 is looked up in the store here, not among the parts as in GetParaVorlage. An ID without
    // a template gives a wholly undefined format.
    if (ID >= 0) {
        const TParaVorl* vorl = FindByID(ParaVorl, ID);
        TAbsatz none;
        none.Undefine();
        return vorl != nullptr ? vorl->A : none;
    }
    const TDCFile* part = PartOfID(ID);
    return part != nullptr ? part->Ab : TxtFile->Ab;
}

void TDateiFormat::SetParagraphTemplate(int32_t ID, const TAbsatz& Value)
{
    if (ID >= 0) {
        if (TParaVorl* vorl = FindByID(ParaVorl, ID))
            vorl->A = Value;
        return;
    }
    // Reading an unknown negative ID falls back on the main text, but writing to one does nothing,
    // so the main text's format is not overwritten by mistake.
    if (TDCFile* part = PartOfID(ID))
        part->Ab = Value;
}

TParaVorl TDateiFormat::GetAllParagraphTemplates(int32_t i) const
{
    TParaVorl vorl;
    // The combined list has the parts first and the templates behind them: with 4 parts, index 3
    // is the last part and index 4 is ParaVorl[0]. An index outside the list gives an undefined
    // format.
    if (i >= 0 && i < DCFileCount()) {
        const TDCFile& part = *DCFile(i);
        vorl.A = part.Ab;
        vorl.Name = CutName(part.Caption());
        vorl.ID = part.StandardTemplateID();
        vorl.BasedOn = part.BasedOn;
    } else if (i >= DCFileCount() && i < AllParagraphTemplatesCount()) {
        vorl = ParaVorl[size_t(i - DCFileCount())];
    } else {
        vorl.A.Undefine();
    }
    return vorl;
}

void TDateiFormat::ParaVorlagenToStrings(QStringList& SL, QList<int32_t>& Objects, int32_t First, bool Unique) const
{
    NamesToStrings(ParaVorl, SL, Objects, First, NoFirstEntry, Unique);
}

int32_t TDateiFormat::HeaderNrToParaVorlage(int32_t h, TParaVorl* FV) const
{
    // The first match in store order wins; FV is left alone when there is none.
    for (const TParaVorl& vorl : ParaVorl) {
        if (vorl.ToHeaderNr() != h)
            continue;
        if (FV != nullptr)
            *FV = vorl;
        return vorl.ID;
    }
    return -1;
}

int32_t TDateiFormat::HeaderNrToTocID(int32_t Nr) const
{
    for (const TParaVorl& vorl : ParaVorl) {
        const QString name = vorl.Name.toLower();
        // Upper and lower case are alike: 2 finds "TOC 2", and 0 takes the first name with "toc"
        // in it.
        if (name.contains(QLatin1String("toc")) && (Nr == 0 || name.contains(QString::number(Nr))))
            return vorl.ID;
    }
    return -1;
}

void TDateiFormat::CleanUpDeletedTemplates()
{
    for (int32_t i = 0; i < DCFileCount(); ++i)
        DCFile(i)->CleanUpDeletedTemplates();
}

// Spacing between templates ---------------------------------------------------

void TDateiFormat::AddParaVorlAbst(int32_t ID1, int32_t ID2, int32_t Abst, int32_t maxAdd)
{
    AddParaVorlAbst(TParaVorlAbst{ID1, ID2, Abst, maxAdd});
}

void TDateiFormat::AddParaVorlAbst(const QString& Name1, const QString& Name2, const TParaVorlAbst& VA)
{
    const int32_t id1 = ParaVorlageToID(Name1);
    const int32_t id2 = ParaVorlageToID(Name2);
    // Both names must resolve, or no pair is added. From VA only the two spacing values are used,
    // not its IDs.
    if (id1 >= 0 && id2 >= 0)
        AddParaVorlAbst(id1, id2, VA.Abst, VA.maxAdd);
}

void TDateiFormat::DelParaVorlAbst(int32_t i)
{
    // This index counts from 0, unlike the template positions, and the -1 of a failed
    // GetParaVorlAbstNr is ignored.
    if (i >= 0 && i < int32_t(ParaVorlAbst.size()))
        ParaVorlAbst.erase(ParaVorlAbst.begin() + i);
}

int32_t TDateiFormat::GetParaVorlAbstNr(int32_t ID1, int32_t ID2) const
{
    // The order of the pair matters: an entry for 3 and 5 does not answer for 5 and 3.
    for (size_t i = 0; i < ParaVorlAbst.size(); ++i)
        if (ParaVorlAbst[i].ID1 == ID1 && ParaVorlAbst[i].ID2 == ID2)
            return int32_t(i);
    return -1;
}

int32_t TDateiFormat::GetParaVorlAbstNr(const QString& Name1, const QString& Name2) const
{
    const int32_t id1 = ParaVorlageToID(Name1);
    const int32_t id2 = ParaVorlageToID(Name2);
    return id1 >= 0 && id2 >= 0 ? GetParaVorlAbstNr(id1, id2) : -1;
}

bool TDateiFormat::GetParaVorlAbst(int32_t ID1, int32_t ID2, int32_t& Abst, int32_t& maxAdd) const
{
    const int32_t i = GetParaVorlAbstNr(ID1, ID2);
    // Abst and maxAdd keep the caller's values when the pair has no entry.
    if (i < 0)
        return false;
    Abst = ParaVorlAbst[size_t(i)].Abst;
    maxAdd = ParaVorlAbst[size_t(i)].maxAdd;
    return true;
}

// Font templates ----------------------------------------------------------------

bool TDateiFormat::DelFontVorlage(const QString& Name)
{
    const int32_t id = FontVorlageToID(Name);
    return id > 0 && DelFntVrl(FontVorlageIDToNr(id));
}

bool TDateiFormat::DelFontVorlage(int32_t ID)
{
    return DelFntVrl(FontVorlageIDToNr(ID));
}

bool TDateiFormat::DelFntVrl(int32_t Nr)
{
    return DeleteNr(FontVorl, Nr);
}

bool TDateiFormat::GetFontVorlage(int32_t ID, TFontVorl* FV) const
{
    return CopyOfID(FontVorl, ID, FV);
}

int32_t TDateiFormat::FontVorlageToID(const QString& F) const
{
    // For fonts a marked name gives a negative value too, not 0 as for paragraphs, so only a
    // stored template can pass a test for > 0.
    return NameToID(FontVorl, F, -2, -3);
}

QString TDateiFormat::FontVorlageFromID(int32_t ID) const
{
    // An ID of 0 or less and an unknown one both give an empty name; AdoptFontVorlage relies on
    // this for templates without a parent.
    return NameOfID(FontVorl, ID);
}

int32_t TDateiFormat::FontVorlageIDToNr(int32_t ID) const
{
    return ID < 0 ? -1 : NrOfID(FontVorl, ID);
}

int32_t TDateiFormat::FontVorlageNrToID(int32_t Nr) const
{
    return NrToID(FontVorl, Nr);
}

int32_t TDateiFormat::GetParentFontVorl(int32_t ID, TSchrift& Sch) const
{
    return ParentOfID(FontVorl, ID, &TFontVorl::S, Sch);
}

bool TDateiFormat::FontVorlIsBasedOn(int32_t ID, int32_t BID) const
{
    return StoreIsBasedOn(FontVorl, ID, BID);
}

bool TDateiFormat::RenameFontVorl(int32_t ID, const QString& S)
{
    return Rename(FontVorl, ID, S);
}

void TDateiFormat::SortFontVorlagen()
{
    SortByName(FontVorl);
}

TSchrift TDateiFormat::GetFontTemplate(int32_t ID) const
{
    // A missing template gives a font with nothing defined. The result is a copy, so changes to it
    // must go back through SetFontTemplate.
    return ValueOfID(FontVorl, ID, &TFontVorl::S, TSchrift::UndefinedInstance());
}

void TDateiFormat::SetFontTemplate(int32_t ID, const TSchrift& Value)
{
    SetValueOfID(FontVorl, ID, &TFontVorl::S, Value);
}

void TDateiFormat::FontVorlagenToStrings(QStringList& SL, QList<int32_t>& Objects, int32_t First, bool Unique) const
{
    // The leading text gets the object value 0 here, where the paragraph list gives it -2.
    NamesToStrings(FontVorl, SL, Objects, First, 0, Unique);
}

// Margin templates ----------------------------------------------------------------

bool TDateiFormat::DelMargVorlage(const QString& Name)
{
    const int32_t id = MargVorlageToID(Name);
    return id > 0 && DelMrgVrl(MargVorlageIDToNr(id));
}

bool TDateiFormat::DelMargVorlage(int32_t ID)
{
    return DelMrgVrl(MargVorlageIDToNr(ID));
}

bool TDateiFormat::DelMrgVrl(int32_t Nr)
{
    return DeleteNr(MargVorl, Nr);
}

bool TDateiFormat::GetMargVorlage(int32_t ID, TMargVorl* FV) const
{
    return CopyOfID(MargVorl, ID, FV);
}

int32_t TDateiFormat::MargVorlageToID(const QString& F) const
{
    // ChangeMargFormatIDs takes a result of 0 or less as a sign that the template has to be
    // defined first.
    return NameToID(MargVorl, F, -2, -3);
}

QString TDateiFormat::MargVorlageFromID(int32_t ID) const
{
    return NameOfID(MargVorl, ID);
}

int32_t TDateiFormat::MargVorlageIDToNr(int32_t ID) const
{
    return ID < 0 ? -1 : NrOfID(MargVorl, ID);
}

int32_t TDateiFormat::MargVorlageNrToID(int32_t Nr) const
{
    return NrToID(MargVorl, Nr);
}

int32_t TDateiFormat::GetParentMargVorl(int32_t ID, TMargin& Mrg) const
{
    // As with fonts, Mrg receives the margins of ID itself, not those of the parent whose ID is
    // returned.
    return ParentOfID(MargVorl, ID, &TMargVorl::M, Mrg);
}

bool TDateiFormat::MargVorlIsBasedOn(int32_t ID, int32_t BID) const
{
    return StoreIsBasedOn(MargVorl, ID, BID);
}

bool TDateiFormat::RenameMargVorl(int32_t ID, const QString& S)
{
    return Rename(MargVorl, ID, S);
}

void TDateiFormat::SortMargVorlagen()
{
    SortByName(MargVorl);
}

TMargin TDateiFormat::GetMarginTemplate(int32_t ID) const
{
    TMargin none;
    // The fallback has to be undefined explicitly, so that a missing template does not pass for
    // one that sets margins.
    none.Undefine();
    return ValueOfID(MargVorl, ID, &TMargVorl::M, none);
}

void TDateiFormat::SetMarginTemplate(int32_t ID, const TMargin& Value)
{
    // An ID that is not in the store is ignored; this does not create a template.
    SetValueOfID(MargVorl, ID, &TMargVorl::M, Value);
}
