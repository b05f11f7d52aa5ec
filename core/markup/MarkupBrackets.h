#pragma once

#include <QByteArray>
#include <QString>

// The brackets of areas and named groups in marked-up text: an area opens with
// "{" + letter + parameters + "\" and closes with "\" + letter + "}". Each
// builder returns a new string, so results may be kept and calls nested.

// "{" + letter.
QByteArray AreaBeginStr(char letter);

// "{" + letter + "\": the opening of an area without parameters.
QByteArray AreaBeginBsStr(char letter);

// "\" + letter + "}".
QByteArray AreaEndStr(char letter);

// "{" + name + "\" and "\" + name + "}": the named groups of the text
// container.
QByteArray CommandOpenA(const QByteArray& name);
QByteArray CommandCloseA(const QByteArray& name);

// s inside a hidden format span: "{Fv+\" + s + "\F}".
QByteArray FormatAreaVA(const QByteArray& s);
QString FormatAreaV(const QString& s);
