#pragma once

#include <QString>

struct TLayoutPreferences;

// The Tools menu's choice of which in-text commands show: all, none, or
// the kinds checked (HTML, index entries, synchronisation, XML, reference
// tags). Kept in "Preferences"/"ShowCommands" as "+" for all, "-" for
// none, followed by the letter of each kind switched off; the reference
// tags are not kept and show at every start.
struct TShowCommands {
    enum class TItem { All, None, Html, Index, Sync, Xml, Ref };

    bool All = true;
    bool None = false;
    bool Html = true, Index = true, Sync = true, Xml = true;
    bool Ref = true;

    static TShowCommands FromText(const QString& text);
    QString ToText() const;
    // A click on an item: it toggles; All and None exclude each other.
    void Click(TItem item);
    // The kind items can be switched only while neither All nor None is.
    bool KindItemsEnabled() const { return !All && !None; }
    // Whether a kind shows: all are, or it is and none is not.
    bool Shows(bool kind) const { return All || (kind && !None); }
    void ApplyTo(TLayoutPreferences& preferences) const;
};
