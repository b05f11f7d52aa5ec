#pragma once

#include <QString>
#include <functional>

class TDateiFormat;

// Every character format of the format whose font is OldFont takes
// NewFont: the parts' paragraph formats and their special fonts, the page
// number, and the paragraph, font and margin templates. Sigla in OldFont
// take NewFont too; with a transliteration (Translit not empty) the text
// in the replaced font is transliterated first. Nothing happens without
// an old font, or with a new one that is empty or begins with "-".
void ReplaceFont(TDateiFormat& Frm, const QString& OldFont, const QString& NewFont,
                 const std::function<QString(const QString&)>& Translit);
