/*
 * Holds the program's message texts in a table fixed at compile time and finds them by number.
 * LoadStr searches the table by halving, which works only while the ids ascend, so a compile-time
 * check refuses a table that is out of order or has an id twice. The texts come back as they
 * stand, with marks such as %s and %d still in them for the caller to fill in. StringTableIds
 * lists the ids that have a text. Nothing here changes at run time, so the two functions share no
 * state but the constant table.
 */
#include "resources/StringTable.h"

#include <algorithm>
#include <iterator>

namespace {

// The table is constexpr, so this has to stay a literal type; a QString member would not do. The
// entries are written as brace lists, so the order of the two fields matters as well.
struct TStringEntry {
    // The ids are what callers use, as plain numbers in their own constants, so changing one here
    // silently cuts off the callers that name it. Gaps are allowed: 4 is followed by 7.
    int32_t id;
    // Points to a string literal, which lasts as long as the program, so nobody frees it.
    // Neighbouring literals in an entry are joined by the compiler without a blank between them,
    // which is why the pieces of a long text carry their own blank at the break. The same words
    // may stand under several ids, as "Text" does under 1, 532 and 631; changing one entry leaves
    // the others as they are.
    const char16_t* text;
};

// Sorted by id, one entry per id.
constexpr TStringEntry Strings[] = {
    {1, u"Text"},
    {2, u"Notes"},
    {3, u"Apparatus"},
    {4, u"Header & Footer"},
    {7, u"Updating references...\nPress Abort to cancel."},
    {8, u"Updating Footnotes"},
    {10, u"Updating internal references.\nPlease stand by..."},
    {11, u"Please stand by..."},
    {12, u"Resolving Sigla"},
    {13, u"Building Sigla"},
    {14, u"Deleting Mss."},
    {15, u"Open Document"},
    {16, u"Import Document"},
    {17, u"Close File"},
    {18, u"Do you want to save \n%s?"},
    {19, u"File Error"},
    {20, u"File format is invalid."},
    {21, u"Cannot save document."},
    {22, u"Could not save file. Please choose another file name or location."},
    {23, u"Find"},
    {24, u"The specified text could not be found."},
    {25, u"Replace"},
    {28, u"Insert File"},
    {29, u"Could not create file."},
    {30, u"Unknown file type."},
    {31, u"Saving document..."},
    {32, u"Abort updating the refernces?"},
    {33, u"Update"},
    {36, u"Import Format"},
    {37, u"The current formats will be lost after saving. Do you want to proceed?"},
    {39, u"Initializing document..."},
    {45, u"Import Sigla"},
    {47, u"New sigla have been imported."},
    {54, u"Tastovia"},
    {55, u"Error accessing Tastovia.\nTastovia is probably not installed on your system."},
    {56, u"Import Sigla"},
    {62, u"{Fb+\\Error: Reference too long\\F}"},
    {71, u"Repair References"},
    {72, u"Repairing shifts the references of this part by the given number of words. Do you want to proceed?"},
    {73, u"Fatal Error"},
    {74, u"A fatal error occurred which will affect the integrity of your document. Probably references "
         u"will be misdirected.\nIt is STRONGLY recommended that you quit the Lectiora without saving your "
         u"documents!\n\nQuit without saving?"},
    {81, u"Version Conflict"},
    {82, u"This document was created with a later version of the Lectiora. Please update before opening it "
         u"(Menu: Help - Update)."},
    {85, u"Inserting file. Please stand by..."},
    {88, u"File not found or used by another application."},
    {94, u"Save As Document Template"},
    {96, u"Do you want to overwrite the existing template \"%s\"?"},
    {97, u"Refreshing Sigla"},
    {98, u"Delete Document Template"},
    {99, u"You are going to delete the document template \"%s\".\n\nDo you want to proceed?"},
    {104, u" (AutoRestore)"},
    {105, u"AutoSave Failed"},
    {106, u"The automatic saving of a copy of \"%s\" failed."},
    {107, u"AutoSaving in progress..."},
    {108, u"The following AutoSave file is missing: \n\n%s\n\nThe file cannot be restored."},
    {132, u"Warning"},
    {138, u"Your notes contain \"dirty\" entries, the corresponding text of which has changed.\n(These are "
          u"marked by cruces. Use Shift+F9 in each apparatus and notes window to find them, and F9 to clean "
          u"each one.)\nDo you want to proceed anyway?"},
    {139, u"Initializing document: converting format..."},
    {140, u"None"},
    {141, u"Chapter"},
    {142, u"Chapter, Line"},
    {143, u"Line"},
    {144, u"Chapter - ranges preceding"},
    {145, u"Chapter, Line - ranges preceding"},
    {146, u"Line - ranges preceding"},
    {147, u"Use chapter style"},
    {150, u"None"},
    {151, u"Page"},
    {152, u"Page, Line"},
    {153, u"Line"},
    {154, u"Page - ranges preceding"},
    {155, u"Page, Line - ranges preceding"},
    {156, u"Line - ranges preceding"},
    {157, u"Use page style"},
    {180, u"Dirty Reference"},
    {181, u"No further dirty reference found."},
    {190, u"On first item in chapter"},
    {191, u"Never"},
    {192, u"Always"},
    {193, u"Always, only last part"},
    {194, u"- Use chapter style -"},
    {200, u"No"},
    {201, u"Not on first page"},
    {202, u"Every page"},
    {203, u"Only on first page"},
    {215, u"No further occurence found."},
    {216, u"Macro is loaded."},
    {217, u"Do you want to save the sigla with the template?"},
    {227, u"Script Rendition Error"},
    {228, u"The preferred script mechanism for this document is not available on this system. The QRX "
          u"Classical rendition is used instead."},
    {229, u"Misplaced Mss"},
    {231, u"All mss in the search range are valid."},
    {232, u"Complex Script Detected"},
    {233, u"You are inserting characters belonging to a complex script. Do you want to enable complex "
          u"rendering? (\"Format - Document - Characters - Complex\")."},
    {234, u"You are inserting characters belonging to a complex script. Basic rendering is still "
          u"guaranteed. However some features will be available only if you enable complex rendering "
          u"(\"Format - Document - Characters - Complex\"). Do you want to enable it now?"},
    {244, u"Critical Error"},
    {245, u"Could not save document.\n\n%s"},
    {274, u"Preserve Clipboard Data?"},
    {275, u"You have put large amounts of text into the clipboard.\nShall these data remain available to other "
          u"applications?"},
    {276, u"Apparatus transfer"},
    {277, u"The two texts did not match.\nOnly %d of %d entries were transferred.\n\nFirst problematic "
          u"difference occurred around word %d."},
    {278, u"%d entries were successfully transferred."},
    {279, u"Importing variants... Press <Esc> to abort."},
    {280, u"Search"},
    {281, u"The search has reached the end of the text. Do you want to continue the search from the top?"},
    {284, u"Export Sources"},
    {285, u"Do you want to abort the export process?"},
    {294, u"Save Temporary Apparatus"},
    {295, u"You have exported one or more ordered apparatus. Do you want to keep these?"},
    {298, u"Please note that this file is read-only. If you modify it, you will only be able to save it "
          u"under a different name."},
    {299, u"Read-Only File"},
    {317, u"Missing Associated Documents"},
    {318, u"Could not find:\n%s"},
    {326, u"Missing Documents"},
    {327, u"The following documents have not been found during the updating process; some references may "
          u"therefore be wrong:\n\n%s"},
    {328, u"Play Macro"},
    {329, u"How many times do you want to repeat the macro?"},
    {337, u"Please note that OpenType is not available on this system."},
    {341, u"Doubtful Format"},
    {342, u"Defining 'Page break', 'Keep with next' or 'Hidden' in a standard temple is generally not "
          u"useful. Correct this setting?"},
    {343, u"- Default -"},
    {344, u"- User-defined -"},
    {350, u"The document \n%s\nwas not found. Has it been renamed? Would you like to locate it?"},
    {351, u"File not found"},
    {352, u"Locate document \"%s\""},
    {376, u"&Record"},
    {377, u"Stop &recording"},
    {378, u"No Witnesses Found"},
    {379, u"No apparatus of available sources was found, or no sources are defined for the present "
          u"passage."},
    {385, u"No further missing glyph found."},
    {406, u"Could not read file."},
    {417, u"Potential Version Conflict"},
    {418, u"This is a QRX v.%s document. After saving with v.%s, you will not be able to open it with "
          u"earlier versions of the software.\nOverwrite nevertheless?"},
    {419, u"The number of footnote references in the text does not match the number of notes. Proceed "
          u"anyway? (Matching will be based on proximity)"},
    {420, u"Repair Footnotes"},
    {421, u"Evaluating configurations: %d"},
    {430, u"Genealogical data"},
    {431, u"Unable to run %s."},
    {436, u"Switch variants"},
    {437, u"This appear to be a comment rather than a true variant and cannot therefore replace the "
          u"reading of the text."},
    {442, u"This is a QRX v.%s document. Do you want to save it as a v.%s document?\nIf you answer with "
          u"\"no\", the current version format is kept, but you may lose some recent features.\n(In order "
          u"to change this later, go to Format - Document - Legacy)"},
    {445, u"Refresh Bibliography"},
    {446, u"Do you want to replace existing bibliographic references with their latest versions?"},
    {469, u"Open Macro File"},
    {473, u"The specified text could not be found.\nPlease note that you have searched only in '%s'."},
    {474, u"Edit Macro \"%s\""},
    {475, u"S&top"},
    {476, u"Change Reading"},
    {478, u"At this position, the apparatus is too complex for switching variants."},
    {484, u"Version conflict"},
    {485, u"This will require saving your document in %s format.\nYou will not be able to revert to an "
          u"earlier file format. Do you want to proceed?"},
    {487, u"Make Entry Positive"},
    {488, u"This entry appears to include all relevant witnesses."},
    {501, u"Justified"},
    {502, u"Left"},
    {503, u"Right"},
    {504, u"Center"},
    {505, u"Inner margin"},
    {506, u"Outer margin"},
    {507, u"Right justified"},
    {508, u"Center justified"},
    {509, u"Inner mrg. justif."},
    {510, u"Outer mrg. justif."},
    {511, u"Justify all"},
    {516, u"Format"},
    {517, u"You are going to make the actual setting default for all new files.\nDo you want to proceed?"},
    {532, u"Text"},
    {533, u"Inner Margin"},
    {534, u"Outer Margin"},
    {535, u"Header & Footer"},
    {536, u"Notes"},
    {537, u"Apparatus"},
    {601, u"Import File"},
    {631, u"Text"},
    {632, u"Chapter"},
    {633, u"Inner Mrg."},
    {634, u"Outer Mrg."},
    {635, u"Command"},
    {660, u"Abort Formatting?"},
    {661, u"If you abort the formatting procedure, already formatted parts of the document will stay "
          u"formatted.\nAbort formatting?"},
    {662, u"Cannot Connect to Microsoft Word. Note that Miscrosoft Word must be installed to import Word "
          u"documents. Please import an RTF version of your document."},
    {663, u"The XML document could not be interpreted."},
    {900, u"Don't print"},
    {901, u"Footnotes"},
    {902, u"Footnotes and section end"},
    {903, u"Section end"},
    {904, u"Document end"},
    {1100, u"&Undo"},
    {1101, u"&Undo: %s"},
    {1102, u"&Redo"},
    {1103, u"&Redo: %s"},
    {1104, u"Sigla import"},
    {1105, u"Edit"},
    {1106, u"Sigla"},
    {1107, u"Default paragraph format"},
    {1108, u"Change paragraph template"},
    {1109, u"New paragraph template"},
    {1110, u"Default font format"},
    {1111, u"Change font template"},
    {1112, u"New font template"},
    {1113, u"Paragraph format"},
    {1114, u"Font format"},
    {1115, u"Edit paragraph template"},
    {1116, u"Edit font template"},
    {1117, u"Resolve sigla"},
    {1118, u"Build sigla"},
    {1119, u"Build sigla (no groups)"},
    {1120, u"Refresh sigla"},
    {1121, u"Paste"},
    {1122, u"Hyphenation"},
    {1123, u"Reference markup"},
    {1124, u"Margin format"},
    {1125, u"Change margin template"},
    {1126, u"Autotext"},
    {1127, u"Insert margin"},
    {1128, u"Delete"},
    {1129, u"Insert text"},
    {1130, u"Replace"},
    {1131, u"Insert tag"},
    {1132, u"Sort"},
    {1133, u"Swap margin"},
    {1134, u"Transliterate"},
    {1135, u"Casing"},
    {1136, u"Insert sigla"},
    {1137, u"Alternate glyph"},
    {1138, u"Reference format"},
    {1139, u"Insert reference"},
    {1140, u"Redirect reference"},
    {1141, u"Delete reference"},
    {1142, u"Change to text"},
    {1143, u"Section format"},
    {1144, u"Synchronisation numbers"},
    {1145, u"Chapter format"},
    {1146, u"Insert chapter"},
    {1147, u"Insert TOC"},
    {1148, u"Document format"},
    {1149, u"Collation"},
    {1150, u"Settings"},
    {1151, u"Hyperlink"},
    {1152, u"Section break"},
    {1153, u"Transcription"},
    {1154, u"Ordered apparatus"},
    {1155, u"Repair footnotes"},
    {1156, u"Drag&Drop"},
    {1157, u"Transform reference"},
    {1158, u"Paste paragraph format"},
    {1159, u"Paste font format"},
    {1160, u"Macro"},
    {1161, u"Update index"},
    {1162, u"Format index"},
    {1163, u"Scale object"},
    {1164, u"Shift reference"},
    {1165, u"Format numbering"},
    {1166, u"Change text reading"},
    {1167, u"Update references"},
    {1168, u"Collation entry"},
    {1169, u"Tagging"},
    {1170, u"Format bibliography"},
    {1171, u"RegEx transformation"},
    {1172, u"Copy header"},
    {1173, u"Replace all"},
    {1174, u"Positive apparatus entry"},
    {1200, u"Templates of the default format in the settings could not be read and were left out:\n\n%s"},
    {1230, u"The macro file %s is damaged: line %d is no macro command.\n\nThe macro was not loaded."},
    {1231, u"Play the macro file %s?\n\nA macro performs editing commands in the open documents and may play "
           u"further macro files. Play only macros from people you trust."},
};

// Evaluated by the compiler, which is possible because Strings is constexpr too. It compares
// neighbours only, and that is enough: if each id is greater than the one before it, the whole
// table is in order.
constexpr bool IsStrictlyAscending()
{
    // Starts at 1 because each entry is compared with the one before it; from 0 the index i - 1
    // would wrap round to a huge number. The >= refuses equal ids as well as falling ones: 20
    // followed by 20 fails just as 21 followed by 20 does.
    for (size_t i = 1; i < std::size(Strings); ++i)
        if (Strings[i - 1].id >= Strings[i].id)
            return false;
    return true;
}
// A new entry has to go in at its place by number. Put at the end, an id 1175 would follow 1231,
// the check would give false and the build would stop here instead of LoadStr missing texts at run
// time.
static_assert(IsStrictlyAscending(), "the string table must be sorted by id, one entry per id");

}  // namespace

