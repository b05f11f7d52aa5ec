/*
 * Serves both directions from one macro list: an array gives the name for an index, and a hash
 * built at first use gives the index for a name. A word's place in the list is its number, so
 * inserting or moving one renumbers those behind it.
 */
#include "convert/rtf/RtfControlWords.h"

#include <QHash>
#include <array>

namespace {

constexpr std::array RtfWordNames = {
#define QRX_RTF_WORD_NAME(w) QByteArrayView(#w),
    QRX_RTF_WORDS(QRX_RTF_WORD_NAME)
#undef QRX_RTF_WORD_NAME
};
// Stops the build when the list and the declared count differ.
static_assert(RtfWordNames.size() == RtfStandardWordCount);

constexpr std::array<QByteArrayView, RtfFontSuffixCount> RtfSuffixNames = {
    "ce", "greek", "cyr", "tur", "baltic", "(hebrew)", "(arabic)"};

// The enumerator of "template" carries a trailing underscore; the word not.
QByteArrayView RtfWordName(size_t i)
{
    const QByteArrayView name = RtfWordNames[i];
    return name.endsWith('_') ? name.chopped(1) : name;
}

const QHash<QByteArrayView, TRtfWord>& RtfWordLookup()
{
    // The keys are views into string literals, which outlive the table.
    static const QHash<QByteArrayView, TRtfWord> lookup = [] {
        QHash<QByteArrayView, TRtfWord> map;
        // Index 0 is rw_None, so "bullet" at position 0 becomes 1.
        for (size_t i = 0; i < RtfWordNames.size(); ++i)
            map.insert(RtfWordName(i), TRtfWord(i + 1));
        map.insert(QByteArrayView("qrxwflg"), rw_qrxwflg);
        map.insert(QByteArrayView("alang"), rw_alang);
        return map;
    }();
    return lookup;
}

}  // namespace

QByteArrayView RTFControlWord(int32_t index)
{
    if (index >= 1 && index <= RtfStandardWordCount)
        return RtfWordName(size_t(index - 1));
    // rw_alang gets an empty name here, although RtfWordIndex finds it.
    if (index == rw_qrxwflg)
        return "qrxwflg";
    return {};
}

TRtfWord RtfWordIndex(QByteArrayView name)
{
    return RtfWordLookup().value(name, rw_None);
}

QByteArrayView RtfFontSuffix(int32_t index)
{
    return index >= 0 && index < RtfFontSuffixCount ? RtfSuffixNames[size_t(index)] : QByteArrayView();
}
