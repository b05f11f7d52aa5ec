// What the macro editor shows for a recorded message.
#include "editor/macros/MacroIds.h"
#include "editor/macros/TMacroMsg.h"

#include <algorithm>
#include <iterator>

using namespace MacroIds;

namespace {

// One entry of a lookup table that NameOf searches. The tables are constant arrays, so a new name
// needs only a new entry, put in at the place its id demands.
struct TNamedId {
    // The search key; ids must rise through a table, because NameOf halves the range and does not
    // scan it.
    uint32_t id;
    // Zero-terminated UTF-16 from a string literal, so it lives as long as the program and nobody
    // frees it.
    const char16_t* name;
};

// The editor's vocabulary, sorted by id. Names are not unique: the editor
// maps an id to its name only.
constexpr TNamedId CommandNames[] = {
    {101, u"FontName"}, {102, u"FontSize"}, {103, u"FontBold"}, {104, u"FontItalic"}, {105, u"FontCaps"},
    {106, u"FontSmallCaps"}, {107, u"FontUnderline"}, {108, u"FontStrikeout"}, {109, u"FontHidden"},
    {110, u"FontRTL"}, {111, u"ParagraphTemplate"}, {112, u"AlignLeft"}, {113, u"AlignRight"},
    {114, u"AlignCenter"}, {115, u"AlignBlock"}, {116, u"AlignInner"}, {117, u"AlignOuter"},
    {120, u"FormatParagraph"}, {121, u"FormatFont"}, {122, u"FormatSection"}, {123, u"FontCharset"},
    {124, u"FontSuper"}, {125, u"FontSub"}, {126, u"FormatChapter"}, {127, u"FormatFootnote"},
    {128, u"ParagraphDirection"}, {129, u"FontTemplate"}, {130, u"FontSpacing"}, {131, u"FontPosition"},
    {132, u"FontLanguage"}, {133, u"FontUnderlineEx"}, {134, u"FontUnderlineOffset"},
    {135, u"ParagraphLinespacing"}, {136, u"ParagraphSpaceBefore"}, {137, u"ParagraphSpaceAfter"},
    {138, u"ParagraphKeepWithNext"}, {139, u"ParagraphKeepTogether"}, {140, u"FontColor"},
    {141, u"FormatMargin"}, {142, u"MarginTemplate"}, {143, u"FontNoDiacritics"}, {24320, u"EditCut"},
    {24321, u"EditCopy"}, {24322, u"EditPaste"}, {24323, u"EditDelete"}, {24325, u"EditUndo"},
    {40970, u"TextWindow"}, {40971, u"NotesWindow"}, {40972, u"ApparatusWindow"}, {40973, u"HeaderWindow"},
    {40974, u"RefreshScreen"}, {40975, u"Overwrite"}, {40976, u"NextAssociatedDocument"},
    {40977, u"NextDocument"}, {40979, u"GotoAssociatedDocument"}, {40990, u"GotoEndOfBlock"},
    {40991, u"NormalText"}, {41000, u"ViewEdit"}, {41001, u"ViewMadeUp"}, {41002, u"Cancel"},
    {41003, u"LastPage"}, {41004, u"NextPage"}, {41010, u"InsertInnerMargin"}, {41011, u"InsertOuterMargin"},
    {41012, u"InsertChapter"}, {41013, u"InsertParagraphNrs"}, {41014, u"InsertSection"},
    {41015, u"InsertSiglum"}, {41016, u"InsertApparatusReference"}, {41017, u"InsertNotesReference"},
    {41018, u"InsertPageReference"}, {41020, u"InsertApparatusCrossref"}, {41021, u"InsertNotesCrossref"},
    {41022, u"InsertIndexRef"}, {41025, u"InsertCommand"}, {41026, u"InsertHTMLTag"},
    {41027, u"InsertTEITag"}, {41028, u"InsertDontPrintEOL"}, {41030, u"EditFont"},
    {41031, u"EditParagraph"}, {41032, u"DeleteReference"}, {41033, u"UpdateReferences"},
    {41034, u"EditSection"}, {41035, u"EditTabs"}, {41036, u"EditReference"}, {41038, u"SiglaBuildBlock"},
    {41039, u"SiglaResolveBlock"}, {41041, u"InsertShortCut"}, {41043, u"FormatCopyFont"},
    {41044, u"FormatPasteFont"}, {41045, u"FormatCopyParagraph"}, {41046, u"FormatPasteParagraph"},
    {41047, u"EditSettings"}, {41048, u"DocumentFormat"}, {41050, u"SearchDirty"}, {41051, u"ReplaceAll"},
    {41052, u"Find"}, {41053, u"Replace"}, {41054, u"FindMss"}, {41055, u"FindSigla"}, {41056, u"FindSigla"},
    {41057, u"FindCrossreference"}, {41058, u"FindMisplacedMss"}, {41059, u"FindLocation"},
    {41060, u"Insert0"}, {41061, u"Insert1"}, {41062, u"Insert2"}, {41063, u"Insert3"}, {41064, u"Insert4"},
    {41065, u"Insert5"}, {41066, u"Insert6"}, {41067, u"Insert7"}, {41068, u"Insert8"}, {41069, u"Insert9"},
    {41070, u"EditPasteAs"}, {41071, u"EditSwapMargin"}, {41072, u"InsertRegExGroup"},
    {41074, u"HeaderCopyPrevious"}, {41081, u"HideReference"}, {41082, u"ShowReference"},
    {41083, u"CompleteReference"}, {41084, u"SuccinctReference"}, {41085, u"ReferenceWithBracket"},
    {41086, u"ReferenceWithoutBracket"}, {41087, u"ClearDirtyReference"}, {41088, u"RepairReferences"},
    {41089, u"RedirectReference"}, {41090, u"ShowControlCharacters"}, {41091, u"Synchronize"},
    {41093, u"DefaultFont"}, {41095, u"WindowsForeground"}, {41096, u"SynchronizeDocuments"},
    {41101, u"FontName"}, {41102, u"FontSize"}, {41103, u"FontBold"}, {41104, u"FontItalic"},
    {41105, u"FontCaps"}, {41106, u"FontSmallCaps"}, {41107, u"FontUnderline"}, {41108, u"FontStrikeout"},
    {41109, u"FontHidden"}, {41110, u"FontRTL"}, {41111, u"FontSuper"}, {41112, u"FontSub"},
    {41113, u"FontNoDiacritics"}, {41122, u"SelectParagraph"}, {41123, u"SelectWord"},
    {41124, u"ShiftBackspace"}, {41125, u"SelectAll"}, {41126, u"SelectSection"}, {41131, u"ObjectDo"},
    {41133, u"ObjectScale"}, {41135, u"ObjectCopy"}, {41138, u"ObjectGraphicLink"},
    {41139, u"ObjectGraphicEmbed"}, {41140, u"ObjectDo1"}, {41141, u"ObjectDo2"}, {41142, u"ObjectDo3"},
    {41143, u"ObjectDo4"}, {41144, u"ObjectDo5"}, {41145, u"ObjectDo6"}, {41146, u"ObjectDo7"},
    {41147, u"ObjectDo8"}, {41148, u"ObjectDo9"}, {41149, u"ObjectDo0"}, {41150, u"SetBookmark"},
    {41151, u"SetBookmark1"}, {41152, u"SetBookmark2"}, {41153, u"SetBookmark3"}, {41154, u"SetBookmark4"},
    {41155, u"GotoBookmark1"}, {41156, u"GotoBookmark2"}, {41157, u"GotoBookmark3"},
    {41158, u"GotoBookmark4"}, {41260, u"InsertQRXText"}, {41261, u"InsertCommand"},
    {41262, u"InsertHTMLTag"}, {41263, u"InsertTEITag"}, {41264, u"RepairReferences"},
    {41265, u"RenumberSynchronization"}, {41266, u"DefaultParagraphFormat"},
    {41267, u"InsertHeaderReference"}, {41268, u"EditLineReference"}, {41269, u"EditLineReference"},
    {41270, u"EditReference"}, {41273, u"ReferebceHideIndexed"}, {41274, u"ReferenceShowIndexed"},
    {41275, u"ExpandSelection"}, {41276, u"ReferenceManualFormat"}, {41277, u"ReferenceNoManualFormat"},
    {41278, u"DeleteSyncNumbers"}, {41279, u"FormatChapter"}, {41282, u"Transliterate"},
    {41283, u"Transliterate"}, {41284, u"ChangeKeyboard"}, {41285, u"AlternateGlyph"},
    {41286, u"InsertFootnoteReference"}, {41287, u"InsertCrossReference"},
    {41288, u"CopyCrossDocumentLineReference"}, {41289, u"FormatMargin"}, {41290, u"Lowercase"},
    {41291, u"Uppercase"}, {41292, u"LowercaseCaps"}, {41293, u"FirstLowercase"}, {41294, u"FirstUppercase"},
    {41295, u"FirstLowercaseCaps"}, {41300, u"FindPositiveApparatusError"}, {41301, u"PlayMacro"},
    {41302, u"RedefineParagraphTemplate"}, {41303, u"EditParagraphTemplate"}, {41304, u"SortParagraphs"},
    {41305, u"FindReference"}, {41306, u"FormatHeaderReference"}, {41307, u"CopyCrossDocIndexReference"},
    {41308, u"IndexEntry"}, {41309, u"NewTemplate"}, {41310, u"RedefineFontTemplate"},
    {41311, u"EditFontTemplate"}, {41312, u"NewFontTemplate"}, {41313, u"EditRedo"},
    {41315, u"SiglaBuildIndividual"}, {41318, u"FindMissingGlyph"}, {41319, u"FormatCounter"},
    {41320, u"InsertCounter"}, {41321, u"CopyCounterReference"}, {41322, u"InsertIndex"},
    {41323, u"FormatIndex"}, {41324, u"UpdateIndex"}, {41325, u"DeleteMargin"}, {41326, u"DeleteCommand"},
    {41327, u"DeleteChapter"}, {41328, u"MakeNormalText"}, {41329, u"ShiftReference"},
    {41330, u"ShowPositionInfo"}, {41331, u"RepairFootnotes"}, {41332, u"FootnoteToEntry"},
    {41333, u"ChooseVariant"}, {41335, u"CopyLink"}, {41339, u"UpdateBiblio"}, {41341, u"DeleteField"},
    {41342, u"PasteAs"}, {41343, u"RegexTransformation"}, {41344, u"RegexTransformation"},
    {41345, u"FontTemplate"}, {41346, u"ParagraphTemplate"}, {41347, u"InsertHyperlink"},
    {41348, u"MakeEntryPositive"},
};

// The entries follow the rising order of the Windows virtual-key codes, not the alphabet; a key
// put in out of order could be missed or hide others. Keys that are not listed, such as letters
// and digits, are shown by Caption as "KEY " and their number.
constexpr TNamedId KeyNames[] = {
    {VkBack, u"BACKSPACE"}, {VkTab, u"TAB"}, {VkReturn, u"RETURN"}, {VkSpace, u"SPACE"}, {VkPrior, u"PRIOR"},
    {VkNext, u"NEXT"}, {VkEnd, u"END"}, {VkHome, u"HOME"}, {VkLeft, u"LEFT"}, {VkUp, u"UP"},
    {VkRight, u"RIGHT"}, {VkDown, u"DOWN"}, {VkDelete, u"DELETE"},
};

// The find and replace settings of message 1025, by setting number.
constexpr TNamedId FindOptionNames[] = {
    {1, u"Text"}, {2, u"Font"}, {3, u"Paragraph"}, {4, u"ParagraphTemplate"}, {5, u"CaseSensitive"},
    {6, u"TextType"}, {7, u"Decompose"}, {8, u"SelectText"}, {9, u"EntireWords"}, {10, u"Manuscripts"},
    {11, u"FontTemplate"}, {12, u"NoDiacritics"}, {13, u"RegEx"}, {14, u"Backwards"},
};

// Finds the name of an id by binary search and returns an empty string when there is none, which
// NameOr takes as the sign to show the number. The array size N is deduced from the argument, so a
// table can grow without a length being kept anywhere.
template <size_t N>
QString NameOf(const TNamedId (&table)[N], uint32_t id)
{
    // Gives the first entry whose id is not below the wanted one, which need not be a match: for
    // command 118 it stops at 120, as the table goes from 117 to 120. For an id above the last
    // entry, such as 41349 among the commands, it gives the end of the table.
    const auto found = std::lower_bound(std::begin(table), std::end(table), id,
                                        [](const TNamedId& e, uint32_t key) { return e.id < key; });
    // The end has to be ruled out before found is read. The comparison of ids then turns a near
    // miss, such as 120 for 118, into an empty name.
    return found != std::end(table) && found->id == id ? QString::fromUtf16(found->name) : QString();
}

// Keeps a caption from being blank: a known name is shown without the prefix, an unknown one as
// prefix and decimal number, so command 118 gives "CMD 118".
QString NameOr(const QString& name, const QString& prefix, uint32_t number)
{
    return name.isEmpty() ? prefix + QString::number(number) : name;
}

}  // namespace

