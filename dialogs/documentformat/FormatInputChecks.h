#pragma once

class QWidget;
class TNotesTab;
class TPageTab;

// The number checks the document format dialog runs before OK writes
// anything, box by box in a fixed order. An empty box passes. The first
// failure focuses its box and shows "Impossible Number."; false then.
// The paper size boxes count only for a user-defined paper.
bool CheckFormatInputs(QWidget* owner, const TPageTab& page, const TNotesTab& notes, bool userPaper);
