/*
 * Builds made-up editions in memory for the layout tests. The constructor writes the main text
 * with numbered words and hangs apparatus entries and notes on those word numbers; Parts gathers
 * the results under their part names, and Open wraps them into one container and has a document
 * made from its bytes. The random numbers come from a seeded generator whose draws are used in a
 * fixed order, so equal arguments give equal bytes. A second apparatus must be added before Parts
 * or Open is called.
 */
#include "MakeupEdition.h"

#include "document/TDatei.h"
#include "document/text/part/TDCFile.h"

#include <random>

namespace {

constexpr int32_t WordsPerParagraph = 40;

QByteArray Word(int32_t n)
{
    return "w" + QByteArray::number(n);
}

QByteArray Reading(std::mt19937& rng)
{
    static const char* const witnesses[] = {"A", "B", "C", "A B", "B C", "A C"};
    // Drawn one after the other, the witness first: the operands of + have no
    // order of their own, and the golden pages were made with this one.
    const char* witness = witnesses[rng() % 6];
    return "lectio" + QByteArray::number(int32_t(rng() % 90) + 10) + " " + witness;
}

// The text container of a document file.
QByteArray Container(const QList<std::pair<QByteArray, QByteArray>>& Parts)
{
    QByteArray bytes("\xEF\xBB\xBFQRX_10.04\x01\x01");
    for (const auto& [name, content] : Parts)
        bytes += "{" + name + "\\" + content + "\\" + name + "}\r\n";
    return bytes + '\x01';
}

}  // namespace

QByteArray EntryOn(int32_t W1, int32_t W2, const QByteArray& Ref, const QByteArray& Text)
{
    QByteArray range = QByteArray::number(W1);
    if (W2 > W1)
        range += "-" + QByteArray::number(W2);
    return "{W" + TDCFile::FlagToStr(0x80) + range + "\\" + Ref + "\\W} " + Text + "\r\n";
}

TMakeupEdition::TMakeupEdition(uint32_t Seed, int32_t Paragraphs, int32_t Entries, int32_t NotesCount, int32_t LongWords)
{
    std::mt19937 rng(Seed);
    // Words of the paragraphs, the chapter tag before the first word of each
    // half, a section end after the last word of each half.
    std::vector<int32_t> lengths;
    // All lengths, 30 to 49 words each, are drawn before anything else, so the text depends only
    // on the seed and the paragraph count, however many entries follow.
    for (int32_t p = 0; p < Paragraphs; ++p)
        lengths.push_back(WordsPerParagraph - 10 + int32_t(rng() % 20));
    const int32_t half = Paragraphs / 2;
    int32_t w = 0;
    for (int32_t p = 0; p < Paragraphs; ++p) {
        if (p == 0 || p == half)
            Text += "{C\\" + QByteArray::number(p == 0 ? 1 : 2) + "\\C}";
        for (int32_t k = 0; k < lengths[size_t(p)]; ++k) {
            Text += Word(++w);
            if (k + 1 < lengths[size_t(p)])
                Text += ' ';
        }
        if (p == half - 1 || p == Paragraphs - 1)
            Text += "{S\\\\S}";
        Text += "\r\n";
    }
    Words = w;
    HeaderFooter = "Edition\r\n\r\n\r\n{S\\\\S}\r\nEdition\r\n\r\n\r\n{S\\\\S}\r\n";

    const int32_t step = std::max(Words / std::max(Entries, 1), 1);
    const int32_t longEntry = Entries / 2;
    for (int32_t e = 0; e < Entries; ++e) {
        // The shift stays below half a step, which keeps the entries in text order, and inside the
        // text as long as Entries does not exceed Words. With 120 words and 20 entries the step is
        // 6: entry 0 falls on word 1 to 3, entry 19 on 115 to 117.
        const int32_t W1 = 1 + e * step + int32_t(rng() % std::max(step / 2, 1));
        const int32_t W2 = e % 5 == 4 ? std::min(W1 + 3, Words) : W1;
        QByteArray text = Reading(rng);
        if (e == longEntry)
            for (int32_t k = 0; k < LongWords; ++k)
                text += " longa" + QByteArray::number(k);
        Apparatus += EntryOn(W1, W2, Word(W1), text);
    }
    EntryCount = Entries;
    const int32_t noteStep = std::max(Words / std::max(NotesCount, 1), 1);
    for (int32_t n = 0; n < NotesCount; ++n) {
        // Notes sit in the middle of equal stretches and draw nothing at random: 2 notes in 120
        // words stand on words 30 and 90.
        const int32_t W = noteStep / 2 + n * noteStep;
        Notes += EntryOn(W, W, Word(W), "nota " + QByteArray::number(n + 1) + " de verbo");
    }
}

void TMakeupEdition::AddSecondApparatus(uint32_t Seed)
{
    std::mt19937 rng(Seed);
    // A repeated call replaces the second apparatus instead of adding to it. Its entries start at
    // word 3 and lie 4 to 11 words apart.
    Apparatus2.clear();
    for (int32_t W = 3; W <= Words; W += 4 + int32_t(rng() % 8))
        Apparatus2 += EntryOn(W, W, Word(W), "alia " + Reading(rng));
}

QList<std::pair<QByteArray, QByteArray>> TMakeupEdition::Parts(const QByteArray& FormatExtra) const
{
    // A part left out of the print order is not printed: the second
    // apparatus is listed with the others.
    const QByteArray parts2 = Apparatus2.isEmpty() ? "\\nApparatus=1" : "\\nApparatus=2\\NotesOrder=N1A1A2";
    QList<std::pair<QByteArray, QByteArray>> parts{
        {"Fonts", "|1|Gentium|"},
        {"Format", "\\Version=100400\\nNotes=1" + parts2 + FormatExtra},
        {"Sigla", "N|I1|TA|l0|S0|H0|P100|M|N|I2|TB|l0|S0|H0|P100|M|N|I3|TC|l0|S0|H0|P100|M"},
        {"Text", Text},
        {"HeaderFooter", HeaderFooter},
        {"Notes1", Notes},
        {"Apparatus1", Apparatus},
    };
    // This test must match the one for parts2, so that the Format part counts and orders a second
    // apparatus exactly when its content is there.
    if (!Apparatus2.isEmpty())
        parts.append({"Apparatus2", Apparatus2});
    return parts;
}

TDatei* TMakeupEdition::Open(const QByteArray& FormatExtra) const
{
    const QByteArray bytes = Container(Parts(FormatExtra));
    return TDatei::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
}

TMakeupEdition TMakeupEdition::Dense(int32_t Size)
{
    // Size 2 gives 20 paragraphs, 80 entries and 26 notes, before the second apparatus.
    const int32_t paragraphs = Size * 10;
    const int32_t lines = paragraphs * 4;
    TMakeupEdition edition(2, paragraphs, lines, lines / 3);
    edition.AddSecondApparatus(3);
    return edition;
}
