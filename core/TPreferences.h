#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <span>
#include <variant>

class TQRXIniFile;

// Six single-byte letters, one per notes or apparatus part.
using TLetters = std::array<char, 6>;

// The program-wide preferences: one field per settings key, named as the
// key, holding the built-in default until the start-up loads the stored
// value. Every subsystem reads and sets the fields directly; nothing goes
// to the settings before the program closes. One global object of the
// application context (Preferences()).
// Values whose holder lives elsewhere have no field here: the current
// folder ("Paths"/"Current") is the process's own, the recent files, the
// recent fonts, the search histories and the autotext list are objects of
// their own.
struct TPreferences {
    // ---- section "Preferences" ----
    bool ShowInactiveCarets = true;
    bool PopupGraphics = true;
    uint8_t Caret = 2;  // caret width, 1 to 5
    bool HighlightSynchronized = true;
    bool MoveCaretOnActivation = true;
    bool ForegroundActiveDocument = true;
    bool VisualCursor = false;
    bool HighlightWords = false;
    uint8_t TileMode = 1;  // 0 horizontally, 1 vertically
    bool DrawObjects = true;
    uint8_t DragAndDrop = 1;      // 0 yes ... 4 no
    int32_t UpdateFrequency = 2;  // days; 0 at every start, -1 never
    uint8_t BackgroundLayoutAC = 1;
    uint8_t BackgroundLayoutBattery = 2;
    uint8_t BackgroundReferencesAC = 1;
    uint8_t BackgroundReferencesBattery = 1;
    bool MenuHideDisabled = false;
    int32_t TabStops = 100;  // key "Tab-stops"; tenths of a millimetre
    bool SiglaWindowStaysOnTop = true;
    uint8_t OverwriteBlock = 0;
    bool EnsureChapterLineNrs = false;
    bool MadeUpPageNumbers = true;
    bool PrintPreviewScrolls = true;
    bool UnderlineCapitals = false;
    bool UnderlineSpacing = true;
    int32_t SnapWindows = 5;          // pixels, 0 to 20
    int32_t ToolWndTransparency = 0;  // 0 translucent, 1 opaque
    bool ShowSplashScreen = true;
    int32_t MaxTextFound = 500;  // characters one regular-expression match may span
    bool AutoRecover = false;
    int32_t AutoRecoverInterval = 5;  // minutes
    int32_t CleanUpOnSaving = 0;      // bit 0: always
    bool OpenExportedFile = true;
    bool WarnOnDirtyReferences = true;
    bool UndoAfterSave = true;
    int32_t RTFFootnotes = 0;  // 0 none, 1-6 notes part, 7-12 apparatus part
    int32_t RTFEndnotes = 0;
    bool RTFReadMVZ = false;
    bool RTFLemmata = false;
    bool RTFTableCellsAsTabs = true;
    bool RTFUseColors = false;
    bool RTFFootnoteAtStart = false;
    bool RTFFootnotesToLemmata = false;
    bool RTFEndnotesToLemmata = false;
    TLetters RTFNotes = {'z', 'y', 'x', 'w', 'v', 'u'};
    TLetters RTFApparatus = {'a', 'b', 'c', 'd', 'e', 'f'};
    uint8_t XMLUTF8 = 0;
    int32_t XMLApparatus = 0;
    uint8_t XMLRenderCSS = 0;
    bool XMLRendition = true;
    bool XMLRefXLS = false;
    bool XMLRefCSS = false;
    bool XMLAbsoluteBox = false;
    bool XMLHierarchicalWitnesses = true;
    int32_t XMLDPI = 96;
    uint8_t XMLMilestones = 0;
    QString XMLFileImportTags;
    uint8_t XMLPaths = 0;
    bool HTMLNoNamedEntities = true;
    int32_t HTMLSingleFiles = 0;
    bool HTMLFrames = true;
    bool HTMLReferencesColored = true;
    bool HTMLSiglaColored = true;
    bool HTMLChaptersColored = true;
    int32_t PrintPrevZoom = 100;  // percent
    bool CopyPasteWithNotes = false;
    bool BiblioQuickReferences = false;
    int32_t SearchWithin = 2;  // 0 window, 1 document, 2 associated, 3 all

