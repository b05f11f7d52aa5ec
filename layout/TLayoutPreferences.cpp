/*
 * Binds the layout's preference members by reference to a TPreferences object, which must
 * therefore outlive this one. The command visibility switches are not bound; they are this
 * object's own.
 */
#include "layout/TLayoutPreferences.h"

#include "core/TPreferences.h"

TLayoutPreferences::TLayoutPreferences() : TLayoutPreferences(Preferences())
{
}

TLayoutPreferences::TLayoutPreferences(TPreferences& p)
    : TabStops(p.TabStops), UnderlineCapitals(p.UnderlineCapitals), UnderlineSpacing(p.UnderlineSpacing),
      DrawObjects(p.DrawObjects), MadeUpPageNumbers(p.MadeUpPageNumbers), HiddenText(p.HiddenText),
      InnerMarginBk(p.InnerMarginBk), OuterMarginBk(p.OuterMarginBk), ChapterBk(p.ChapterBk),
      ApparatusBk(p.ApparatusBk), CommandBk(p.CommandBk)
{
}

bool TLayoutPreferences::ShowsCommandClass(char letter) const
{
    switch (letter) {
    case 'h': return ShowHtml;
    case 'i': return ShowIndex;
    case 'r': return ShowReference;
    case 's': return ShowSync;
    case 't': return ShowXml;
    // ShowNone affects only letters without a switch of their own, so "h" still follows ShowHtml.
    default: return !ShowNone;
    }
}
