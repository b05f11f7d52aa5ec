/*
 * Passes notices on to the windowed status line and repeats non-empty ones on stderr.
 */
#include "app/batch/TBatchShell.h"

#include <cstdio>

void TBatchShell::Notice(const QString& text)
{
    TWindowedShell::SetStatusLine(text);
    if (!text.isEmpty())
        std::fprintf(stderr, "lectiora: %s\n", qPrintable(text));
}