// An id without an entry gives a null QString and no error, so a caller that passes the result
// straight on shows an empty text. The table is initialised at compile time and can therefore be
// read even while other static objects are still being constructed.
QString LoadStr(int32_t id)
{
    // Gives the first entry whose id is not below the wanted one, in a number of steps that grows
    // with the logarithm of the table's size. The lambda takes the entry first and the number
    // second, the order in which std::lower_bound calls it; std::upper_bound passes them the other
    // way round, so the lambda would not fit there.
    const auto found = std::lower_bound(std::begin(Strings), std::end(Strings), id,
                                        [](const TStringEntry& e, int32_t key) { return e.id < key; });
    // lower_bound also answers for ids that are missing: 5 lands on the entry for 7, and 2000
    // lands on the end. The test for the end must come first, as there is no entry there whose id
    // could be read.
    if (found == std::end(Strings) || found->id != id)
        return QString();
    // Without a length, fromUtf16 reads up to the terminating zero of the literal. It copies the
    // characters into a new string, so callers may change the result, as the index build does when
    // it replaces "%d" by a number, and the table stays as it is.
    return QString::fromUtf16(found->text);
}

// The ids come out ascending and without duplicates, because they are taken in table order and the
// check above holds for it. The vector is the caller's own.
std::vector<int32_t> StringTableIds()
{
    std::vector<int32_t> ids;
    // The final size is known, so one allocation is enough and the vector does not grow step by
    // step in the loop.
    ids.reserve(std::size(Strings));
    for (const TStringEntry& entry : Strings)
        ids.push_back(entry.id);
    return ids;
}
