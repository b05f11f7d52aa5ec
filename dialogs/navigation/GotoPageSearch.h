#pragma once

#include <QString>
#include <cstdint>

class TPrintOutsBasic;
class TUmbruch;

// The search of the go-to dialog for a page by its printed number, over
// the document's page-break state from page 1 on, laying out further pages
// through Layout (none: only the pages known) as long as it finds nothing.
// A page whose formatted number is Typed wins at once; otherwise the first
// page whose number is Typed's value. Esc stops the layout. The result is
// the page's first main-text position (1 for page 1, else one after the
// previous page's end), -1 when nothing was found.
int32_t FindGotoPage(TUmbruch& U, TPrintOutsBasic* Layout, const QString& Typed);
