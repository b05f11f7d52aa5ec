/*
 * Relays text changes to the page break state and reads layout values from the format, with a
 * fallback where either is absent.
 */
#include "document/TDatei.h"

#include "document/TUmbruch.h"
#include "document/format/TDateiFormat.h"

// Edits of the main text move the stored line starts with the text.
void TDatei::PageBreakTextChange(int32_t N, int32_t DP)
{
    if (Umbruch != nullptr)
        Umbruch->TextChange(N, DP);
}

TPageBreakState* TDatei::PageBreakState()
{
    // The document keeps ownership; the result is null while there is no Umbruch.
    return Umbruch.get();
}

TChapter TDatei::DefaultChapter() const
{
    // Works on a copy, so StandardChapter keeps its own NrTyp.
    TChapter ch = StandardChapter;
    if (Format != nullptr)
        ch.NrTyp = Format->LineNumbers.NrTyp;
    return ch;
}

QString TDatei::KapitelBeistrich() const
{
    return Format != nullptr ? Format->KapitelBeistrich : QStringLiteral(",");
}

int32_t TDatei::MaxDropCapLines() const
{
    return Format != nullptr ? Format->maxDropCapLines : 0;
}
