#include "document/format/TDateiFormat.h"

#include "document/format/templates/TemplateStore.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/Errors.h"

// Passing a template's change on to what derives from it, and taking
// templates and their links over from another format by name.

using namespace TemplateStore;

namespace {

bool TemplateChangeIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

// Each derived item keeps its own deviations from the old value: they are
// written relative to AltAbs, the item takes the new value, and the
// deviations are read back over it.
void TDateiFormat::ChangeParaVorl(TAbsatz ActAbs, int32_t ActAbsID, const TAbsatz& AltAbs)
{
    TAbsatz completed = AltAbs;
    completed.DeleteTabs(true);
    completed.Modify(ActAbs, true, false);
    ActAbs.Modify(completed, true, false);
    const auto follow = [&](int32_t basedOn, TAbsatz& ab) {
        if (!ParaVorlIsBasedOn(basedOn, ActAbsID))
            return;
        QByteArray deviations;
        ab.ToString(this, &AltAbs, 0, deviations, true, false);
        ab = ActAbs;
        ab.FromString(deviations, true, this, nullptr);
    };
    for (int32_t i = 0; i < DCFileCount(); ++i) {
        TDCFile& part = *DCFile(i);
        follow(part.BasedOn, part.Ab);
    }
    for (TParaVorl& vorl : ParaVorl)
        if (vorl.ID != ActAbsID)
            follow(vorl.BasedOn, vorl.A);
}

namespace {

// Each template of the store derived from id keeps its deviations from
// the old value: they are written relative to it, the template takes the
// new value, and they are read back over it.
template <class TVorl, class TValue, class TIsBasedOn, class TToString, class TFromString>
void FollowChange(std::vector<TVorl>& store, TValue TVorl::*value, int32_t id, const TValue& act,
                  TIsBasedOn isBasedOn, TToString toString, TFromString fromString)
{
    for (TVorl& vorl : store) {
        if (vorl.ID == id || !isBasedOn(vorl.BasedOn, id))
            continue;
        const QByteArray deviations = toString(vorl.*value);
        vorl.*value = act;
        fromString(vorl.*value, deviations);
    }
}

}  // namespace

// Only font templates refer to font templates in the store; text naming
// one follows through its ID.
void TDateiFormat::ChangeFontVorl(const TSchrift& ActSch, int32_t ActSchID, const TSchrift& AltSch)
{
    FollowChange(
        FontVorl, &TFontVorl::S, ActSchID, ActSch, [this](int32_t a, int32_t b) { return FontVorlIsBasedOn(a, b); },
        [&](const TSchrift& s) {
            QByteArray text;
            s.ToString(this, &AltSch, 0, text);
            return text;
        },
        [this](TSchrift& s, const QByteArray& text) { s.FromString(text, this, nullptr, false); });
}

void TDateiFormat::ChangeMargVorl(const TMargin& ActMrg, int32_t ActMrgID, const TMargin& AltMrg, const TSchrift*)
{
    FollowChange(
        MargVorl, &TMargVorl::M, ActMrgID, ActMrg, [this](int32_t a, int32_t b) { return MargVorlIsBasedOn(a, b); },
        [&](const TMargin& m) {
            QByteArray text;
            m.ToString(this, &AltMrg, 0, text);
            return text;
        },
        [this](TMargin& m, const QByteArray& text) { m.FromString(text, nullptr, this); });
}

// Importing ------------------------------------------------------------------

void TDateiFormat::ImportParaVorlBasedOn(TDateiFormat& ImpFrm, const QString& Name)
{
    const TParaVorl* imported = FindByName(ImpFrm.ParaVorl, Name);
    const TParaVorl* here = FindByName(ParaVorl, Name);
    if (imported == nullptr || here == nullptr)
        return;
    int32_t parent = imported->BasedOn;
    if (parent < 0) {
        if (parent != -256 && parent != -512 && PartOfID(parent) == nullptr)
            parent = 0;
    } else if (parent > 0) {
        const TParaVorl* named = FindByName(ParaVorl, ImpFrm.ParaVorlageFromID(parent));
        parent = named != nullptr ? named->ID : 0;
    }
    if (parent != 0)
        FindByID(ParaVorl, here->ID)->BasedOn = parent;
}

void TDateiFormat::ImportParaVorlAbst(TDateiFormat& ImpFrm)
{
    ParaVorlAbst.clear();
    const auto local = [&](int32_t id) {
        if (id <= 0)
            return id;
        const TParaVorl* named = FindByName(ParaVorl, ImpFrm.ParaVorlageFromID(id));
        return named != nullptr ? named->ID : -1;
    };
    for (const TParaVorlAbst& entry : ImpFrm.ParaVorlAbst) {
        const int32_t id1 = local(entry.ID1);
        const int32_t id2 = local(entry.ID2);
        if (id1 >= 0 && id2 >= 0)
            AddParaVorlAbst(id1, id2, entry.Abst, entry.maxAdd);
    }
}

// A parent that has no template of its name here is left out (0).
int32_t TDateiFormat::AdoptParaVorlage(TDateiFormat& FS, int32_t ID)
{
    const TParaVorl* source = ID > 0 ? FindByID(FS.ParaVorl, ID) : nullptr;
    if (source == nullptr)
        return -1;
    int32_t parent = source->BasedOn;
    if (parent > 0) {
        const TParaVorl* named = FindByName(ParaVorl, FS.ParaVorlageFromID(parent));
        parent = named != nullptr ? named->ID : 0;
    }
    const TParaVorl adopted = *source;
    const int32_t nr = NeueParaVorlage(adopted.Name, ID, parent, adopted.A, false);
    return nr > 0 ? ParaVorl[size_t(nr - 1)].ID : -1;
}

namespace {

// The store template named like ImpFrm's parent of Name becomes the parent
// of this store's template Name.
template <class TVorl>
void ImportStoreParent(std::vector<TVorl>& store, const std::vector<TVorl>& imported, const QString& Name)
{
    const TVorl* source = FindByName(imported, Name);
    const TVorl* here = FindByName(store, Name);
    if (source == nullptr || here == nullptr || source->BasedOn <= 0)
        return;
    const TVorl* importedParent = FindByID(imported, source->BasedOn);
    const TVorl* parent = importedParent != nullptr ? FindByName(store, importedParent->Name) : nullptr;
    if (parent != nullptr)
        FindByID(store, here->ID)->BasedOn = parent->ID;
}

}  // namespace

void TDateiFormat::ImportFontVorlBasedOn(TDateiFormat& ImpFrm, const QString& Name)
{
    ImportStoreParent(FontVorl, ImpFrm.FontVorl, Name);
}

void TDateiFormat::ImportMargVorlBasedOn(TDateiFormat& ImpFrm, const QString& Name)
{
    ImportStoreParent(MargVorl, ImpFrm.MargVorl, Name);
}

int32_t TDateiFormat::AdoptFontVorlage(TDateiFormat& FS, int32_t ID)
{
    const TFontVorl* source = ID > 0 ? FindByID(FS.FontVorl, ID) : nullptr;
    if (source == nullptr)
        return -1;
    const QString parentName = FS.FontVorlageFromID(source->BasedOn);
    const TFontVorl* parent = parentName.isEmpty() ? nullptr : FindByName(FontVorl, parentName);
    const TFontVorl adopted = *source;
    const int32_t nr = NeueFontVorlage(adopted.Name, ID, parent != nullptr ? parent->ID : 0, adopted.S, false);
    return nr > 0 ? FontVorl[size_t(nr - 1)].ID : -1;
}

// The text may grow (a longer local ID), so it is rewritten as a whole
// rather than in place.
void TDateiFormat::ChangeMargFormatIDs(TDateiFormat& FI, QByteArray& PC)
{
    qsizetype at = 0;
    if (!PC.startsWith('P')) {
        at = PC.indexOf("|P");
        if (at < 0)
            return;
        ++at;
    }
    const qsizetype numberStart = at + 1;
    qsizetype end = numberStart;
    if (end < PC.size() && PC[end] == '-')
        ++end;
    const qsizetype digits = end;
    while (end < PC.size() && TemplateChangeIsDigit(PC[end]))
        ++end;
    if (end == digits)
        return;
    const int32_t foreignID = PC.mid(numberStart, end - numberStart).toInt();
    const QString name = FI.MargVorlageFromID(foreignID);
    int32_t localID = MargVorlageToID(name);
    if (localID <= 0) {
        TMargVorl foreign;
        FI.GetMargVorlage(foreignID, &foreign);
        NeueMargVorlage(name, 1, foreign.BasedOn, foreign.M, false);
        localID = MargVorlageToID(name);
    }
    if (localID <= 0)
        throw ESilentAbort();
    PC = PC.left(numberStart) + QByteArray::number(localID) + PC.mid(end);
}
