#include "core/formatpart/TFormatPageNr.h"

#include "core/format/FontText.h"
#include "core/format/FormatAlgebra.h"
#include "core/format/FormatFields.h"
#include "core/formatpart/OptionStrings.h"

namespace {

constexpr uint32_t OldUnderlineVersion = 80099;  // up to it 0 meant no underline
constexpr uint32_t OldFlagsMask = 0x5100;        // attribute bits those versions did not mean

// Only a character that a reader gets back as the same character: a NUL
// would end the text there and lose the font, a bar or backslash would
// split it.
bool IsWritableAlign(char c)
{
    return c > ' ' && c != '|' && c != '\\';
}

}  // namespace

QByteArray TFormatPageNr::ToString(TDateiFormatBasic* format) const
{
    QByteArray text = "X" + QByteArray::number(X) + "|Y" + QByteArray::number(Y) + "|O" +
                      QByteArray::number(Offset) + "|A";
    if (IsWritableAlign(Align))
        text += Align;
    return text + "|F" + EscapeFormatStr(Schrift.ToAnsiString(format, nullptr, 0), true);
}

void TFormatPageNr::FromString(uint32_t version, QByteArrayView text, TDateiFormatBasic* format)
{
    using namespace OptionStrings;
    using OptionStrings::ReadInt;  // over FormatEntries::ReadInt where a batch brings that in
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
        text = text.first(nul);
    for (const QByteArrayView field : Fields(text)) {
        if (field.isEmpty())
            continue;
        const QByteArrayView value = field.sliced(1);
        switch (field[0]) {
        case 'A': case 'a': Align = value.isEmpty() ? '\0' : value[0]; break;
        case 'O': case 'o': Offset = ReadInt(value); break;
        case 'X': case 'x': X = ReadInt(value); break;
        case 'Y': case 'y': Y = ReadInt(value); break;
        case 'F': case 'f': {
            const qsizetype at = value.data() - text.data();
            Str2Schrift(version, text.sliced(at), format, Schrift);
            if (version <= OldUnderlineVersion) {
                if (Schrift.Underline == 0)
                    Schrift.Underline = -1;
                Schrift.Flags &= ~OldFlagsMask;
            }
            return;
        }
        default: break;
        }
    }
}

void TFormatPageNr::TransferChanges(const TFormatPageNr& old, const TFormatPageNr& neu)
{
    FormatAlgebra::TakeChange(X, old.X, neu.X);
    FormatAlgebra::TakeChange(Y, old.Y, neu.Y);
    FormatAlgebra::TakeChange(Offset, old.Offset, neu.Offset);
    Schrift.TransferChanges(old.Schrift, neu.Schrift, old.Schrift);
    FormatAlgebra::TakeChange(Align, old.Align, neu.Align);
}
