#pragma once

#include <QString>
#include <cstdint>

// The values a custom reference shows: the first and the last reference's
// chapter text, page number text, chapter line and page line (-1: none).
struct TIndexReferenceValues {
    QString C1, C2, P1, P2;
    int32_t CL1 = -1, CL2 = -1, PL1 = -1, PL2 = -1;
};

// How references are spelled: line numbers in a numbering style, range
// ends shortened against their starts, the reference rule of custom
// references and the placeholders of a custom reference. Texts come from
// the first document of the group: the "following" mark (Sequens), the
// range mark (BisZeichen) and the chapter-line separator
// (KapitelBeistrich); MinDigits is its minimum-digits setting.
class TIndexReferenceFormat {
public:
    QString Sequens, BisZeichen, KapitelBeistrich;
    int32_t MinDigits = 0;

    // n in style Style; a style below 0 writes plain digits.
    static QString Number(int32_t n, int32_t Style);
    // Second shortened against First by the minimum digits.
    QString Abbreviated(const QString& First, const QString& Second) const;
    // The characters of Second that First already says (a whole last
    // component is always left).
    int32_t CommonPrefix(const QString& First, const QString& Second) const;
    // F with line a to S with line c, lines in style b (-1 none).
    QString Range(QString F, int32_t a, const QString& S, int32_t c, int32_t b) const;
    // Pattern with its "[name]" placeholders replaced; placeholders that
    // give nothing and unclosed brackets stay as typed.
    QString Custom(const QString& Pattern, const TIndexReferenceValues& V, int32_t U) const;

private:
    QString Placeholder(const QString& Name, const TIndexReferenceValues& V, int32_t U) const;
};
