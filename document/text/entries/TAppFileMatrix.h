#pragma once

#include "core/witnesses/TBlockMs.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// A discrete-character matrix of witnesses in the PHYLIP text form, built
// entry by entry: one row per chosen witness (in the order given), one
// character per apparatus entry, the state being the reading the witness
// carries. Characters carry a weight, repeated into the rows (Include) or
// written to a weights line of their own (Separate).
//
// Rows are 8-bit text: the name field is exactly NameBytes bytes of UTF-8,
// states are ASCII. Lines end in CR LF; the weights line has no line end.
class TAppFileMatrix {
public:
    static constexpr int32_t NameBytes = 10;
    static constexpr int32_t GroupSize = 10;      // state characters between two spaces
    static constexpr int32_t NoWeight = 36;       // automatic weights start above every pair weight
    static constexpr char Unknown = '?';

    enum class TWeights { Ignore = 0, Include = 1, Separate = 2 };

    // One reading of an entry as the matrix sees it: the chosen witnesses
    // that carry it, and whether it is uncertain ("?" or "†").
    struct TReading {
        std::vector<TBlockMs> Mss;
        bool Uncertain = false;
    };
    using TReadings = std::vector<TReading>;

    TAppFileMatrix(std::vector<TBlockMs> witnesses, std::vector<QByteArray> labels, TWeights weights);

    // The readings with at least one witness that are not uncertain.
    static int32_t StateCount(const TReadings& readings);
    // The state character of witness ms: "?" when no reading names it or
    // one that names it is uncertain, else the state of the last reading
    // naming it. States count the readings with witnesses, uncertain ones
    // included, in reading order.
    static char StateChar(const TReadings& readings, const TBlockMs& ms);
    // 0..9 as digits, 10 and above from "K" on (10 + 65).
    static char StateLetter(int32_t index);
    // 0..9 as digits, 10..35 as "A".."Z", above 35 "Z".
    static char WeightChar(int32_t weight);
    // The weight of two reading texts: min(10, (d + 10 d div b) div 2), d
    // their edit distance, b the mean of their lengths limited to 1..10.
    static int32_t PairWeight(const QString& a, const QString& b);
    // The smallest pair weight over all pairs, NoWeight for fewer than two.
    static int32_t AutoWeight(const std::vector<QString>& texts);
    // A label as a name field: cut to at most NameBytes bytes on a UTF-8
    // character boundary, the characters PHYLIP names must not hold
    // ("()[]:;,") written "_", padded with spaces.
    static QByteArray NameField(const QByteArray& label);
    // The name fields of the rows in order, each name (without its padding)
    // told apart from every other: readers refuse a matrix with two rows of
    // one name. A name met again ends in "_2", "_3" ... within the field,
    // taking none that another row holds.
    static std::vector<QByteArray> NameFields(const std::vector<QByteArray>& labels);

    // Adds one character of weight (above 0) with the states of the rows.
    void AddCharacter(const TReadings& readings, int32_t weight);

    int32_t CharacterCount() const { return FCharacters; }
    int32_t RowCount() const { return int32_t(FRows.size()); }
    QByteArray MatrixText() const;
    QByteArray WeightsText() const { return FWeightLine; }

private:
    static QByteArray Grouped(const QByteArray& states);

    std::vector<TBlockMs> FWitnesses;
    std::vector<QByteArray> FLabels;
    std::vector<QByteArray> FRows;  // the state characters of each witness
    QByteArray FWeightLine;
    TWeights FWeights;
    int32_t FCharacters = 0;
};
