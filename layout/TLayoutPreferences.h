#pragma once

#include "platform/draw/TDrawObjects.h"

#include <cstdint>

struct TPreferences;

// What the line layout reads of the preferences, seen through the
// preferences object itself (so a value set there takes effect at once),
// and the main window's command visibility switches. One global object of
// the application context; tests set the fields directly.
struct TLayoutPreferences {
    TLayoutPreferences();  // over the current context's preferences
    explicit TLayoutPreferences(TPreferences& preferences);

    int32_t& TabStops;  // default tab distance, tenths of a millimetre
    bool& UnderlineCapitals;
    bool& UnderlineSpacing;
    bool& DrawObjects;
    bool& MadeUpPageNumbers;
    // Section "Colors": red in the low byte.
    TColorRef& HiddenText;
    TColorRef& InnerMarginBk;
    TColorRef& OuterMarginBk;
    TColorRef& ChapterBk;
    TColorRef& ApparatusBk;
    TColorRef& CommandBk;
    // Command visibility switches of the main window: the classes "h"
    // HTML, "i" index entries, "r" reference tags, "s" synchronisation,
    // "t" XML; None hides every other command.
    bool ShowHtml = true, ShowIndex = true, ShowReference = true, ShowSync = true, ShowXml = true;
    bool ShowNone = false;

    // The tab distance in force: a value that is not positive, or one
    // beyond a metre, falls back to 10 mm.
    int32_t EffectiveTabStops() const { return TabStops > 0 && TabStops <= 10000 ? TabStops : 100; }
    bool ShowsCommandClass(char letter) const;
};
