/*
 * Passes index pieces straight to a text file and notes whether Write ever received more than
 * white space.
 */
#include "reference/index/TIndexOutputText.h"

#include "core/text/TTextFile.h"
#include "reference/index/TIndexBuildFields.h"

namespace {

constexpr int32_t PrintLetters = 2;

}  // namespace

void TIndexOutputText::Write(const QString& S)
{
    if (FEmpty && !S.trimmed().isEmpty())
        FEmpty = false;
    FTxt.WriteWStr(S);
}

void TIndexOutputText::NewLetter()
{
    TIndexOutput::NewLetter();
    if (Ind.Alphabet == PrintLetters)
        FTxt.WriteWStr(QStringLiteral("\r\n"));
}

void TIndexOutputText::StartKWICCore()
{
    // Bypasses Write, so the star alone does not count as content.
    FTxt.WriteWStr(QStringLiteral("\t*"));
}
