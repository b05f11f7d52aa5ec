#include "app/mainwindow/ShowCommands.h"

#include "layout/TLayoutPreferences.h"

TShowCommands TShowCommands::FromText(const QString& text)
{
    TShowCommands s;
    s.All = text.contains(u'+');
    s.None = text.contains(u'-');
    s.Html = !text.contains(u'H');
    s.Index = !text.contains(u'I');
    s.Sync = !text.contains(u'S');
    s.Xml = !text.contains(u'T');
    return s;
}

QString TShowCommands::ToText() const
{
    QString text = All ? QStringLiteral("+") : None ? QStringLiteral("-") : QString();
    if (!Html)
        text += u'H';
    if (!Index)
        text += u'I';
    if (!Sync)
        text += u'S';
    if (!Xml)
        text += u'T';
    return text;
}

void TShowCommands::ApplyTo(TLayoutPreferences& preferences) const
{
    preferences.ShowNone = None;
    preferences.ShowHtml = All || Html;
    preferences.ShowIndex = All || Index;
    preferences.ShowSync = All || Sync;
    preferences.ShowXml = All || Xml;
}
