#pragma once

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
struct TSchrift;

// Sample texts of a format in dialogs. Sizes are integer points: raised or
// lowered text shows at 67 %, small capitals at 80 %, both when both apply.

// The control's font becomes the format's (name, size, bold, italic,
// underline, strike-out).
void SetSampleFont(QWidget* Control, const TSchrift& Schrift);
// The panel shows string TextId, in capitals when the format has capitals
// or small capitals, in the format's font.
void SetSamplePanel(QLabel* Panel, const TSchrift& Schrift, int32_t TextId);
// The label shows the edit's number (1 when it holds no integer) in the
// numbering style carried by the combo's selected item.
void ShowNumberSample(const QLineEdit* Edit, const QComboBox* Combo, QLabel* Label);
