/*
 * Moves program settings between a TPreferences object and an ini store by way of a table, whose
 * rows give section, key, kind of value and, for plain values, a pointer to the member. A caller
 * hands the rows one at a time to ReadPreference or WritePreference, which switch on the kind and
 * reach the member through FieldOf. Reading offers the member's present value as the default, so
 * the object must already hold the built-in defaults if missing keys are to give them. Special
 * rows pass through both functions without effect and leave the work to the caller.
 */
#include "core/TPreferences.h"

#include "core/files/TQRXIniFile.h"
#include "core/numbers/NumberParsing.h"
#include "platform/TAppContext.h"

#include <algorithm>

namespace {

using K = TPreferenceKind;
using P = TPreferences;

// Two digits each for blue, green and red, in that order; leading zeros are kept, so 0x076AFE is
// stored as "076afe".
constexpr int32_t ColourDigits = 6;

// The order is the order of moving; the defaults live in TPreferences.
const TPreferenceItem Items[] = {
    {"Preferences", "ShowInactiveCarets", K::Boolean, &P::ShowInactiveCarets},
    {"Preferences", "PopupGraphics", K::Boolean, &P::PopupGraphics},
    {"Preferences", "Caret", K::Byte, &P::Caret},
    {"Preferences", "HighlightSynchronized", K::Boolean, &P::HighlightSynchronized},
    {"Preferences", "MoveCaretOnActivation", K::Boolean, &P::MoveCaretOnActivation},
    {"Preferences", "ForegroundActiveDocument", K::Boolean, &P::ForegroundActiveDocument},
    {"Preferences", "VisualCursor", K::Boolean, &P::VisualCursor},
    {"Preferences", "HighlightWords", K::Boolean, &P::HighlightWords},
    {"Preferences", "TileMode", K::Byte, &P::TileMode},
    {"Preferences", "DrawObjects", K::Boolean, &P::DrawObjects},
    {"Preferences", "DragAndDrop", K::Byte, &P::DragAndDrop},
    {"Preferences", "UpdateFrequency", K::Integer, &P::UpdateFrequency},
    {"Preferences", "BackgroundLayoutAC", K::Byte, &P::BackgroundLayoutAC},
    {"Preferences", "BackgroundLayoutBattery", K::Byte, &P::BackgroundLayoutBattery},
    {"Preferences", "BackgroundReferencesAC", K::Byte, &P::BackgroundReferencesAC},
    {"Preferences", "BackgroundReferencesBattery", K::Byte, &P::BackgroundReferencesBattery},
    {"Preferences", "MenuHideDisabled", K::Boolean, &P::MenuHideDisabled},
    {"Preferences", "Tab-stops", K::Integer, &P::TabStops},
    {"Preferences", "SiglaWindowStaysOnTop", K::Boolean, &P::SiglaWindowStaysOnTop},
    {"Preferences", "OverwriteBlock", K::Byte, &P::OverwriteBlock},
    {"Preferences", "EnsureChapterLineNrs", K::Boolean, &P::EnsureChapterLineNrs},
    {"Preferences", "MadeUpPageNumbers", K::Boolean, &P::MadeUpPageNumbers},
    {"Preferences", "PrintPreviewScrolls", K::Boolean, &P::PrintPreviewScrolls},
    {"Preferences", "UnderlineCapitals", K::Boolean, &P::UnderlineCapitals},
    {"Preferences", "UnderlineSpacing", K::Boolean, &P::UnderlineSpacing},
    {"Preferences", "SnapWindows", K::Integer, &P::SnapWindows},
    {"Preferences", "ToolWndTransparency", K::Integer, &P::ToolWndTransparency},
    {"Preferences", "ShowSplashScreen", K::Boolean, &P::ShowSplashScreen},
    {"Preferences", "MaxTextFound", K::Integer, &P::MaxTextFound},
    {"Preferences", "AutoRecover", K::Boolean, &P::AutoRecover},
    {"Preferences", "AutoRecoverInterval", K::Integer, &P::AutoRecoverInterval},
    {"Preferences", "CleanUpOnSaving", K::Integer, &P::CleanUpOnSaving},
    {"Preferences", "OpenExportedFile", K::Boolean, &P::OpenExportedFile},
    {"Preferences", "WarnOnDirtyReferences", K::Boolean, &P::WarnOnDirtyReferences},
    {"Preferences", "UndoAfterSave", K::Boolean, &P::UndoAfterSave},
    {"Preferences", "RTFFootnotes", K::Integer, &P::RTFFootnotes},
    {"Preferences", "RTFEndnotes", K::Integer, &P::RTFEndnotes},
    {"Preferences", "RTFReadMVZ", K::Boolean, &P::RTFReadMVZ},
    {"Preferences", "RTFLemmata", K::Boolean, &P::RTFLemmata},
    {"Preferences", "RTFTableCellsAsTabs", K::Boolean, &P::RTFTableCellsAsTabs},
    {"Preferences", "RTFUseColors", K::Boolean, &P::RTFUseColors},
    {"Preferences", "RTFFootnoteAtStart", K::Boolean, &P::RTFFootnoteAtStart},
    {"Preferences", "RTFFootnotesToLemmata", K::Boolean, &P::RTFFootnotesToLemmata},
    {"Preferences", "RTFEndnotesToLemmata", K::Boolean, &P::RTFEndnotesToLemmata},
    {"Preferences", "RTFNotes", K::Letters, &P::RTFNotes},
    {"Preferences", "RTFApparatus", K::Letters, &P::RTFApparatus},
    {"Preferences", "XMLUTF8", K::Byte, &P::XMLUTF8},
    {"Preferences", "XMLApparatus", K::Integer, &P::XMLApparatus},
    {"Preferences", "XMLRenderCSS", K::Byte, &P::XMLRenderCSS},
    {"Preferences", "XMLRendition", K::Boolean, &P::XMLRendition},
    {"Preferences", "XMLRefXLS", K::Boolean, &P::XMLRefXLS},
    {"Preferences", "XMLRefCSS", K::Boolean, &P::XMLRefCSS},
    {"Preferences", "XMLAbsoluteBox", K::Boolean, &P::XMLAbsoluteBox},
    {"Preferences", "XMLHierarchicalWitnesses", K::Boolean, &P::XMLHierarchicalWitnesses},
    {"Preferences", "XMLDPI", K::Integer, &P::XMLDPI},
    {"Preferences", "XMLMilestones", K::Byte, &P::XMLMilestones},
    {"Preferences", "XMLFileImportTags", K::String, &P::XMLFileImportTags},
    {"Preferences", "XMLPaths", K::Byte, &P::XMLPaths},
    {"Preferences", "HTMLNoNamedEntities", K::Boolean, &P::HTMLNoNamedEntities},
    {"Preferences", "HTMLSingleFiles", K::Integer, &P::HTMLSingleFiles},
    {"Preferences", "HTMLFrames", K::Boolean, &P::HTMLFrames},
    {"Preferences", "HTMLReferencesColored", K::Boolean, &P::HTMLReferencesColored},
    {"Preferences", "HTMLSiglaColored", K::Boolean, &P::HTMLSiglaColored},
    {"Preferences", "HTMLChaptersColored", K::Boolean, &P::HTMLChaptersColored},
    {"Preferences", "PrintPrevZoom", K::Integer, &P::PrintPrevZoom},
    {"Preferences", "CopyPasteWithNotes", K::Boolean, &P::CopyPasteWithNotes},
    {"Preferences", "BiblioQuickReferences", K::Boolean, &P::BiblioQuickReferences},
    {"Preferences", "SearchWithin", K::Integer, &P::SearchWithin},
    {"Paths", "Current", K::Special, {}},
    {"Paths", "Documents", K::String, &P::Documents},
    {"Paths", "Macros", K::String, &P::Macros},
    {"Paths", "CSLStyles", K::String, &P::CSLStyles},
    {"Macros", "F1", K::Special, {}},  // F1 to F12: QuickMacroFiles
    {"Tastovia", "Auto", K::Integer, &P::TastoviaAuto},
    {"Keyboard", "Auto", K::Integer, &P::KeyboardAuto},
    {"Keyboard", "NonBreakingHyphen", K::Boolean, &P::NonBreakingHyphen},
    {"Keyboard", "OTAlternates", K::Integer, &P::OTAlternates},
    {"Keyboard", "TVAutoDisable", K::Boolean, &P::TVAutoDisable},
    {"Colors", "HiddenText", K::Colour, &P::HiddenText},
    {"Colors", "InnerMarginBk", K::Colour, &P::InnerMarginBk},
    {"Colors", "OuterMarginBk", K::Colour, &P::OuterMarginBk},
    {"Colors", "ChapterBk", K::Colour, &P::ChapterBk},
    {"Colors", "ApparatusBk", K::Colour, &P::ApparatusBk},
    {"Colors", "CommandBk", K::Colour, &P::CommandBk},
    {"Colors", "HTMLBg", K::Colour, &P::HTMLBg},
    {"Colors", "HTMLText", K::Colour, &P::HTMLText},
    {"Colors", "HTMLLinks", K::Colour, &P::HTMLLinks},
    {"Colors", "HTMLActLinks", K::Colour, &P::HTMLActLinks},
    {"Colors", "HTMLVisitedLinks", K::Colour, &P::HTMLVisitedLinks},
    {"Colors", "HTMLReferences", K::Colour, &P::HTMLReferences},
    {"Colors", "HTMLSigla", K::Colour, &P::HTMLSigla},
    {"Colors", "HTMLChapters", K::Colour, &P::HTMLChapters},
    {"Window", "PrintPrevHScroll", K::Integer, &P::PrintPrevHScroll},
    {"Window", "PrintPrevVScroll", K::Integer, &P::PrintPrevVScroll},
    {"RecentFiles", "File0", K::Special, {}},
    {"RecentFonts", "Font0", K::Special, {}},
    {"RecentSearches", "Search0", K::Special, {}},  // and "Replace0" on
    {"Shortcuts", "", K::Special, {}},
    {"Tester", "Tester", K::Integer, &P::Tester, false},
};

template <class T>
T& FieldOf(TPreferences& p, const TPreferenceItem& item)
{
    // std::get throws std::bad_variant_access when the row holds another pointer type, and the
    // compiler does not compare a row's Kind with its Field. A new row must therefore pair them as
    // the switches below expect: Boolean with bool, Byte with uint8_t, Integer with int32_t,
    // Colour with uint32_t, String with QString and Letters with TLetters.
    return p.*std::get<T TPreferences::*>(item.Field);
}

template <class T>
const T& FieldOf(const TPreferences& p, const TPreferenceItem& item)
{
    // The table stores pointers to non-const members, so the same alternative is asked for here;
    // the const object makes the result const, which is enough for writing.
    return p.*std::get<T TPreferences::*>(item.Field);
}

QByteArray LettersText(const TLetters& letters)
{
    // The array has no terminating zero, so the length is passed explicitly; the result is six
    // bytes long even if a letter were zero.
    return QByteArray(letters.data(), qsizetype(letters.size()));
}

}  // namespace

