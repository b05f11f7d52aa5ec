#pragma once

#include <cstdint>

class QWidget;
struct TDropCap;

// The drop-capital dialog on the caller's drop capital, shown modally; true
// on OK, when the drop capital has been written.
bool ExecuteDropCapDlg(QWidget* Owner, TDropCap& DropCap, int32_t AllowGrayed, int32_t OpenType);
