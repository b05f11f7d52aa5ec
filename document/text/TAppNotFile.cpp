/*
 * Sorts each settings item of an entry part three ways: plain keys go to TDocumentDCFile, known
 * keys go into fields through the virtual ReadOwnSetting, and the rest is stored whole. Writing
 * joins the same three groups again. Copying from another part takes the shared fields always, but
 * the kind's own and the stored items only between parts of one kind.
 */
#include "document/text/TAppNotFile.h"
#include "document/text/PartSettings.h"

#include "core/text/Cp1252Text.h"
#include "core/GeneralProcs.h"
#include "core/markup/MarkupConversion.h"
#include "core/numbers/NumberParsing.h"
#include "resources/StringTable.h"

namespace {

// The loop stops at the terminator before comparing it, so a NUL character matches no list.
bool OneOf(char c, const char* letters)
{
    for (; *letters != '\0'; ++letters)
        if (c == *letters)
            return true;
    return false;
}

// The keys the plain part reads itself; anything else of an entry part is
// the entry part's own.
bool IsPlainPartKey(QByteArrayView P)
{
    const char second = SettingKeyAt(P, 1);
    switch (SettingKeyAt(P, 0)) {
    case 'N':
    case '2':
    case '_': return true;
    // SR needs a third letter to decide: SRP and SRL are plain, while SRX is left to the entry
    // part.
    case 'S': return OneOf(second, "STC") || (second == 'R' && OneOf(SettingKeyAt(P, 2), "PL"));
    case 'F': return OneOf(second, "IN");
    case 'L': return OneOf(second, "LRDW");
    case 'W': return OneOf(second, "LTRBOHPZM#");
    default: return false;
    }
}

int32_t Number(QByteArrayView value)
{
    const QByteArray text = value.toByteArray();  // NUL-terminated
    return PAnsiCharToInt(text.constData());
}

}  // namespace

QString TAppNotFile::IDStr() const
{
    const char letter = IDChar();
    return (letter == '\0' ? QString() : QString(QChar(letter))) + QString::number(Nr);
}

QString TAppNotFile::Caption() const
{
    // A titled part 3 of kind A reads "A3: " and the title; an untitled one gets a word from the
    // string table and the number.
    if (!Bezeichnung.isEmpty())
        return IDStr() + QStringLiteral(": ") + Bezeichnung;
    return LoadStr(IDChar() == 'A' ? 3 : 2) + QLatin1Char(' ') + QString::number(Nr);
}

QByteArray TAppNotFile::SettingsToString()
{
    QByteArray text = TDocumentDCFile::SettingsToString() + ParamText("C", Bezeichnung) +
                      ParamByte("AP", PrintAs) + ParamByte("(", SpaceVorKlammer) + OwnSettingsToString();
    // Kept items contain their key but no separator, so the bar is put in front of each here.
    for (const QByteArray& item : FKeptSettings)
        text += '|' + item;
    return text;
}

QByteArray TAppNotFile::OwnSettingsToString()
{
    return QByteArray();
}

void TAppNotFile::ParamToSettings(TDateiFormatBasic* Frm, uint32_t Vers, QByteArrayView P)
{
    if (P.isEmpty())
        return;
    if (IsPlainPartKey(P)) {
        TDocumentDCFile::ParamToSettings(Frm, Vers, P);
        return;
    }
    // Overrides try their own keys first and then call the base version; false from the whole
    // chain means no field holds the item, so it is stored with its key.
    if (!ReadOwnSetting(Vers, P))
        FKeptSettings.push_back(P.toByteArray());
}

bool TAppNotFile::ReadOwnSetting(uint32_t Vers, QByteArrayView P)
{
    const char first = SettingKeyAt(P, 0);
    if (first == 'C') {
        Bezeichnung = UpgradeLegacyText(int32_t(Vers), MarkupToStr(P.sliced(1).toByteArray(), true));
        return true;
    }
    if (first == '(') {
        SpaceVorKlammer = uint8_t(Number(P.sliced(1)));
        return true;
    }
    // The second letter must be checked because A also begins the apparatus key AA.
    if (first == 'A' && SettingKeyAt(P, 1) == 'P') {
        PrintAs = uint8_t(Number(P.sliced(2)));
        return true;
    }
    return false;
}

// A new reading replaces what the last one kept: settings are always read
// as a whole.
void TAppNotFile::UndefineSettings()
{
    TDocumentDCFile::UndefineSettings();
    FKeptSettings.clear();
}

void TAppNotFile::ModifySettings(TDCFile& AF)
{
    TDocumentDCFile::ModifySettings(AF);
    const auto* other = dynamic_cast<const TAppNotFile*>(&AF);
    if (other == nullptr)
        return;
    Bezeichnung = other->Bezeichnung;
    PrintAs = other->PrintAs;
    SpaceVorKlammer = other->SpaceVorKlammer;
    // Kept items have meaning only within their kind, so a part of another kind leaves this part's
    // list alone. Equal IDChar is also what makes the downcast in CopyOwnSettings valid.
    if (other->IDChar() == IDChar()) {
        FKeptSettings = other->FKeptSettings;
        CopyOwnSettings(*other);
    }
}
