/*
 * Turns apparatus entries into a witness matrix in PHYLIP text form. AddCharacter appends a state
 * to the row of each witness, found by StateChar from the readings that name it, so all rows stay
 * equally long and match the running character count. The weight passed in either repeats that
 * state, goes to a separate weight line or is ignored. MatrixText can be called once the entries
 * are in; it joins the count line, the name fields and the grouped rows. The static helpers derive
 * weights and names without touching the matrix.
 */
#include "document/text/entries/TAppFileMatrix.h"

#include "core/GeneralProcs.h"
#include "core/compare/Levenshtein.h"

#include <QByteArrayView>
#include <algorithm>
#include <set>

namespace {

constexpr QByteArrayView NameForbidden = "()[]:;,";
constexpr int32_t MaxPairWeight = 10;
// From a mean length of 10 on, 10 * d / mean is at least d, so long texts are weighed by their
// edit distance alone.
constexpr int32_t MaxMeanLength = 10;
// State letters stay within one byte: 65 + 190 is the last one.
constexpr int32_t MaxStateIndex = 190;

bool Names(const TAppFileMatrix::TReading& reading, const TBlockMs& ms)
{
    return std::any_of(reading.Mss.begin(), reading.Mss.end(),
                       [&](const TBlockMs& m) { return IsSameWitness(m, ms); });
}

}  // namespace

TAppFileMatrix::TAppFileMatrix(std::vector<TBlockMs> witnesses, std::vector<QByteArray> labels, TWeights weights)
    : FWitnesses(std::move(witnesses)), FLabels(std::move(labels)), FWeights(weights)
{
    // Labels, rows and witnesses share one index; a witness without a label gets an empty one, and
    // surplus labels are dropped.
    FLabels.resize(FWitnesses.size());
    FRows.resize(FWitnesses.size());
}

int32_t TAppFileMatrix::StateCount(const TReadings& readings)
{
    return int32_t(std::count_if(readings.begin(), readings.end(),
                                 [](const TReading& r) { return !r.Mss.empty() && !r.Uncertain; }));
}

char TAppFileMatrix::StateChar(const TReadings& readings, const TBlockMs& ms)
{
    int32_t index = -1;
    int32_t state = -1;
    for (const TReading& r : readings) {
        if (r.Mss.empty())
            continue;
        // Counted before the name test, so a reading has the same number for all witnesses; an
        // uncertain reading uses up a number too.
        ++index;
        if (!Names(r, ms))
            continue;
        // Uncertainty wins over a state found earlier and ends the search.
        if (r.Uncertain)
            return Unknown;
        state = index;
    }
    return state < 0 ? Unknown : StateLetter(state);
}

char TAppFileMatrix::StateLetter(int32_t index)
{
    index = std::clamp(index, 0, MaxStateIndex);
    return index < 10 ? char('0' + index) : char(uint8_t(65 + index));
}

char TAppFileMatrix::WeightChar(int32_t weight)
{
    if (weight <= 9)
        return char('0' + std::max(weight, 0));
    return weight <= 35 ? char('A' + weight - 10) : 'Z';
}

int32_t TAppFileMatrix::PairWeight(const QString& a, const QString& b)
{
    const int32_t d = LevenshteinDistance(a, b);
    // The lower bound of 1 avoids a division by zero for two empty texts. With d = 2 and mean 2
    // the weight is (2 + 10) / 2 = 6.
    const int32_t mean = std::clamp(int32_t((a.size() + b.size()) / 2), 1, MaxMeanLength);
    return std::min(MaxPairWeight, (d + 10 * d / mean) / 2);
}

int32_t TAppFileMatrix::AutoWeight(const std::vector<QString>& texts)
{
    // Equal texts bring this down to 0, which AddCharacter does not accept as a weight.
    int32_t weight = NoWeight;
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            weight = std::min(weight, PairWeight(texts[i], texts[j]));
    return weight;
}

QByteArray TAppFileMatrix::NameField(const QByteArray& label)
{
    QByteArray name = CutOnCharacter(label, NameBytes);
    for (char& c : name)
        if (NameForbidden.contains(c))
            c = '_';
    return name.leftJustified(NameBytes, ' ');
}

std::vector<QByteArray> TAppFileMatrix::NameFields(const std::vector<QByteArray>& labels)
{
    std::vector<QByteArray> names;
    for (const QByteArray& label : labels)
        names.push_back(NameField(label).trimmed());
    // Holds the names before any renaming: for "A", "A", "A_2" the second row skips "A_2" and
    // becomes "A_3".
    const std::set<QByteArray> own(names.begin(), names.end());
    std::set<QByteArray> taken;
    for (QByteArray& name : names) {
        for (int32_t n = 2; taken.contains(name); ++n) {
            const QByteArray suffix = '_' + QByteArray::number(n);
            // The name is shortened to make room for the suffix: a second "Parisinus1" becomes
            // "Parisinu_2", still ten bytes.
            const QByteArray candidate = CutOnCharacter(name, NameBytes - int32_t(suffix.size())).trimmed() + suffix;
            if (!taken.contains(candidate) && !own.contains(candidate))
                name = candidate;
        }
        taken.insert(name);
    }
    for (QByteArray& name : names)
        name = name.leftJustified(NameBytes, ' ');
    return names;
}

void TAppFileMatrix::AddCharacter(const TReadings& readings, int32_t weight)
{
    const int32_t repeat = FWeights == TWeights::Include ? weight : 1;
    for (size_t row = 0; row < FWitnesses.size(); ++row)
        FRows[row].append(repeat, StateChar(readings, FWitnesses[row]));
    FCharacters += repeat;
    if (FWeights == TWeights::Separate)
        FWeightLine += WeightChar(weight);
}

// A space between groups, none after the last: readers take the spaces as
// layout only, and a row ends where its states end.
QByteArray TAppFileMatrix::Grouped(const QByteArray& states)
{
    QByteArray text;
    text.reserve(states.size() + states.size() / GroupSize);
    for (qsizetype i = 0; i < states.size(); i += GroupSize) {
        if (i > 0)
            text += ' ';
        text += states.mid(i, GroupSize);
    }
    return text;
}

QByteArray TAppFileMatrix::MatrixText() const
{
    // The character count includes repeated columns but not the spaces between groups.
    QByteArray text = QByteArray::number(RowCount()).rightJustified(10, ' ') +
                      QByteArray::number(FCharacters).rightJustified(10, ' ') + "\r\n";
    const std::vector<QByteArray> names = NameFields(FLabels);
    for (size_t row = 0; row < FRows.size(); ++row)
        text += names[row] + Grouped(FRows[row]) + "\r\n";
    return text;
}
