#pragma once

#include "witnesses/collation/KeywordReading.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class TAppFile;
class TDateiFormat;

// The apparatus keyword a variant read by hand is recorded with.
enum class TManualKeyword : uint8_t { None, Om, Add, Praem, Trans, Iter };

// The format's word for the keyword; empty for None and for a keyword the
// format leaves blank.
QString ManualKeywordText(const TDateiFormat& format, TManualKeyword keyword);

// The reading of a variant: the keyword alone without typed text, the
// keyword placed by the format beside the typed text, or the typed text
// alone without a keyword.
TReadingText ManualReading(const TDateiFormat& format, TManualKeyword keyword, const QString& typed);

// Records the reading of the witness (its identification as marked-up text)
// on main-text words W1..W2 of the critical part: the entry is made with the
// part's default flag when missing; every reading that reads the same gets
// the witness, else the reading is added, after the format's separator when
// the entry had readings before.
void RecordManualVariant(TAppFile& target, const QByteArray& witness, int32_t W1, int32_t W2,
                         const TReadingText& reading);
