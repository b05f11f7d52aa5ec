#include "document/format/TDateiFormat.h"

#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "core/format/FontText.h"
#include "document/format/templates/TemplateStore.h"
#include "resources/StringTable.h"

#include <algorithm>

using namespace TemplateStore;

// Defining templates and reading their texts: what the Format part needs
// of the three template stores. Each store is sorted by name (ordinal
// UTF-16 order); IDs are unique within a store.

namespace {

constexpr int32_t MaxParaVorl = 1024;
constexpr int32_t MaxFontVorl = 2048;
constexpr int32_t MaxMargVorl = 256;
constexpr uint32_t DottedFontVersion = 80400;  // up to it font names stored blanks as dots
constexpr uint32_t FourteenFlagsVersion = 30100;  // up to it character formats had 7 attributes
constexpr uint32_t SixteenFlagsVersion = 50402;   // before it they had 8
constexpr uint32_t PairOff = 2;                   // an attribute pair set to off

// Attributes that older versions did not have are off in their texts.
void SwitchOffNewerAttributes(uint32_t Vers, TAbsatz& Ab)
{
    for (TAbsatzTeil& part : Ab.A) {
        uint32_t& flags = part.Schrift.Flags;
        if (Vers <= FourteenFlagsVersion)
            flags = (flags & 0x3FFFu) | (PairOff << 14);
        else if (Vers < SixteenFlagsVersion)
            flags = (flags & 0xFFFFu) | (PairOff << 16) | (PairOff << 18);
    }
}

bool IsDigits(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool IsReservedParaName(const QString& name)
{
    const QString cut = CutName(name);
    for (const int32_t id : {532, 533, 534, 535})
        if (cut == LoadStr(id).left(MaxNameLength))
            return true;
    for (const int32_t id : {536, 537}) {
        const QString prefix = LoadStr(id) + QLatin1Char(' ');
        if (name.startsWith(prefix) && IsDigits(QStringView(name).mid(prefix.size())))
            return true;
    }
    return false;
}

}  // namespace

int32_t TDateiFormat::ParaParent(int32_t id)
{
    if (id > 0)
        return StoreParent(ParaVorl, id);
    if (id == 0)
        return 0;
    TDCFile* part = PartOfID(id);
    return part != nullptr && part->BasedOn != id ? part->BasedOn : 0;
}

TDCFile* TDateiFormat::PartOfID(int32_t id) const
{
    if (id == -256)
        return TxtFile.get();
    if (id == -512)
        return FHdlFile.get();
    if (id >= 0 || id == INT32_MIN)
        return nullptr;
    if (-id & 1024)
        return NotFile(-id & ~1024);
    if (-id & 2048)
        return AppFile(-id & ~2048);
    return nullptr;
}

bool TDateiFormat::ParaVorlIsBasedOn(int32_t ID, int32_t BID)
{
    return IsBasedOn(ID, BID, [this](int32_t id) { return ParaParent(id); });
}

int32_t TDateiFormat::NeueParaVorlage(const QString& Name, int32_t ID, int32_t BO, const TAbsatz& Abs, bool forceBO)
{
    if (nParaVorl() >= MaxParaVorl || Name.isEmpty())
        return 0;
    // The cut name, as every lookup compares it: adding one long name twice
    // must redefine, not make two templates that show the same name.
    const QString cut = CutName(Name);
    for (size_t i = 0; i < ParaVorl.size(); ++i) {
        if (ParaVorl[i].Name != cut)
            continue;
        ParaVorl[i].A = Abs;
        if (BO != UndefinedParent)
            ParaVorl[i].BasedOn = ParaVorlIsBasedOn(BO, ParaVorl[i].ID) ? 0 : BO;
        return int32_t(i) + 1;
    }
    if (IsReservedParaName(Name))
        return 0;
    TParaVorl vorl;
    vorl.ID = FreeID(ParaVorl, ID);
    vorl.A = Abs;
    vorl.Name = cut;
    vorl.BasedOn = BO;
    if (!forceBO && BO >= 0 && FindByID(ParaVorl, BO) == nullptr)
        vorl.BasedOn = 0;
    if (BO > 0 && BO != vorl.ID && ParaVorlIsBasedOn(BO, vorl.ID))
        vorl.BasedOn = 0;
    return InsertSorted(ParaVorl, std::move(vorl));
}

template <class TVorl, class TValue>
int32_t NeueVorlage(std::vector<TVorl>& store, int32_t maxCount, TValue TVorl::*value, const QString& Name,
                    int32_t ID, int32_t BO, const TValue& v)
{
    if (int32_t(store.size()) >= maxCount || Name.isEmpty())
        return 0;
    const QString cut = CutName(Name);
    for (size_t i = 0; i < store.size(); ++i) {
        if (store[i].Name != cut)
            continue;
        store[i].*value = v;
        if (BO != UndefinedParent)
            store[i].BasedOn = StoreIsBasedOn(store, BO, store[i].ID) ? 0 : BO;
        return int32_t(i) + 1;
    }
    TVorl vorl;
    vorl.ID = FreeID(store, ID);
    vorl.*value = v;
    vorl.Name = cut;
    const bool parentExists = BO > 0 && FindByID(store, BO) != nullptr;
    vorl.BasedOn = parentExists && !StoreIsBasedOn(store, BO, vorl.ID) ? BO : 0;
    return InsertSorted(store, std::move(vorl));
}

int32_t TDateiFormat::NeueFontVorlage(const QString& Name, int32_t ID, int32_t BO, const TSchrift& S, bool)
{
    return NeueVorlage(FontVorl, MaxFontVorl, &TFontVorl::S, Name, ID, BO, S);
}

int32_t TDateiFormat::NeueMargVorlage(const QString& Name, int32_t ID, int32_t BO, const TMargin& M, bool)
{
    return NeueVorlage(MargVorl, MaxMargVorl, &TMargVorl::M, Name, ID, BO, M);
}

// Parents named before their template is read are set once all templates
// are there: the stores are sorted by name, so a parent is often read
// after its child.
void TDateiFormat::ResolvePendingParents()
{
    for (const auto& [childID, parent] : FPendingFontParents) {
        const int32_t id = childID;  // clang 14 cannot capture a structured binding
        auto it = std::find_if(FontVorl.begin(), FontVorl.end(), [id](const TFontVorl& v) { return v.ID == id; });
        if (it != FontVorl.end() && it->BasedOn == 0 && FindByID(FontVorl, parent) != nullptr &&
            !StoreIsBasedOn(FontVorl, parent, id))
            it->BasedOn = parent;
    }
    for (const auto& [childID, parent] : FPendingMargParents) {
        const int32_t id = childID;  // clang 14 cannot capture a structured binding
        auto it = std::find_if(MargVorl.begin(), MargVorl.end(), [id](const TMargVorl& v) { return v.ID == id; });
        if (it != MargVorl.end() && it->BasedOn == 0 && FindByID(MargVorl, parent) != nullptr &&
            !StoreIsBasedOn(MargVorl, parent, id))
            it->BasedOn = parent;
    }
    FPendingFontParents.clear();
    FPendingMargParents.clear();
}

QString TDateiFormat::ParaVorlageFromID(int32_t ID) const
{
    if (ID >= 1) {
        const TParaVorl* vorl = FindByID(ParaVorl, ID);
        return vorl != nullptr ? vorl->Name : QString();
    }
    if (ID == -256)
        return LoadStr(1);
    if (ID == -512)
        return LoadStr(4);
    const TDCFile* part = PartOfID(ID);
    return part != nullptr ? part->Caption() : QString();
}

void TDateiFormat::AddParaVorlAbst(const TParaVorlAbst& entry)
{
    if (entry.ID1 < 0 || entry.ID2 < 0)
        return;
    auto it = std::find_if(ParaVorlAbst.begin(), ParaVorlAbst.end(),
                           [&](const TParaVorlAbst& e) { return e.ID1 == entry.ID1 && e.ID2 == entry.ID2; });
    if (it != ParaVorlAbst.end())
        *it = entry;
    else
        ParaVorlAbst.push_back(entry);
    SortParaVorlAbst();
}

// The names are looked up once per entry rather than in every comparison:
// thousands of entries took minutes to sort.
void TDateiFormat::SortParaVorlAbst()
{
    struct TNamed {
        QString name1, name2;
        TParaVorlAbst entry;
    };
    std::vector<TNamed> named;
    named.reserve(ParaVorlAbst.size());
    for (const TParaVorlAbst& e : ParaVorlAbst)
        named.push_back({ParaVorlageFromID(e.ID1), ParaVorlageFromID(e.ID2), e});
    std::stable_sort(named.begin(), named.end(), [](const TNamed& a, const TNamed& b) {
        if (a.name1 != b.name1)
            return a.name1 < b.name1;
        return a.name2 < b.name2;
    });
    for (size_t i = 0; i < named.size(); ++i)
        ParaVorlAbst[i] = named[i].entry;
}

// Font names of old texts stored their blanks as dots.
QByteArray TDateiFormat::FontDelDots(QByteArray text) const
{
    return ::FontDelDots(Version, std::move(text));
}

// In a paragraph text every "|F" starts a font text.
QByteArray TDateiFormat::ParaFontDelDots(QByteArray text) const
{
    if (Version > DottedFontVersion)
        return text;
    for (qsizetype at = text.indexOf("|F"); at >= 0; at = text.indexOf("|F", at + 2))
        text = text.left(at + 2) + ::FontDelDots(Version, text.mid(at + 2));
    return text;
}

void TDateiFormat::ParaTemplateFromString(uint32_t Vers, const QByteArray& text, int32_t& BasedOn, TAbsatz& Ab)
{
    Ab.Undefine();
    Ab.FromString(DefaultParagraphFormat(), true, this, nullptr);
    TParaVorl vorl;
    Ab.FromString(ParaFontDelDots(text), true, this, &vorl);
    BasedOn = vorl.BasedOn;
    SwitchOffNewerAttributes(Vers, Ab);
}

// Character set 1 stood for "any" on the old platform; here 0 means that.
void TDateiFormat::FontTemplateFromString(uint32_t, const QByteArray& text, int32_t& BasedOn, TSchrift& S)
{
    S.Undefine();
    TFontVorl vorl;
    S.FromString(FontDelDots(text), this, &vorl, false);
    BasedOn = vorl.BasedOn;
    if (S.Charset == 1)
        S.Charset = 0;
}

void TDateiFormat::MargTemplateFromString(uint32_t, const QByteArray& text, int32_t& BasedOn, TMargin& M)
{
    M.Undefine();
    TMargVorl vorl;
    M.FromString(FontDelDots(text), &vorl, this);
    BasedOn = vorl.BasedOn;
}
