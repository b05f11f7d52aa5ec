/*
 * Converts the choice of shown commands to and from its stored text, changes it by clicks and
 * hands the result to the layout preferences.
 */
#include "app/mainwindow/ShowCommands.h"

#include "layout/TLayoutPreferences.h"

// A letter means switched off: "-HT" gives None with Html and Xml off, Index and Sync on. An empty
// text leaves every kind on.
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

void TShowCommands::Click(TItem item)
{
    switch (item) {
    case TItem::All:
        All = !All;
        // Switching All off does not switch None on: both are then off and the kinds decide.
        if (All)
            None = false;
        break;
    case TItem::None:
        None = !None;
        if (None)
            All = false;
        break;
    case TItem::Html: Html = !Html; break;
    case TItem::Index: Index = !Index; break;
    case TItem::Sync: Sync = !Sync; break;
    case TItem::Xml: Xml = !Xml; break;
    case TItem::Ref: Ref = !Ref; break;
    }
}

void TShowCommands::ApplyTo(TLayoutPreferences& preferences) const
{
    preferences.ShowNone = None;
    // With All on, a kind switched off still shows, yet its own flag keeps its value for later.
    preferences.ShowHtml = Shows(Html);
    preferences.ShowIndex = Shows(Index);
    preferences.ShowSync = Shows(Sync);
    preferences.ShowXml = Shows(Xml);
    preferences.ShowReference = Shows(Ref);
}
