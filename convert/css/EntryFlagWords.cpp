/*
 * Converts the flag bits of entries and references to words and back. Both directions walk the
 * same two tables, first the one KindWords picks and then CommonWords, so a word added to a table
 * is both written and read. Bit 1 is "visible" in an entry but "index" in a reference, so both
 * calls need the same reference argument.
 */
#include "convert/css/EntryFlagWords.h"

#include <span>

namespace {

struct TFlagWord {
    uint16_t bit;
    const char* word;
};

constexpr TFlagWord ReferenceWords[] = {
    {1, "index"}, {2, "forceShow"}, {4, "noChapter"}, {16, "page"}, {32, "lines"},
};
constexpr TFlagWord EntryWords[] = {
    {1, "visible"}, {2, "showAll"}, {4, "bracket"}, {32, "hideIndexed"},
};
constexpr TFlagWord CommonWords[] = {
    {64, "manualFormat"}, {256, "smartCompos"}, {512, "formatted"}, {1024, "dontPrint"},
};
constexpr uint16_t ReadBase = 128;

std::span<const TFlagWord> KindWords(bool reference)
{
    if (reference)
        return ReferenceWords;
    return EntryWords;
}

}  // namespace

QByteArray EntryFlagsToXml(uint16_t flags, bool reference)
{
    QByteArray words;
    for (const auto list : {KindWords(reference), std::span<const TFlagWord>(CommonWords)})
        for (const TFlagWord& w : list)
            if ((flags & w.bit) != 0)
                words += QByteArray(w.word) + ' ';
    words = words.trimmed();
    if (words.isEmpty())
        return reference ? "chapter" : "hidden";
    return words;
}

uint16_t XmlToEntryFlags(const QString& value, bool reference)
{
    // The fallbacks "hidden" and "chapter" contain no table word, so they read back as 128 alone.
    uint16_t flags = ReadBase;
    for (const auto list : {KindWords(reference), std::span<const TFlagWord>(CommonWords)})
        for (const TFlagWord& w : list)
            if (value.contains(QLatin1String(w.word)))
                flags |= w.bit;
    return flags;
}
