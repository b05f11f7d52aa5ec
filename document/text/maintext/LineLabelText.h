#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Routines over line labels (8-bit UTF-8 texts such as "12,3") that the
// reference texts and the page layout share: where a component of a label
// starts, how much two labels have in common, and the shortened end of a
// line range.
namespace LineLabelText {

// True when a character stands at i and the character before it separates
// label components; beistrich is the format's chapter separator.
bool HasZeilenNrTrennerBefore(const QByteArray& ZN, int32_t i, const QString& beistrich);

// The length of the common beginning of A and B after which B may be
// shortened when the range A-B is written; with AllesAusgeben the last
// component of B is always left to be written.
int32_t BisWoGleich(const QByteArray& A, const QByteArray& B, bool AllesAusgeben, const QString& beistrich);

// The second number of a line range shortened by the leading characters it
// shares with the first while more than the minimum digits remain
// (minDigits 0: unchanged; -1 and -2 are the special forms of the format).
void ApplyMinDigits(const QByteArray& PZNr1, QByteArray& PZNr2, int32_t minDigits,
                    const QByteArray& ZeilenNr2j = QByteArray());

// Where the line number of a page label ("12,3") starts: a page label
// gives the length of its page number, and the separator after it belongs
// to neither part.
int32_t PageLabelLineAt(const QByteArray& ZN, int32_t posNummer, const QString& beistrich);

}  // namespace LineLabelText
