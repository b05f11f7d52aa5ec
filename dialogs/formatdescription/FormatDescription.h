#pragma once

#include <QString>

class QWidget;
struct TAbsatz;
struct TSchrift;

// A format in words, as dialogs and tool windows show what a template or a
// selection sets: the template names, then the character format, the
// paragraph format and (WithMargins) the texts in the inner and outer
// margin. Items are separated by ", "; fields not set say nothing, and with
// ShowAll the attributes that are off are named too ("Not Italic"). A
// template name of U+0001 means "no template". Numbers are written in the
// user's number format.
QString DescribeFormat(const QString& ParaTemplate, const QString& FontTemplate, const TAbsatz* Absatz,
                       const TSchrift* Schrift, bool ShowAll, bool WithMargins);

// The description as the control's text (a label, line edit or plain-text
// box), in the format's colour (the window text colour when it has none).
void ShowFormatDescription(QWidget* Control, const QString& ParaTemplate, const QString& FontTemplate,
                           const TAbsatz* Absatz, const TSchrift* Schrift, bool ShowAll, bool WithMargins);