TPreferences& Preferences()
{
    // The current context is asked at each call; no reference is cached here.
    return TAppContext::Current().Global<TPreferences>();
}

std::span<const TPreferenceItem> PreferenceItems()
{
    // The span looks straight into the static table, so it stays valid for the whole run and keeps
    // the row order.
    return Items;
}

QString ColourText(uint32_t colour)
{
    return IntToHexL(int32_t(colour), ColourDigits);
}

// Reads one row into its member. Each plain case binds a reference to the member and uses it both
// as the default for the store and as the target, so a missing key leaves the member as it was.
// Nothing is reset here, and a second read starts from the values of the first.
void ReadPreference(TQRXIniFile& ini, const TPreferenceItem& item, TPreferences& p)
{
    const QString section = QString::fromLatin1(item.Section);
    const QString key = QString::fromLatin1(item.Key);
    switch (item.Kind) {
    case K::Boolean: {
        bool& value = FieldOf<bool>(p, item);
        value = ini.ReadBool(section, key, value);
        break;
    }
    case K::Byte: {
        uint8_t& value = FieldOf<uint8_t>(p, item);
        // A stored 258 becomes 2; no narrower range, such as 1 to 5 for Caret, is applied at this
        // point.
        value = uint8_t(ini.ReadInteger(section, key, value));  // the low byte, as an enumeration index
        break;
    }
    case K::Integer: {
        int32_t& value = FieldOf<int32_t>(p, item);
        value = ini.ReadInteger(section, key, value);
        break;
    }
    case K::Colour: {
        uint32_t& value = FieldOf<uint32_t>(p, item);
        // The default has to travel as text as well, because the store returns a string that is
        // then parsed: with the key missing, 0xB38692 goes out as "b38692" and comes back as the
        // same number.
        value = uint32_t(HexToInt(ini.ReadString(section, key, ColourText(value))));
        break;
    }
    case K::String: {
        QString& value = FieldOf<QString>(p, item);
        value = ini.ReadString(section, key, value);
        break;
    }
    case K::Letters: {
        TLetters& value = FieldOf<TLetters>(p, item);
        const QByteArray read = ini.ReadAnsiString(section, key, LettersText(value));
        // The smaller of the two lengths is copied, so a long value cannot run past the array and
        // a short one leaves the remaining letters alone: "ab" read over "zyxwvu" gives "abxwvu".
        std::copy_n(read.constData(), std::min<qsizetype>(read.size(), qsizetype(value.size())), value.begin());
        break;
    }
    // These rows hold std::monostate instead of a member pointer, so calling FieldOf for them
    // would throw.
    case K::Special:
        break;
    }
}

