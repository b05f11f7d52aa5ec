/*
 * Parses a sigla file into numbered sigla and writes such a list as one part of items joined by
 * "|". ReadVrnaSigla splits the bytes into lines, and ReadSiglumLine takes the name and the
 * witnesses from each. VrnaSiglaPart gives every siglum four items, the last of them built by
 * WitnessList.
 */
#include "convert/vrna/VrnaSigla.h"

#include "convert/vrna/VrnaCharSets.h"
#include "core/markup/MarkupConversion.h"

#include <QByteArrayList>

namespace vrna_sigla_detail {

constexpr int32_t MaxWitness = 50000;

// The bits follow the order of the letters in WitnessList, bit 0 for 'i' up to bit 6 for 'm'; a
// change to one needs the same change in the other. An unknown letter gives 0 and so adds nothing.
uint8_t AttributeBit(char c)
{
    switch (c) {
    case 'i': return 1;
    case 'v': return 2;
    case 'a': return 4;
    case 'p': return 8;
    case 'c': return 16;
    case 's': return 32;
    case 'm': return 64;
    default: return 0;
    }
}

bool ReadSiglumLine(const QByteArray& line, bool greekSigla, TVrnaSiglum& siglum)
{
    const int32_t size = int32_t(line.size());
    int32_t i = 0;
    while (i < size && !vrna::IsSiglumLetter(uint8_t(line[i]), greekSigla))
        ++i;
    if (i >= size)
        return false;
    siglum.Name = QByteArray(1, line[i++]);
    // Up to the first blank only the three marks are kept: "x*" after the letter A leaves the name
    // "A*".
    for (; i < size && line[i] != ' '; ++i) {
        const char c = line[i];
        if ((c == '\'' || c == '*' || c == '+') && siglum.Name.size() < 4)
            siglum.Name += c;
    }
    while (i < size) {
        while (i < size && !(line[i] >= '0' && line[i] <= '9'))
            ++i;
        if (i >= size)
            break;
        QByteArray number;
        // The hyphen is gathered with the digits so that "12-15" fails toInt and is dropped whole,
        // instead of being read as witness 12.
        for (; i < size && ((line[i] >= '0' && line[i] <= '9') || line[i] == '-'); ++i) {
            if (number.size() < 9)
                number += line[i];
        }
        uint8_t attributes = 0;
        for (; i < size && line[i] != ' '; ++i)
            attributes |= AttributeBit(line[i]);
        bool ok = false;
        const int32_t ms = number.toInt(&ok);
        if (!ok || ms < 1 || ms > MaxWitness)
            continue;
        // A witness without a known letter gets the bit of 'i': "12" is written back as "12i",
        // while "45vc" gets 2 + 16 = 18 and stays "45vc".
        siglum.Mss.push_back(TMs{uint32_t(ms), uint8_t(attributes == 0 ? 1 : attributes)});
    }
    return !siglum.Mss.empty();
}

QByteArray WitnessList(const std::vector<TMs>& mss)
{
    static constexpr char letters[] = "ivapcsm";
    QByteArray text;
    for (const TMs& ms : mss) {
        if (!text.isEmpty())
            text += ',';
        text += QByteArray::number(ms.Ms);
        for (int bit = 0; bit < 7; ++bit) {
            if (ms.Attr & (1u << bit))
                text += letters[bit];
        }
    }
    return text;
}

}  // namespace vrna_sigla_detail

std::vector<TVrnaSiglum> ReadVrnaSigla(const QByteArray& bytes, bool greekSigla)
{
    std::vector<TVrnaSiglum> sigla;
    const qsizetype eof = bytes.indexOf(char(26));
    const QByteArray content = eof < 0 ? bytes : bytes.left(eof);
    for (QByteArray line : content.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        TVrnaSiglum siglum;
        if (!vrna_sigla_detail::ReadSiglumLine(line, greekSigla, siglum))
            continue;
        siglum.Number = int32_t(sigla.size()) + 1;
        sigla.push_back(std::move(siglum));
    }
    return sigla;
}

QByteArray VrnaSiglaPart(const std::vector<TVrnaSiglum>& sigla, QByteArray (*nameToUtf8)(const QByteArray&))
{
    QByteArrayList items;
    for (const TVrnaSiglum& siglum : sigla) {
        items << "N" << "I" + QByteArray::number(siglum.Number)
              << "T" + StrToMarkup(QString::fromUtf8(nameToUtf8(siglum.Name)), true)
              << "M" + vrna_sigla_detail::WitnessList(siglum.Mss);
    }
    return items.join('|');
}
