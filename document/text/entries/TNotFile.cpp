/*
 * Creates notes parts on a physical or virtual store and looks after their own setting, Purpose.
 * It is read and written under the key AX, copied between parts and carried over by a forced
 * settings transfer; it also decides which window class the part gets.
 */
#include "document/text/entries/TNotFile.h"
#include "document/text/part/PartSettings.h"

#include "core/GeneralProcs.h"
#include "core/format/FormatAlgebra.h"
#include "core/numbers/NumberParsing.h"

std::unique_ptr<TNotFile> TNotFile::CreatePhysical(TDateiBasic* ADatei, const QString& AName, bool AReadOnly,
                                                   int32_t ANr)
{
    std::unique_ptr<TNotFile> part(new TNotFile(TPhysicalStore{}, AName, AReadOnly));
    part->Nr = ANr;
    part->InitPhysical(ADatei);
    return part;
}

std::unique_ptr<TNotFile> TNotFile::CreateVirtual(TDateiBasic* ADatei, int32_t ANr)
{
    std::unique_ptr<TNotFile> part(new TNotFile(TVirtualStore{}));
    part->Nr = ANr;
    part->InitVirtual(ADatei, nullptr);
    return part;
}

TWindowClass TNotFile::WindowClass() const
{
    return Purpose == 1 ? TWindowClass::NotWndXML : TWindowClass::NotWnd;
}

bool TNotFile::ReadOwnSetting(uint32_t Vers, QByteArrayView P)
{
    if (SettingKeyAt(P, 0) == 'A' && SettingKeyAt(P, 1) == 'X') {
        const QByteArray text = P.sliced(2).toByteArray();  // NUL-terminated
        Purpose = uint8_t(PAnsiCharToInt(text.constData()));
        return true;
    }
    // Any other key is left to the base class.
    return TAppNotFile::ReadOwnSetting(Vers, P);
}

QByteArray TNotFile::OwnSettingsToString()
{
    return ParamByte("AX", Purpose);
}

void TNotFile::CopyOwnSettings(const TAppNotFile& AF)
{
    // The cast is unchecked, so AF must be a notes part.
    Purpose = static_cast<const TNotFile&>(AF).Purpose;
}

void TNotFile::TransferSettingsChanges(TDCFile& OAF, TDCFile& NAF, bool ForceAll)
{
    TAppNotFile::TransferSettingsChanges(OAF, NAF, ForceAll);
    auto* o = dynamic_cast<TNotFile*>(&OAF);
    auto* n = dynamic_cast<TNotFile*>(&NAF);
    // The base class's transfer runs in either case; Purpose follows only when forced and when
    // both parts are notes parts.
    if (ForceAll && o != nullptr && n != nullptr)
        FormatAlgebra::TakeChange(Purpose, o->Purpose, n->Purpose);
}
