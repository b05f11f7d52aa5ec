#pragma once

#include <QString>

struct TLayoutPreferences;

// The View menu's choice of which in-text commands show: all, none, or
// all but the classes switched off (HTML, index entries, synchronisation,
// XML). Kept in "Preferences"/"ShowCommands" as "+" for all, "-" for none,
// followed by the letter of each class switched off.
struct TShowCommands {
    bool All = true;
    bool None = false;
    bool Html = true, Index = true, Sync = true, Xml = true;

    static TShowCommands FromText(const QString& text);
    QString ToText() const;
    void ApplyTo(TLayoutPreferences& preferences) const;
};
