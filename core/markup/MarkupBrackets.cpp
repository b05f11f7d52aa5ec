/*
 * Builds the opening and closing markers of areas and named groups by plain concatenation;
 * letters, names and content go in unescaped, just as the caller passes them.
 */
#include "core/markup/MarkupBrackets.h"

QByteArray AreaBeginStr(char letter)
{
    return QByteArray("{") + letter;
}

QByteArray AreaBeginBsStr(char letter)
{
    return AreaBeginStr(letter) + '\\';
}

QByteArray AreaEndStr(char letter)
{
    return QByteArray("\\") + letter + '}';
}

QByteArray CommandOpenA(const QByteArray& name)
{
    return '{' + name + '\\';
}

QByteArray CommandCloseA(const QByteArray& name)
{
    return '\\' + name + '}';
}

QByteArray FormatAreaVA(const QByteArray& s)
{
    // For example, "ab" gives "{Fv+\ab\F}".
    return "{Fv+\\" + s + "\\F}";
}

QString FormatAreaV(const QString& s)
{
    return QStringLiteral("{Fv+\\") + s + QStringLiteral("\\F}");
}
