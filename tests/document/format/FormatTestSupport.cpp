/*
 * Gives tests a bare document owner around a TDateiFormat, and takes the text of a Format part
 * apart at its backslashes so that single items can be compared.
 */
#include "FormatTestSupport.h"

#include "document/text/maintext/TTxtFile.h"

// Format is declared last, so the values behind the owner's getters exist before TDateiFormat
// receives this.
TFormatOwner::TFormatOwner(bool withFiles, const QString& path)
    : Path(path), Format(std::make_unique<TDateiFormat>(this, withFiles))
{
}

TDCFile* TFormatOwner::TxtFile()
{
    return Format->TxtFile.get();
}

std::vector<QByteArray> FormatItems(const QByteArray& text)
{
    std::vector<QByteArray> items;
    for (const QByteArray& item : text.split('\\'))
        if (!item.isEmpty())
            items.push_back(item);
    return items;
}

std::vector<QByteArray> FormatKeys(const QByteArray& text)
{
    std::vector<QByteArray> keys;
    for (const QByteArray& item : FormatItems(text))
        keys.push_back(item.left(item.indexOf('=')));
    return keys;
}

QByteArray FormatValue(const QByteArray& text, const QByteArray& key)
{
    // Including the "=" keeps a key from matching a longer key that begins with it.
    for (const QByteArray& item : FormatItems(text))
        if (item.startsWith(key + '='))
            return item.mid(key.size() + 1);
    return QByteArray();
}

QByteArray OneItemPerLine(const QByteArray& text)
{
    QByteArray lines;
    for (const QByteArray& item : FormatItems(text))
        lines += item + '\n';
    return lines;
}
