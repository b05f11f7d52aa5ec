#include "core/sections/TFootnote.h"

#include "core/format/FormatEntries.h"
#include "core/markup/MarkupConversion.h"
#include "core/tables/UniqueIds.h"

#include <algorithm>

using namespace FormatEntries;

namespace {

// The mark characters in marked-up form fill at most a 38-byte buffer with
// its terminator; bars are escaped, as the text is one "|"-separated entry.
constexpr int32_t ChBufferSize = 38;

QByteArray ChToMarkup(const QString& text)
{
    char buf[ChBufferSize];
    return QByteArray(buf, StrToMarkupBuf(text, buf, ChBufferSize, true));
}

}  // namespace

void TFootnote::Undefine()
{
    std::fill(std::begin(Ch), std::end(Ch), u'\0');
    ActNr = 0;
    IsRef = 0;
    Ref = 0;
    Nr = 0;
    NrTyp = 1;
}

QString TFootnote::ChText() const
{
    const auto end = std::find(std::begin(Ch), std::end(Ch), u'\0');
    return QString(reinterpret_cast<const QChar*>(Ch), end - std::begin(Ch));
}

void TFootnote::SetCh(const QString& text)
{
    std::fill(std::begin(Ch), std::end(Ch), u'\0');
    const qsizetype length = std::min<qsizetype>(text.size(), ChLength);
    for (qsizetype i = 0; i < length; ++i)
        Ch[i] = text[i].unicode();
}

void TFootnote::ToString(QByteArray& pc) const
{
    pc += "|I" + QByteArray::number(ActNr);
    pc += "|Z" + QByteArray::number(NrTyp);
    if (Ch[0] > u' ')
        pc += "|C" + ChToMarkup(ChText());
}

void TFootnote::FromString(QByteArrayView pc)
{
    for (TEntryWalker walker(pc); !walker.AtEnd(); walker.NextEntry()) {
        const char key = UpperKey(walker.Key());
        const QByteArrayView value = UpToBar(walker.At().sliced(1));
        const std::optional<int32_t> number = ReadInt(value);
        switch (key) {
        case 'A':
        case 'N':
            Typ = key;
            if (number)
                Nr = int8_t(*number);
            break;
        // The value ends at its first raw bar: bars of the text itself are
        // escaped, so one typed as a mark character survives the round trip.
        case 'C': SetCh(MarkupToStr(value.toByteArray(), true)); break;
        case 'D': Ref = PLettersToId(value); break;
        case 'I':
            if (number)
                ActNr = *number;
            break;
        case 'R':
            IsRef = !value.isEmpty() && value[0] >= '0' && value[0] <= '9' ? uint8_t(*number) : 1;
            break;
        case 'Z':
            if (number)
                NrTyp = int8_t(*number);
            break;
        default: break;
        }
    }
}
