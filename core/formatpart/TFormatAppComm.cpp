/*
 * Stores the apparatus keywords as bar-separated fields, merges changes to them and helps to find
 * them in a reading's text. ReadingKeywords supplies the words to look for and StandsAlone judges
 * a single place where one was found. ToString writes Separator() and not the raw field, so a
 * blank separator comes back from the text as "; ".
 */
#include "core/formatpart/TFormatAppComm.h"

#include "core/text/Cp1252Text.h"
#include "core/format/FormatAlgebra.h"
#include "core/format/FormatFields.h"
#include "core/markup/MarkupConversion.h"
#include "core/formatpart/OptionStrings.h"

#include <algorithm>

namespace {

bool IsBlank(const QString& s)
{
    // An empty string counts as blank too, as do control characters; a no-break space does not.
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() <= ' '; });
}

}  // namespace

QString TFormatAppComm::Separator() const
{
    return IsBlank(FSeparator) ? QStringLiteral("; ") : FSeparator;
}

QByteArray TFormatAppComm::SeparatorQRX() const
{
    return StrToMarkup(Separator(), false);
}

QByteArray TFormatAppComm::ToString() const
{
    return "O" + StrField(om) + "|A" + StrField(add) + "|P" + StrField(praem) + "|T" + StrField(tr) + "|I" +
           StrField(iter) + "|S" + StrField(Separator()) + "|F" + StrField(FontVorl);
}

void TFormatAppComm::FromString(uint32_t version, QByteArrayView text)
{
    for (const QByteArrayView field : OptionStrings::Fields(text)) {
        if (field.isEmpty())
            continue;
        // The first byte alone selects the member, in either letter case. When a key occurs twice
        // the later field wins, and an unknown key leaves everything as it is.
        QString* target = nullptr;
        switch (field[0]) {
        case 'O': case 'o': target = &om; break;
        case 'A': case 'a': target = &add; break;
        case 'P': case 'p': target = &praem; break;
        case 'I': case 'i': target = &iter; break;
        case 'T': case 't': target = &tr; break;
        case 'S': case 's': target = &FSeparator; break;
        case 'F': case 'f': target = &FontVorl; break;
        default: continue;
        }
        *target = UpgradeLegacyText(int32_t(version), ReadStrField(field.sliced(1)));
    }
}

void TFormatAppComm::TransferChanges(const TFormatAppComm& old, const TFormatAppComm& neu)
{
    using FormatAlgebra::TakeChange;
    TakeChange(om, old.om, neu.om);
    TakeChange(add, old.add, neu.add);
    TakeChange(praem, old.praem, neu.praem);
    TakeChange(iter, old.iter, neu.iter);
    TakeChange(tr, old.tr, neu.tr);
    TakeChange(FSeparator, old.FSeparator, neu.FSeparator);
    // Takes part here and in the defaulted comparison, so two values with the same text form can
    // still be unequal.
    TakeChange(Preceding, old.Preceding, neu.Preceding);
    TakeChange(FontVorl, old.FontVorl, neu.FontVorl);
}

QByteArray TFormatAppComm::KeywordMarkup(const QString& keyword, int32_t fontVorlID)
{
    if (keyword.isEmpty())
        return {};
    const QByteArray text = StrToMarkup(keyword, false);
    if (fontVorlID <= 0)
        return text;
    // The template is opened before the text and closed after it: template 3 around the markup
    // "om." gives "{FP3\om.\F}".
    return "{FP" + QByteArray::number(fontVorlID) + "\\" + text + "\\F}";
}

const QString TFormatAppComm::Above = QStringLiteral("sl.");
const QString TFormatAppComm::Margin = QStringLiteral("mg.");
const QString TFormatAppComm::BeforeCorrection = QStringLiteral("ac.");
const QString TFormatAppComm::AfterCorrection = QStringLiteral("pc.");

QStringList TFormatAppComm::ReadingKeywords() const
{
    QStringList words;
    // Words are handed out trimmed, so a keyword kept as "om. " is looked for as "om.". Repeated
    // words are not removed.
    for (const QString& k : {om, add, praem, iter, tr, Above, Margin, BeforeCorrection, AfterCorrection})
        if (!k.trimmed().isEmpty())
            words << k.trimmed();
    return words;
}

bool TFormatAppComm::StandsAlone(const QString& text, qsizetype at, const QString& keyword)
{
    // A side is tested only where the keyword itself ends in a letter or digit there. In "lac."
    // the "a" of "ac." follows the letter "l", so it fails; the closing full stop lets anything
    // follow. Only letters count as neighbours, so "2ac." passes. The keyword must not be empty,
    // as its first and last characters are read.
    const bool before = at == 0 || !keyword.front().isLetterOrNumber() || !text[at - 1].isLetter();
    const qsizetype after = at + keyword.size();
    return before && (after >= text.size() || !keyword.back().isLetterOrNumber() || !text[after].isLetter());
}
