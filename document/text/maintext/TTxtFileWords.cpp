#include "document/text/maintext/TTxtFile.h"

#include "core/text/PlainText.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/part/TDocumentEvents.h"

namespace {

// Lemma text: word characters and punctuation codes, sigla dropped.
constexpr int32_t EntryTextFlags = mpWordCharsOnly | mpDropSigla | mpKeepPunctCodes;

// The last byte of a word's own text. Wort2Pos ends a word at its
// delimiter, or at the LF of the CR LF that ends its paragraph: neither
// belongs to its text (a lemma or a word text with a trailing space or CR
// is never empty and never equals the word typed).
int32_t WordTextEnd(TTxtFile& f, int32_t WP2)
{
    return f.GetChar(WP2) == '\n' && f.GetChar(WP2 - 1) == '\r' ? WP2 - 2 : WP2 - 1;
}

}  // namespace

QByteArray TTxtFile::GetWort(int32_t i)
{
    int32_t WP1 = 0, WP2 = 0;
    Wort2Pos(i, WP1, WP2);
    const int32_t last = WordTextEnd(*this, WP2);
    return last < WP1 ? QByteArray() : GetPlainString(WP1, last, 0);
}

QByteArray TTxtFile::GetFormattedWort(int32_t i)
{
    int32_t WP1 = 0, WP2 = 0;
    Wort2Pos(i, WP1, WP2);
    const int32_t last = WordTextEnd(*this, WP2);
    return last < WP1 ? QByteArray() : GetFormatAnsiString(WP1, last);
}

QString TTxtFile::GetEntryText(int32_t W1, int32_t W2, int32_t Flags)
{
    if (W1 < 0 || W2 < W1)
        return QString();
    int32_t WP1 = 0, WP2 = 0;
    Wort2Pos(W1, W2, WP1, WP2);
    const int32_t last = WordTextEnd(*this, WP2);
    if (last < WP1)
        return QString();
    const TDocumentEvents& events = Events();
    return GetPlainWideString(WP1, last, Flags < 0 ? EntryTextFlags : Flags, events.InterpunktPlus(),
                              events.InterpunktMinus());
}

void TTxtFile::MarkedToQRXText(int32_t N, int32_t M, QByteArray* HData, int32_t Flags)
{
    if ((Flags & 3) != 0 && D != nullptr)
        D->UpdateWordChanges();
    TDCFile::MarkedToQRXText(N, M, HData, Flags);
}
