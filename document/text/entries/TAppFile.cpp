// The apparatus part's identity and settings.
#include "document/text/entries/TAppFile.h"
#include "document/text/part/PartSettings.h"
#include "document/text/entries/TFrmRoadmap.h"

#include "core/GeneralProcs.h"
#include "core/format/FormatAlgebra.h"
#include "core/formatpart/StringArgument.h"
#include "core/numbers/NumberParsing.h"

namespace {

int32_t Number(QByteArrayView value)
{
    const QByteArray text = value.toByteArray();  // NUL-terminated
    return PAnsiCharToInt(text.constData());
}

uint8_t Byte(QByteArrayView value)
{
    return uint8_t(Number(value));
}

}  // namespace

std::unique_ptr<TAppFile> TAppFile::CreatePhysical(TDateiBasic* ADatei, const QString& AName, bool AReadOnly,
                                                   int32_t ANr)
{
    std::unique_ptr<TAppFile> part(new TAppFile(TPhysicalStore{}, AName, AReadOnly));
    part->Nr = ANr;
    part->InitPhysical(ADatei);
    return part;
}

std::unique_ptr<TAppFile> TAppFile::CreateVirtual(TDateiBasic* ADatei, int32_t ANr)
{
    std::unique_ptr<TAppFile> part(new TAppFile(TVirtualStore{}));
    part->Nr = ANr;
    part->InitVirtual(ADatei, nullptr);
    return part;
}

// The map is a window on this part: it goes before anything it may read.
TAppFile::~TAppFile()
{
    Roadmap.Wnd.reset();
}

// Keys "A" + other and "AR" + other belong to the entry part; "M" + any
// letter but "V" is MssListe, as documents have always read it.
bool TAppFile::ReadOwnSetting(uint32_t Vers, QByteArrayView P)
{
    const char first = SettingKeyAt(P, 0);
    const char second = SettingKeyAt(P, 1);
    if (first == 'M') {
        if (second == 'V')
            SetMssListeVerbose(Byte(P.sliced(2)));
        else
            SetMssListe(Byte(P.sliced(1)));
        return true;
    }
    if (first != 'A')
        return TAppNotFile::ReadOwnSetting(Vers, P);
    switch (second) {
    case 'A': SetCriticus(Byte(P.sliced(2))); return true;
    case 'H': FHideAbsentMss = Byte(P.sliced(2)); return true;
    case '(': WitnessParentheses = GetStringArgument(Vers, P.sliced(2)); return true;
    case 'R':
        if (SettingKeyAt(P, 2) == 'F') {
            Roadmap.Fontsize = Number(P.sliced(3));
            return true;
        }
        if (SettingKeyAt(P, 2) == 'P') {
            ReadRoadmapPosition(P.sliced(3));
            return true;
        }
        return TAppNotFile::ReadOwnSetting(Vers, P);
    default: return TAppNotFile::ReadOwnSetting(Vers, P);
    }
}

// A position that does not parse is dropped: the map keeps its default
// place and the rest of the settings is read. The reader of the document
// reports it with the other skipped items.
void TAppFile::ReadRoadmapPosition(QByteArrayView value)
{
    try {
        Roadmap.Position = StrToRectA(value.toByteArray());
    } catch (const EConvertError&) {
        Roadmap.Position = NoRoadmapPosition;
        MalformedRoadmapPosition = true;
    }
}

QByteArray TAppFile::OwnSettingsToString()
{
    return ParamByte("AA", GetCriticus()) + ParamByte("M", GetMssListe());
}

// These keys come after the items kept as read, where documents written so
// far have them, so that such a document saves as it was read. The road
// map's place and size are written only when known.
QByteArray TAppFile::SettingsToString()
{
    QByteArray text = TAppNotFile::SettingsToString() + ParamByte("MV", GetMssListeVerbose()) +
                      ParamByte("AH", FHideAbsentMss) + MarkedUpParam("A(", WitnessParentheses);
    if (Roadmap.Position != NoRoadmapPosition)
        text += ParamRect("ARP", Roadmap.Position);
    if (Roadmap.Fontsize != NoRoadmapFontsize)
        text += ParamInt("ARF", Roadmap.Fontsize);
    return text;
}

void TAppFile::UndefineSettings()
{
    TAppNotFile::UndefineSettings();
    Roadmap.Position = NoRoadmapPosition;
    Roadmap.Fontsize = NoRoadmapFontsize;
    MalformedRoadmapPosition = false;
}

void TAppFile::CopyOwnSettings(const TAppNotFile& AF)
{
    const auto& other = static_cast<const TAppFile&>(AF);
    SetCriticus(other.GetCriticus());
    SetMssListe(other.GetMssListe());
    SetMssListeVerbose(other.GetMssListeVerbose());
    FHideAbsentMss = other.FHideAbsentMss;
    WitnessParentheses = other.WitnessParentheses;
}

// Every option that still equals the old one takes the new one.
void TAppFile::TransferSettingsChanges(TDCFile& OAF, TDCFile& NAF, bool ForceAll)
{
    TAppNotFile::TransferSettingsChanges(OAF, NAF, ForceAll);
    auto* o = dynamic_cast<TAppFile*>(&OAF);
    auto* n = dynamic_cast<TAppFile*>(&NAF);
    if (o == nullptr || n == nullptr)
        return;
    const auto take = [this, o, n](TAppNotFlagBit bit) {
        if (AppNotFlag(bit) == o->AppNotFlag(bit))
            SetAppNotFlag(bit, n->AppNotFlag(bit));
    };
    if (ForceAll) {  // Header goes with the entry part's settings
        take(afMssListe);
        take(afCriticus);
    }
    take(afMssListeVerbose);
    FormatAlgebra::TakeChange(FHideAbsentMss, o->FHideAbsentMss, n->FHideAbsentMss);
    FormatAlgebra::TakeChange(WitnessParentheses, o->WitnessParentheses, n->WitnessParentheses);
}
