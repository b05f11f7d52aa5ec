/*
 * Stores paragraph, character and margin templates, links them to their parents and reads both
 * format and parent from text. A parent is named by ID, and a chain of parents ends at 0; before a
 * template gets a parent from its own store, that chain is followed to avoid a cycle. Paragraph
 * chains can also run through parts of the document, which have negative IDs. Links that had to
 * wait for their parent are set by ResolvePendingParents once the stores are filled.
 */
#include "document/format/TDateiFormat.h"

#include "document/text/TAppFile.h"
#include "document/text/THdlFile.h"
#include "document/text/TNotFile.h"
#include "document/text/TTxtFile.h"
#include "resources/StringTable.h"

#include <algorithm>

// Defining templates and reading their texts: what the Format part needs
// of the three template stores. Each store is sorted by name (ordinal
// UTF-16 order); IDs are unique within a store.

namespace {

constexpr int32_t MaxParaVorl = 1024;
constexpr int32_t MaxFontVorl = 2048;
constexpr int32_t MaxMargVorl = 256;
constexpr int32_t MaxNameLength = 31;
constexpr int32_t MaxChainSteps = 1000;     // a based-on walk gives up after this many steps
constexpr int32_t UndefinedParent = INT32_MIN + 1;
constexpr uint32_t DottedFontVersion = 80400;  // up to it font names stored blanks as dots
constexpr uint32_t FourteenFlagsVersion = 30100;  // up to it character formats had 7 attributes
constexpr uint32_t SixteenFlagsVersion = 50402;   // before it they had 8
constexpr uint32_t PairOff = 2;                   // an attribute pair set to off

// Attributes that older versions did not have are off in their texts.
void SwitchOffNewerAttributes(uint32_t Vers, TAbsatz& Ab)
{
    for (TAbsatzTeil& part : Ab.A) {
        uint32_t& flags = part.Schrift.Flags;
        // An attribute takes two bits. Seven of them fill bits 0 to 13, so the pair at bit 14 is
        // set to off (2 << 14 = 0x8000); eight fill bits 0 to 15, and the pairs at 16 and 18 are
        // set to off. Higher bits read from the text are dropped.
        if (Vers <= FourteenFlagsVersion)
            flags = (flags & 0x3FFFu) | (PairOff << 14);
        else if (Vers < SixteenFlagsVersion)
            flags = (flags & 0xFFFFu) | (PairOff << 16) | (PairOff << 18);
    }
}

bool IsDigits(QStringView s)
{
    // Holds for an empty string as well, so a reserved prefix followed by nothing is reserved too.
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool IsReservedParaName(const QString& name)
{
    // Stored names are cut to 31 characters, so a longer name is compared as it would be stored.
    const QString cut = name.left(MaxNameLength);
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

template <class TVorl>
const TVorl* FindByID(const std::vector<TVorl>& store, int32_t id)
{
    for (const TVorl& vorl : store)
        if (vorl.ID == id)
            return &vorl;
    return nullptr;
}

// Whether the chain of parents from id reaches bid; a template counts as
// based on itself, and a cycle answers false once the step limit is hit.
template <class TVorl, class TParentOf>
bool IsBasedOn(int32_t id, int32_t bid, TParentOf parentOf)
{
    int32_t steps = 0;
    while (id != bid && id != 0 && steps++ <= MaxChainSteps)
        id = parentOf(id);
    return id == bid;
}

template <class TVorl>
int32_t StoreParent(const std::vector<TVorl>& store, int32_t id)
{
    const TVorl* vorl = id > 0 ? FindByID(store, id) : nullptr;
    return vorl != nullptr && vorl->BasedOn != id ? vorl->BasedOn : 0;
}

template <class TVorl>
int32_t FreeID(const std::vector<TVorl>& store, int32_t id)
{
    if (id < 1)
        id = 1;
    // The wanted ID is a mere wish: with 5 and 6 taken, asking for 5 gives 7.
    while (FindByID(store, id) != nullptr)
        ++id;
    return id;
}

template <class TVorl>
int32_t InsertSorted(std::vector<TVorl>& store, TVorl vorl)
{
    // Inserting before the first greater name keeps the order without sorting. The result is the
    // position from 1, not the ID, and templates behind it move up by one.
    const auto at = std::find_if(store.begin(), store.end(), [&](const TVorl& v) { return v.Name > vorl.Name; });
    const auto index = at - store.begin();
    store.insert(at, std::move(vorl));
    return int32_t(index) + 1;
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
    // After the two fixed parts, 1024 or 2048 marks the kind and the remaining bits the number:
    // -1025 gives NotFile(1), -2050 gives AppFile(2). INT32_MIN is refused because it cannot be
    // negated.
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
    return IsBasedOn<TParaVorl>(ID, BID, [this](int32_t id) { return ParaParent(id); });
}

int32_t TDateiFormat::NeueParaVorlage(const QString& Name, int32_t ID, int32_t BO, const TAbsatz& Abs, bool forceBO)
{
    if (nParaVorl() >= MaxParaVorl || Name.isEmpty())
        return 0;
    for (size_t i = 0; i < ParaVorl.size(); ++i) {
        if (ParaVorl[i].Name != Name)
            continue;
        ParaVorl[i].A = Abs;
        // A parent that is itself based on this template would close a cycle and is replaced by 0:
        // with B based on A, redefining A with parent B leaves A without one. UndefinedParent
        // keeps the present parent.
        if (BO != UndefinedParent)
            ParaVorl[i].BasedOn = ParaVorlIsBasedOn(BO, ParaVorl[i].ID) ? 0 : BO;
        return int32_t(i) + 1;
    }
    // Tested after the search, so a template already stored under a reserved name can still be
    // updated.
    if (IsReservedParaName(Name))
        return 0;
    TParaVorl vorl;
    vorl.ID = FreeID(ParaVorl, ID);
    vorl.A = Abs;
    vorl.Name = Name.left(MaxNameLength);
    vorl.BasedOn = BO;
    // forceBO admits a parent not in the store yet; negative IDs name parts and are kept without a
    // lookup.
    if (!forceBO && BO >= 0 && FindByID(ParaVorl, BO) == nullptr)
        vorl.BasedOn = 0;
    // The new template is not stored yet, but one kept through forceBO may already name its ID as
    // parent, so a cycle is possible here.
    if (BO > 0 && BO != vorl.ID && ParaVorlIsBasedOn(BO, vorl.ID))
        vorl.BasedOn = 0;
    return InsertSorted(ParaVorl, std::move(vorl));
}

// Shared by character and margin templates; value points to the member that holds the format, S or
// M. There is no forceBO: a new template whose parent is unknown or negative gets 0.
template <class TVorl, class TValue>
int32_t NeueVorlage(std::vector<TVorl>& store, int32_t maxCount, TValue TVorl::*value, const QString& Name,
                    int32_t ID, int32_t BO, const TValue& v)
{
    if (int32_t(store.size()) >= maxCount || Name.isEmpty())
        return 0;
    auto parentOf = [&store](int32_t id) { return StoreParent(store, id); };
    for (size_t i = 0; i < store.size(); ++i) {
        if (store[i].Name != Name)
            continue;
        store[i].*value = v;
        if (BO != UndefinedParent)
            store[i].BasedOn = IsBasedOn<TVorl>(BO, store[i].ID, parentOf) ? 0 : BO;
        return int32_t(i) + 1;
    }
    TVorl vorl;
    vorl.ID = FreeID(store, ID);
    vorl.*value = v;
    vorl.Name = Name.left(MaxNameLength);
    const bool parentExists = BO > 0 && FindByID(store, BO) != nullptr;
    vorl.BasedOn = parentExists && !IsBasedOn<TVorl>(BO, vorl.ID, parentOf) ? BO : 0;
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
    // Links are set one at a time, so a cycle test sees those set before it: with 3 waiting for 5
    // and 5 for 3, the first is set and the second refused. A parent set in the meantime is kept,
    // and a missing child or parent is skipped.
    for (const auto& [childID, parent] : FPendingFontParents) {
        const int32_t id = childID;  // clang 14 cannot capture a structured binding
        auto it = std::find_if(FontVorl.begin(), FontVorl.end(), [id](const TFontVorl& v) { return v.ID == id; });
        if (it != FontVorl.end() && it->BasedOn == 0 && FindByID(FontVorl, parent) != nullptr &&
            !IsBasedOn<TFontVorl>(parent, id, [this](int32_t x) { return StoreParent(FontVorl, x); }))
            it->BasedOn = parent;
    }
    for (const auto& [childID, parent] : FPendingMargParents) {
        const int32_t id = childID;  // clang 14 cannot capture a structured binding
        auto it = std::find_if(MargVorl.begin(), MargVorl.end(), [id](const TMargVorl& v) { return v.ID == id; });
        if (it != MargVorl.end() && it->BasedOn == 0 && FindByID(MargVorl, parent) != nullptr &&
            !IsBasedOn<TMargVorl>(parent, id, [this](int32_t x) { return StoreParent(MargVorl, x); }))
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
    // Pairs naming a part, whose ID is negative, are ignored. The order within a pair counts: 3, 5
    // and 5, 3 are two entries.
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
    if (Version > DottedFontVersion)
        return text;
    // A font name runs from |F to the next bar or the end, and dots elsewhere stay:
    // |FTimes.New|S1.5 becomes |FTimes New|S1.5.
    for (qsizetype at = text.indexOf("|F"); at >= 0; at = text.indexOf("|F", at + 2))
        for (qsizetype i = at + 2; i < text.size() && text[i] != '|'; ++i)
            if (text[i] == '.')
                text[i] = ' ';
    return text;
}

void TDateiFormat::ParaTemplateFromString(uint32_t Vers, const QByteArray& text, int32_t& BasedOn, TAbsatz& Ab)
{
    // The order matters: the default format is read first and the text after it, into the same Ab.
    // The default's parent is not handed out, since no template is passed for it. Newer attributes
    // are switched off last, on the flags that reading produced.
    Ab.Undefine();
    if (!DefaultParagraphFormat().isEmpty())
        Ab.FromString(DefaultParagraphFormat(), true, this, nullptr);
    TParaVorl vorl;
    Ab.FromString(FontDelDots(text), true, this, &vorl);
    BasedOn = vorl.BasedOn;
    SwitchOffNewerAttributes(Vers, Ab);
}

void TDateiFormat::FontTemplateFromString(uint32_t, const QByteArray& text, int32_t& BasedOn, TSchrift& S)
{
    S.Undefine();
    TFontVorl vorl;
    S.FromString(text, this, &vorl, false);
    // vorl serves just to carry the parent out of FromString; the rest of it is dropped.
    BasedOn = vorl.BasedOn;
}

void TDateiFormat::MargTemplateFromString(uint32_t, const QByteArray& text, int32_t& BasedOn, TMargin& M)
{
    M.Undefine();
    TMargVorl vorl;
    M.FromString(text, &vorl, this);
    BasedOn = vorl.BasedOn;
}