QString MacroCommandName(uint32_t id)
{
    // Bits above the low 16 are dropped before the search, so 65637, which is 65536 + 101, finds
    // "FontName" just as 101 does. Without the mask such an id would lie beyond the table and have
    // no name.
    return NameOf(CommandNames, id & 0xFFFF);
}

// Builds the text from the message number and WParam alone. LParam and the typed data do not show,
// so two messages that differ only in those have the same caption. Each branch yields some text,
// even for numbers that no table knows.
QString TMacroMsg::Caption() const
{
    switch (Msg()) {
    case MsgKeyDown:
        return NameOr(NameOf(KeyNames, WParam()), QStringLiteral("KEY "), WParam());
    case MsgChar: {
        // Backspace also arrives as a character message; it is a control character with nothing to
        // show after "Type ", so it gets a word of its own.
        if (WParam() == VkBack)
            return QStringLiteral("BACK");
        // WParam is taken as a whole code point, so a character above U+FFFF becomes a proper
        // surrogate pair in the QString. The explicit length of 1 is needed because c has no
        // terminating zero behind it.
        const char32_t c = WParam();
        return QStringLiteral("Type ") + QString::fromUcs4(&c, 1);
    }
    case MsgCommand:
        // The number is masked like the id inside MacroCommandName, so the fallback shows the id
        // that was looked up: 65654 appears as "CMD 118".
        return NameOr(MacroCommandName(WParam()), QStringLiteral("CMD "), WParam() & 0xFFFF);
    case MsgFindOption: {
        // WParam carries two things: the setting number and a flag telling whether it belongs to
        // replace or to find. The flag must be cleared before the lookup, or no replace setting
        // would match the table.
        const uint32_t setting = WParam() & ~ReplaceBit;
        const QString prefix = (WParam() & ReplaceBit) ? QStringLiteral("Set Replace-") : QStringLiteral("Set Find-");
        // The prefix is put on here and not passed to NameOr, which would drop it for known names.
        // Setting 1 gives "Set Find-Text" or "Set Replace-Text", and an unlisted 20 gives "Set
        // Find-20".
        return prefix + NameOr(NameOf(FindOptionNames, setting), QString(), setting);
    }
    case MsgInsertString:
        return QStringLiteral("InsertString");
    // The same message numbers make PushLoop and PopLoop true, so these two captions mark where a
    // loop opens and closes.
    case MsgStartLoop:
        return QStringLiteral("START LOOP");
    case MsgEndLoop:
        return QStringLiteral("END LOOP");
    default:
        // Any other message is still listed with its decimal number, for example "MSG 1234", so
        // the editor has a line for it.
        return QStringLiteral("MSG ") + QString::number(Msg());
    }
}
