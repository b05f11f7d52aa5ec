/*
 * Forwards both autotext operations to the application's list, fetched anew on each call, and
 * keeps no state.
 */
#include "editor/markup/TShortCutsAutotext.h"

#include "core/text/TShortCuts.h"
#include "document/text/part/TDCFile.h"

int32_t TShortCutsAutotext::GetText(TDCFile& F, int32_t B, QByteArray& Text)
{
    return ShortCuts().GetText(F, B, Text);
}

void TShortCutsAutotext::New(const QByteArray& Text)
{
    ShortCuts().New(Text);
}
