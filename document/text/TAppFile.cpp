/*
 * Builds critical apparatus parts and moves two of their flags between fields and settings text.
 * The factories number a part before initialising it. Reading takes the keys AA and M here and
 * hands any other item to TAppNotFile, which reads it or has it kept verbatim.
 */
#include "document/text/TAppFile.h"
#include "document/text/PartSettings.h"
#include "document/text/TFrmRoadmap.h"

#include "core/GeneralProcs.h"
#include "core/numbers/NumberParsing.h"

namespace {

uint8_t Byte(QByteArrayView value)
{
    const QByteArray text = value.toByteArray();  // NUL-terminated
    return uint8_t(PAnsiCharToInt(text.constData()));
}

}  // namespace

std::unique_ptr<TAppFile> TAppFile::CreatePhysical(TDateiBasic* ADatei, const QString& AName, bool AReadOnly,
                                                   int32_t ANr)
{
    std::unique_ptr<TAppFile> part(new TAppFile(TPhysicalStore{}, AName, AReadOnly));
    // Set before InitPhysical because IDStr, DCFileIndex and StandardTemplateID derive from Nr: 3
    // gives A3, 4 and -2051.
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

bool TAppFile::ReadOwnSetting(uint32_t Vers, QByteArrayView P)
{
    if (SettingKeyAt(P, 0) == 'A' && SettingKeyAt(P, 1) == 'A') {
        SetCriticus(Byte(P.sliced(2)));
        return true;
    }
    // MV is excluded so that it falls through to the base, which refuses it, and the item is kept
    // as read.
    if (SettingKeyAt(P, 0) == 'M' && SettingKeyAt(P, 1) != 'V') {
        SetMssListe(Byte(P.sliced(1)));
        return true;
    }
    return TAppNotFile::ReadOwnSetting(Vers, P);
}

QByteArray TAppFile::OwnSettingsToString()
{
    return ParamByte("AA", GetCriticus()) + ParamByte("M", GetMssListe());
}

void TAppFile::CopyOwnSettings(const TAppNotFile& AF)
{
    // The cast relies on ModifySettings calling this only when both parts have the same IDChar.
    const auto& other = static_cast<const TAppFile&>(AF);
    SetCriticus(other.GetCriticus());
    SetMssListe(other.GetMssListe());
}

TAppFile::~TAppFile()
{
    Roadmap.Wnd.reset();
}
