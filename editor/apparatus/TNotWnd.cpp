/*
 * Supplies the notes window's caption for its part kind.
 */
#include "editor/apparatus/TNotWnd.h"

#include "resources/StringTable.h"

QString TNotWnd::PartKindCaption() const
{
    return LoadStr(2);
}
