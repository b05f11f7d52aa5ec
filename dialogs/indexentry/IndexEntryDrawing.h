#pragma once

#include <QRect>
#include <cstdint>

class QListWidget;
class TDeviceContext;

// Item Index of the list of index entries, drawn on a device context in
// the list's pixel coordinates (TItemCanvas) in the list's font. The
// leading parts an item shares with the item above are left out and the
// rest is indented by their width, so sub-entries stand under their main
// entry.
void DrawIndexEntryItem(const QListWidget& List, TDeviceContext& DC, int32_t Index, const QRect& Rect,
                        uint32_t State);
