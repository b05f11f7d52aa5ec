#pragma once

#include <QString>
#include <cstdint>

class QObject;

// Search texts in edit boxes: stored marked up, shown and typed with caret
// search codes. The edit box is any object with a "text" property (the
// upper layers pass their edit widgets), so this layer stays free of
// widgets.

// The box shows s, a marked-up text, in search codes.
void SetEditEscapedText(QObject* edit, const QString& s);

// The box's text as marked-up text; codes turns the wildcard codes on. With
// removeBlanks, blanks, TABs, CRs, LFs and word separators (U+001D) are
// removed afterwards. No box or an empty box gives the empty text.
QString GetEditEscapedText(QObject* edit, bool codes, bool removeBlanks);