    // ---- section "Paths" ----
    QString Documents;  // last folder of documents
    QString Macros;     // last folder of macro files
    QString CSLStyles;  // kept unchanged from start to close

    // ---- section "Macros": "F1" to "F12" ----
    QStringList QuickMacroFiles = QStringList(QuickMacroKeys);  // index 0 for key 1

    // ---- sections "Tastovia" and "Keyboard" ----
    int32_t TastoviaAuto = 0;  // "Tastovia"/"Auto"
    int32_t KeyboardAuto = 0;  // "Keyboard"/"Auto"
    bool NonBreakingHyphen = false;
    int32_t OTAlternates = 2048;
    bool TVAutoDisable = true;

    // ---- section "Colors": 0x00BBGGRR, red in the low byte ----
    uint32_t HiddenText = 0xB38692;
    uint32_t InnerMarginBk = 0x67FA05;
    uint32_t OuterMarginBk = 0xECFF00;
    uint32_t ChapterBk = 0x7CE6FC;
    uint32_t ApparatusBk = 0xF8C1FB;
    uint32_t CommandBk = 0xC1BFFF;
    uint32_t HTMLBg = 0xC6FFFF;
    uint32_t HTMLText = 0x000000;
    uint32_t HTMLLinks = 0x622DC6;
    uint32_t HTMLActLinks = 0x0000FF;
    uint32_t HTMLVisitedLinks = 0x8E027D;
    uint32_t HTMLReferences = 0x6AABD2;
    uint32_t HTMLSigla = 0x2D9534;
    uint32_t HTMLChapters = 0x076AFE;

    // ---- section "Window" ----
    int32_t PrintPrevHScroll = 0;
    int32_t PrintPrevVScroll = 0;

    // ---- section "Tester": read, never stored ----
    int32_t Tester = 0;

    // ---- kept for the run only ----
    bool RasterizeSVGs = false;
    int32_t PreferencesPage = 0;  // last page shown in the options dialog

    static constexpr int32_t QuickMacroKeys = 12;
};

// The current application context's preferences.
TPreferences& Preferences();

// How a preference is kept in the settings store.
enum class TPreferenceKind {
    Boolean,  // WriteBool / ReadBool
    Byte,     // WriteInteger / ReadInteger, cut to the low byte
    Integer,  // WriteInteger / ReadInteger
    Colour,   // 6 lower-case hexadecimal digits BBGGRR; no hex number reads as -1
    String,   // WriteString / ReadString
    Letters,  // WriteAnsiString of 6 bytes; a shorter value replaces only its own
    Special,  // moved by the preferences routine itself (lists, folders, other objects)
};

// One settings value of the preferences, in the order the values are moved.
struct TPreferenceItem {
    using TField = std::variant<std::monostate, bool TPreferences::*, uint8_t TPreferences::*,
                                int32_t TPreferences::*, uint32_t TPreferences::*, QString TPreferences::*,
                                TLetters TPreferences::*>;
    const char* Section;
    const char* Key;
    TPreferenceKind Kind;
    TField Field;  // none for Special
    bool Stored = true;  // false: read only
};

// Every value the preferences routine moves, in its order; the Special
// rows stand where their lists and folders are moved.
std::span<const TPreferenceItem> PreferenceItems();

// One plain value between the store and the object; a missing or
// unreadable value gives what the field holds.
void ReadPreference(TQRXIniFile& ini, const TPreferenceItem& item, TPreferences& preferences);
void WritePreference(TQRXIniFile& ini, const TPreferenceItem& item, const TPreferences& preferences);

// The stored text of a colour: lower-case hexadecimal, at least 6 digits.
QString ColourText(uint32_t colour);
