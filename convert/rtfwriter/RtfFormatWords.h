#pragma once

#include <cstdint>

class TDateiFormatBasic;
class TRtfOutput;
struct TAbsatz;
struct TAbschnitt;
struct TSchrift;

// The RTF words of the program's formats. Each writes what is set in its
// format and differs from the reference (none: everything set).
namespace RtfFormatWords {

// A character format with its font template id (0 none) and a colour
// index: below 0 the format's own colour, else that index.
void Character(TRtfOutput& out, TDateiFormatBasic& format, const TSchrift& S, const TSchrift* R, int32_t templateId,
               int32_t colour);
// A paragraph format; its part-0 font always ends with "\cf0".
void Paragraph(TRtfOutput& out, TDateiFormatBasic& format, const TAbsatz& P, const TAbsatz* R);
// "\pard", the template (id 0 or more) and the paragraph format.
void ParagraphStart(TRtfOutput& out, TDateiFormatBasic& format, const TAbsatz& P, const TAbsatz* R,
                    int32_t templateId);
// A section's words between "}" and "{".
void Section(TRtfOutput& out, const TAbschnitt& S, const TAbschnitt* R);
// The column width of n columns over width with gaps (1/100 mm), in twips.
int32_t ColumnWidthTwips(int32_t width, int32_t gap, int32_t n);

}  // namespace RtfFormatWords
