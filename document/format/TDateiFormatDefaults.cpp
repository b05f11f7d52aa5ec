#include "document/format/TDateiFormat.h"

#include "core/format/FormatFields.h"
#include "core/markup/MarkupEscapes.h"
#include "core/text/WordChars.h"

// What the format takes from its defaults and from older versions.

namespace {

constexpr int32_t OldCodesValue = 3;
constexpr int32_t DashesAndQuotesValue = 2;

}  // namespace

void TDateiFormat::ReadIni(bool)
{
}

void TDateiFormat::UpgradeFormat()
{
}

QByteArray TDateiFormat::DefaultParagraphFormat()
{
    return QByteArray();
}

// Older versions stored one set of punctuation characters among the first
// 256 code points; the two sets of today are derived from it.
void TDateiFormat::LegacyPunctuation(const QByteArray& value)
{
    const QString given = QString::fromUtf8(MarkupCodesToPlainA(value, false));
    InterpunktPlus.clear();
    InterpunktMinus.clear();
    for (char16_t c = 32; c <= 255; ++c) {
        const bool occurs = given.contains(QChar(c));
        if (IsReferenceableChar(c) && occurs)
            InterpunktPlus += QChar(c);
        else if (!IsReferenceableChar(c) && !occurs)
            InterpunktMinus += QChar(c);
    }
}

void TDateiFormat::PunctuationNoUnicode(int32_t value)
{
    if (value == DashesAndQuotesValue)
        InterpunktMinus += QString::fromUtf16(
            u"\u2013\u2014\u2018\u2019\u201C\u201D\u201E\u2020\u2021\u2022\u2026\u2030\u2039\u203A");
    else if (value == OldCodesValue)
        UseOldCodes = true;
}

int32_t TDateiFormat::BiblioCount() const
{
    int32_t n = 0;
    for (const QByteArray& item : UnescapeFormatStr(FBiblio).split('|'))
        if (!item.isEmpty())
            ++n;
    return n;
}
