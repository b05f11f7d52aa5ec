/*
 * Writes the keywords as bar-separated items, each a letter followed by its text, and reads them
 * back in whatever order they stand. An item that is absent leaves its field as it was, so the
 * caller decides the starting values. TransferChanges merges an edit field by field, including
 * Preceding, which the text form leaves out.
 */
#include "document/TFormatAppComm.h"

#include "core/Cp1252Text.h"
#include "core/FormatFields.h"
#include "core/MarkupConversion.h"

namespace {

template <class T>
void TakeChange(T& field, const T& old, const T& neu)
{
    // A field that no longer holds the old value was set separately and stays: with old "om." and
    // new "omit", "om." becomes "omit" but "deest" is kept.
    if (field == old && neu != old)
        field = neu;
}

}  // namespace

QString TFormatAppComm::Separator() const
{
    return FSeparator.trimmed().isEmpty() ? QStringLiteral("; ") : FSeparator;
}

QByteArray TFormatAppComm::SeparatorQRX() const
{
    return StrToMarkup(Separator(), false);
}

QByteArray TFormatAppComm::ToString() const
{
    // The separator goes out through Separator(), so a blank one is stored as "; ".
    return "O" + StrField(om) + "|A" + StrField(add) + "|P" + StrField(praem) + "|T" + StrField(tr) + "|I" +
           StrField(iter) + "|S" + StrField(Separator()) + "|F" + StrField(FontVorl);
}

void TFormatAppComm::FromString(uint32_t Version, QByteArrayView text)
{
    qsizetype at = 0;
    while (at < text.size()) {
        const QByteArrayView item = text.sliced(at);
        QString* field = nullptr;
        // Clearing bit 0x20 makes 'o' match 'O', so letters of either case are accepted.
        switch (item[0] & ~0x20) {
        case 'O': field = &om; break;
        case 'A': field = &add; break;
        case 'P': field = &praem; break;
        case 'I': field = &iter; break;
        case 'T': field = &tr; break;
        case 'S': field = &FSeparator; break;
        case 'F': field = &FontVorl; break;
        default: break;
        }
        if (field != nullptr)
            *field = UpgradeLegacyText(int32_t(Version), ReadStrField(item.sliced(1)));
        const qsizetype bar = text.indexOf('|', at);
        if (bar < 0)
            break;
        at = bar + 1;
    }
}

void TFormatAppComm::TransferChanges(const TFormatAppComm& Old, const TFormatAppComm& New)
{
    TakeChange(om, Old.om, New.om);
    TakeChange(add, Old.add, New.add);
    TakeChange(praem, Old.praem, New.praem);
    TakeChange(iter, Old.iter, New.iter);
    TakeChange(tr, Old.tr, New.tr);
    TakeChange(FSeparator, Old.FSeparator, New.FSeparator);
    TakeChange(Preceding, Old.Preceding, New.Preceding);
    TakeChange(FontVorl, Old.FontVorl, New.FontVorl);
}
