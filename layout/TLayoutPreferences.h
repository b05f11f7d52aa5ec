#pragma once

#include "platform/draw/TDrawObjects.h"

#include <cstdint>

class TQRXIniFile;

// The preferences the line layout reads, kept by the main window and set
// from the settings at start; tests set them directly. One global object
// of the application context.
struct TLayoutPreferences {
    int32_t TabStops = 100;  // default tab distance, tenths of a millimetre
    bool UnderlineCapitals = false;
    bool UnderlineSpacing = false;
    bool DrawObjects = true;
    bool MadeUpPageNumbers = false;
    // Section "Colors": red in the low byte.
    TColorRef HiddenText = 0xB38692;
    TColorRef InnerMarginBk = 0x67FA05;
    TColorRef OuterMarginBk = 0xECFF00;
    TColorRef ChapterBk = 0x7CE6FC;
    TColorRef ApparatusBk = 0xF8C1FB;
    TColorRef CommandBk = 0xC1BFFF;
    // Command visibility switches of the main window: the classes "h"
    // HTML, "i" index entries, "r" reference tags, "s" synchronisation,
    // "t" XML; None hides every other command.
    bool ShowHtml = true, ShowIndex = true, ShowReference = true, ShowSync = true, ShowXml = true;
    bool ShowNone = false;

    // The tab distance in force: a value that is not positive, or one
    // beyond a metre, falls back to 10 mm.
    int32_t EffectiveTabStops() const { return TabStops > 0 && TabStops <= 10000 ? TabStops : 100; }
    bool ShowsCommandClass(char letter) const;
    // Takes "Tab-stops", "UnderlineCapitals", "UnderlineSpacing",
    // "DrawObjects", "MadeUpPageNumbers" and "ShapingLevel" of section
    // "Preferences" and the colours of section "Colors"; missing values keep
    // what is set.
    void Read(TQRXIniFile& ini);
};
