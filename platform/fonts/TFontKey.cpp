/*
 * Copies, prints and hashes the keys by which layout code asks for a font.
 */
#include "platform/fonts/TFontKey.h"

#include <QHashFunctions>

TFontKey TFontKey::WithHeight(int32_t height) const
{
    TFontKey key = *this;
    key.Height = height;
    return key;
}

QString TFontKey::ToString() const
{
    QString text = QStringLiteral("%1 h%2 w%3").arg(FaceName).arg(Height).arg(Weight);
    if (Italic)
        text += QStringLiteral(" italic");
    if (Underline)
        text += QStringLiteral(" underline");
    if (StrikeOut)
        text += QStringLiteral(" strike");
    return text + QStringLiteral(" cs%1").arg(Charset);
}

size_t qHash(const TFontKey& key, size_t seed)
{
    // Equal keys still hash alike with the name folded; names that differ only in case share a
    // hash but stay unequal keys.
    return qHashMulti(seed, key.FaceName.toCaseFolded(), key.Height, key.Weight, key.Italic,
                      key.Underline, key.StrikeOut, key.Charset);
}