void WritePreference(TQRXIniFile& ini, const TPreferenceItem& item, const TPreferences& p)
{
    // The Tester row is read but not written back; leaving here keeps its entry in the store
    // untouched.
    if (!item.Stored)
        return;
    const QString section = QString::fromLatin1(item.Section);
    const QString key = QString::fromLatin1(item.Key);
    // The cases must mirror those of ReadPreference, or a value would not come back in the form it
    // was stored. Neither switch has a default label, which lets compilers warn when a new kind is
    // left out. A value equal to its built-in default is written like any other, so a later change
    // of that default does not show where the key is already stored.
    switch (item.Kind) {
    case K::Boolean: ini.WriteBool(section, key, FieldOf<bool>(p, item)); break;
    // The byte widens to an integer from 0 to 255, which the low-byte cut on reading returns
    // unchanged.
    case K::Byte: ini.WriteInteger(section, key, FieldOf<uint8_t>(p, item)); break;
    case K::Integer: ini.WriteInteger(section, key, FieldOf<int32_t>(p, item)); break;
    case K::Colour: ini.WriteString(section, key, ColourText(FieldOf<uint32_t>(p, item))); break;
    case K::String: ini.WriteString(section, key, FieldOf<QString>(p, item)); break;
    // All six letters are written, so reading them back replaces the whole array.
    case K::Letters: ini.WriteAnsiString(section, key, LettersText(FieldOf<TLetters>(p, item))); break;
    case K::Special: break;
    }
}
