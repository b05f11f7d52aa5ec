#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

class TDateiFormat;

// The readings of the "Edit Sigla" fields and the one fact about the text
// that decides whether a siglum may go.

// Runs of "-" and digits in the text; each run that is a whole integer is a
// realm ("3 -5" gives 3 and -5, "3-5" none).
std::vector<int32_t> ParseRealms(const QString& text);
// The realms as the field shows them: each number followed by a blank.
QString RealmsToText(const std::vector<int32_t>& realms);
// The siglum text with its hex escapes decoded and the characters that
// would break a siglum tag ("{", "}", "\", "^", "|") removed.
QString CleanSiglumText(const QString& text);
// The leading integer: an optional "-" and the digits up to the first other
// character, 0 without any; saturated at the Integer bounds.
int32_t LeadingInteger(const QString& text);

// Whether some part of the document holds a siglum tag ("{V" + ID + "\" or
// "|") with this numeric ID; tags without a numeric ID do not count.
bool SiglumUsedInText(TDateiFormat& format, uint32_t ID);
// The same over one part's marked-up text.
bool SiglumTagIn(QByteArrayView text, uint32_t ID);
