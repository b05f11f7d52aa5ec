#include "document/text/TTxtFile.h"

#include "core/text/PlainText.h"
#include "document/text/TDocumentEvents.h"

namespace {

// Lemma text: word characters and punctuation codes, sigla dropped.
constexpr int32_t EntryTextFlags = mpWordCharsOnly | mpDropSigla | mpKeepPunctCodes;

}  // namespace

// The word's end is its delimiter, which is not part of its text.
QByteArray TTxtFile::GetWort(int32_t i)
{
    int32_t WP1 = 0, WP2 = 0;
    Wort2Pos(i, WP1, WP2);
    return GetPlainString(WP1, WP2 - 1, 0);
}

QByteArray TTxtFile::GetFormattedWort(int32_t i)
{
    int32_t WP1 = 0, WP2 = 0;
    Wort2Pos(i, WP1, WP2);
    return WP2 - 1 < WP1 ? QByteArray() : GetFormatAnsiString(WP1, WP2 - 1);
}

QString TTxtFile::GetEntryText(int32_t W1, int32_t W2, int32_t Flags)
{
    if (W1 < 0 || W2 < W1)
        return QString();
    int32_t WP1 = 0, WP2 = 0;
    Wort2Pos(W1, W2, WP1, WP2);
    const TDocumentEvents& events = Events();
    return GetPlainWideString(WP1, WP2, Flags < 0 ? EntryTextFlags : Flags, events.InterpunktPlus(),
                              events.InterpunktMinus());
}
