/*
 * Holds the automation type library as constant tables and offers lookups over them. Interfaces
 * point to their member rows, classes name the interface they answer, and enumerations keep their
 * values as text. The introspection XML is generated from these rows, so a change here changes
 * what clients are told. Names link the tables to one another, and a rename must therefore be made
 * wherever the name is used. Lookups compare names exactly, including case, and give null when
 * nothing matches. The tables are never written to, so calls can come in any order.
 */
#include "app/automation/AutomationMembers.h"

#include <QStringList>

namespace {

using K = TAutoKind;
// Type name for integer members with three states. The third one, mixed=2, is why they are typed
// "i" and not "b".
constexpr const char* Tri = "OLE_TRISTATE";
// Help text giving the unit: a value of 125 stands for 12.5 millimeters.
constexpr const char* TenthMm = "Tenth of millimeters";
// Help text giving the unit: a value of 120 stands for 12 points.
constexpr const char* TenthPt = "Tenth of point";

// The columns are name, kind, parameters, result type, dispatch id, type name and help text. Types
// are D-Bus signatures: "s" is a string, "b" a boolean, "i" a 32-bit integer and "o" an object
// path. An empty result means that nothing is returned. Ids are written out by hand and do not
// follow the row order, so a new row needs an id not yet used in its interface.
constexpr TAutoMember ApplicationMembers[] = {
    {"OpenFile", K::Method, "s FileName", "o", 1, "", ""},
    {"Quit", K::Method, "", "", 2, "", ""},
    {"CloseFiles", K::Method, "", "", 3, "", ""},
    {"ActiveDocument", K::Get, "", "o", 7, "Document", ""},
    {"Visible", K::GetSet, "", "b", 4, "", ""},
    {"ImportFile", K::GetWithParam, "s FileName", "o", 6, "Document", ""},
    {"RecordMacroStart", K::Method, "", "", 8, "", ""},
    {"SaveMacro", K::Method, "s FileName", "", 9, "", ""},
    {"LoadMacro", K::Method, "s FileName", "", 10, "", ""},
    {"PlayMacro", K::Method, "", "", 11, "", ""},
    {"PlayMacroFromFile", K::Method, "s FileName", "", 12, "", ""},
    {"SynchronizeAlways", K::GetSet, "", "b", 13, "", ""},
    {"RecordMacroStop", K::Method, "", "", 14, "", ""},
    {"NewFile", K::Method, "", "o", 201, "", ""},
    {"Overwrite", K::GetSet, "", "b", 202, "", ""},
    {"Expand", K::GetSet, "", "b", 203, "", ""},
    {"SyncDocumentsAlways", K::GetSet, "", "b", 204, "", ""},
};

// Notes and Apparatus need a number to pick a window, hence the getter with a parameter. The
// single parameter of Print is a dictionary from strings to variants; its signature holds neither
// comma nor blank, so AutoParams still splits it properly into "a{sv}" and "Options".
constexpr TAutoMember DocumentMembers[] = {
    {"Close", K::Method, "", "", 1, "", ""},
    {"UpdateAllReferences", K::Method, "", "", 11, "", ""},
    {"Save", K::Method, "", "", 3, "", ""},
    {"MainText", K::Get, "", "o", 4, "TextWindow", ""},
    {"HeaderAndFooter", K::Get, "", "o", 5, "Window", ""},
    {"Notes", K::GetWithParam, "i Number", "o", 6, "Window", ""},
    {"Apparatus", K::GetWithParam, "i Number", "o", 7, "Window", ""},
    {"Dirty", K::Get, "", "b", 8, "", ""},
    {"Description", K::GetSet, "", "s", 9, "", ""},
    {"FileName", K::Get, "", "s", 10, "", ""},
    {"OpenAssociatedDocuments", K::Method, "", "", 2, "", ""},
    {"SaveAs", K::Method, "s Name", "", 12, "", ""},
    // Range, FromPage, ToPage, Pages and Reverse, each optional: an absent
    // key leaves the print dialog's value.
    {"Print", K::Method, "a{sv} Options", "", 13, "", ""},
    {"BringToFront", K::Method, "", "", 14, "", ""},
    {"SiglaSolveAll", K::Method, "", "", 15, "", ""},
    {"SiglaBuildAll", K::Method, "", "", 16, "", ""},
};

// The type name says what a bare "o" or "i" stands for: a class from CoClasses, as Range for
// Selection, or an enumeration from Enums, as qrxDisplayMode for DisplayMode. It is plain text
// that the compiler does not check against those tables.
constexpr TAutoMember WindowMembers[] = {
    {"Close", K::Method, "", "", 1, "", ""},
    {"InsertText", K::Method, "s Text", "", 2, "", ""},
    {"Selection", K::Get, "", "o", 3, "Range", ""},
    {"Undo", K::Method, "", "", 4, "", ""},
    {"GotoBookmark", K::Method, "i Number", "", 8, "", ""},
    {"DisplayMode", K::GetSet, "", "i", 9, "qrxDisplayMode", ""},
    {"ShowNonprintingCharacters", K::GetSet, "", "b", 10, "", ""},
    {"Redo", K::Method, "", "", 201, "", ""},
};

// For a method without a result, the type name describes an integer parameter instead: qrxCollapse
// belongs to Where of Collapse, and qrxNotesType to NotesType of NewReference. Square brackets
// mark a parameter as optional, as for Select of Move.
constexpr TAutoMember RangeMembers[] = {
    {"Text", K::GetSet, "", "s", 1, "", ""},
    {"Move", K::Method, "i Count,[b Select]", "", 2, "", ""},
    {"Font", K::Get, "", "o", 3, "Font", ""},
    {"Find", K::Get, "", "o", 4, "Find", ""},
    {"Paragraph", K::Get, "", "o", 5, "Paragraph", ""},
    {"FormatText", K::GetSet, "", "o", 6, "FormatText", ""},
    {"CreateRange", K::Get, "", "o", 7, "Range", ""},
    {"Cut", K::Method, "", "", 8, "", ""},
    {"Copy", K::Method, "", "", 9, "", ""},
    {"Paste", K::Method, "", "", 10, "", ""},
    {"ChangeToNormalText", K::Method, "", "", 11, "", ""},
    {"DeleteReference", K::Method, "", "", 12, "", ""},
    {"CleanReference", K::Method, "", "", 13, "", ""},
    {"SiglaSolveBlock", K::Method, "", "", 16, "", ""},
    {"SiglaBuildBlock", K::Method, "", "", 17, "", ""},
    {"NewReference", K::Method, "i NotesType,i NotesNumber", "", 18, "qrxNotesType", ""},
    {"NewCrossReference", K::Method, "o Target", "", 19, "", ""},
    {"PageReference", K::Get, "", "o", 21, "FormatText", ""},
    {"InsertSection", K::Method, "", "", 22, "", ""},
    {"ExpandAutotext", K::Method, "", "", 23, "", ""},
    {"MakeChapterIdentifier", K::Method, "", "", 24, "", ""},
    {"InsertInnerMargin", K::Method, "s Text", "", 25, "", ""},
    {"InsertOuterMargin", K::Method, "s Text", "", 26, "", ""},
    {"InsertCommand", K::Method, "s Text", "", 27, "", ""},
    {"InsertHTMLTag", K::Method, "s Tag", "", 28, "", ""},
    {"DefaultFontFormat", K::Method, "", "", 33, "", ""},
    {"DefaultTemplateFormat", K::Method, "", "", 34, "", ""},
    {"GotoNextDirtyReference", K::Method, "", "", 35, "", ""},
    {"CrossReferenceTarget", K::Get, "", "o", 36, "Range", ""},
    {"SetBookmark", K::Method, "i Number", "", 37, "", ""},
    {"SynchronizeDocument", K::Method, "", "", 38, "", ""},
    {"GotoNormalText", K::Method, "", "", 39, "", ""},
    {"Pos1", K::Get, "", "i", 14, "", ""},
    {"Pos2", K::Get, "", "i", 15, "", ""},
    {"InsertTEITag", K::Method, "s Tag", "", 20, "", ""},
    {"Collapse", K::Method, "i Where", "", 29, "qrxCollapse", ""},
    {"CrossReference", K::Get, "", "o", 201, "FormatText", ""},
    {"IndexNumber", K::Get, "", "o", 202, "FormatText", ""},
    {"SiglaBuildSingle", K::Method, "", "", 203, "", ""},
    {"ExpandToParagraph", K::Method, "", "", 204, "", ""},
    {"RegExTransform", K::Method, "s FileName", "", 205, "", ""},
    {"PasteAs", K::Method, "i Format", "", 206, "", ""},
    {"Transliterate", K::Method, "s FileName", "", 207, "", ""},
    {"ChangeCasing", K::Method, "i Mode", "", 208, "qrxCasing", ""},
};

// Switches such as Bold are three-state integers, so a range that is partly bold can be reported
// as 2. Sizes are in tenths of points: 10.5 points is 105.
constexpr TAutoMember FontMembers[] = {
    {"Name", K::GetSet, "", "s", 1, "", ""},
    {"Bold", K::GetSet, "", "i", 2, Tri, ""},
    {"Italic", K::GetSet, "", "i", 3, Tri, ""},
    {"Hidden", K::GetSet, "", "i", 4, Tri, ""},
    {"Strikeout", K::GetSet, "", "i", 5, Tri, ""},
    {"Underline", K::GetSet, "", "i", 6, Tri, ""},
    {"Capitals", K::GetSet, "", "i", 7, Tri, ""},
    {"SmallCaps", K::GetSet, "", "i", 8, Tri, ""},
    {"Size", K::GetSet, "", "i", 9, "", "Tenth of points"},
    {"Position", K::GetSet, "", "i", 10, "", "Tenth of points"},
    {"Width", K::GetSet, "", "i", 11, "", "Tenth of points"},
    {"Language", K::GetSet, "", "i", 12, "", "Use Word constants"},
    {"Clear", K::Method, "", "", 13, "", ""},
    {"RTL", K::GetSet, "", "i", 201, Tri, ""},
    {"Color", K::GetSet, "", "i", 202, "", ""},
};

// These rows also serve IFind, which names IReplace as its base. A row added here therefore
// becomes part of the find interface too.
constexpr TAutoMember ReplaceMembers[] = {
    {"Font", K::Get, "", "o", 1, "Font", ""},
    {"Text", K::GetSet, "", "s", 4, "", ""},
    {"Paragraph", K::Get, "", "o", 5, "Paragraph", ""},
    {"ParagraphTemplate", K::GetSet, "", "s", 201, "", ""},
    {"FontTemplate", K::GetSet, "", "s", 202, "", ""},
};

// Only what IFind adds to IReplace is listed. The ids must not meet those of the base, which uses
// 1, 4, 5, 201 and 202; the rows here use 2, 3 and 301 to 306.
constexpr TAutoMember FindMembers[] = {
    {"Execute", K::Method, "", "i", 2, "", ""},
    {"Replacement", K::Get, "", "o", 3, "Replace", ""},
    {"RegEx", K::GetSet, "", "b", 301, "", ""},
    {"CaseSensitive", K::GetSet, "", "b", 302, "", ""},
    {"WholeWords", K::GetSet, "", "b", 303, "", ""},
    {"Decompose", K::GetSet, "", "b", 304, "", ""},
    {"NoDiacritics", K::GetSet, "", "b", 305, "", ""},
    {"SearchIn", K::GetSet, "", "i", 306, "qrxSearchWhere", ""},
};

// Shared base of IParagraph and IMarginParagraph. An id added here must be free in both of those
// tables as well. Distances across the page are in tenths of millimeters, while line height and
// vertical space are in tenths of points.
constexpr TAutoMember ParagraphPartMembers[] = {
    {"Font", K::Get, "", "o", 3, "Font", ""},
    {"FromMargin", K::GetSet, "", "i", 2, "", TenthMm},
    {"Width", K::GetSet, "", "i", 4, "", TenthMm},
    {"Left", K::GetSet, "", "i", 5, "", TenthMm},
    {"Right", K::GetSet, "", "i", 6, "", TenthMm},
    {"LineHeight", K::GetSet, "", "i", 8, "", TenthPt},
    {"ExactLineHeight", K::GetSet, "", "i", 9, Tri, ""},
    {"Indent", K::GetSet, "", "i", 10, "", TenthMm},
    {"SpaceBefore", K::GetSet, "", "i", 11, "", TenthPt},
    {"SpaceAfter", K::GetSet, "", "i", 12, "", TenthPt},
    {"Alignment", K::GetSet, "", "i", 14, "qrxAlignment", ""},
    {"GreekPoetry", K::GetSet, "", "i", 20, Tri, ""},
};

// The ids fill gaps left by IParagraphPart: 1, 7 and 13, for instance, are unused there.
// InnerMargin and OuterMargin lead to objects of the sibling interface, which has the same base.
constexpr TAutoMember ParagraphMembers[] = {
    {"InnerMargin", K::Get, "", "o", 100, "MarginParagraph", ""},
    {"OuterMargin", K::Get, "", "o", 101, "MarginParagraph", ""},
    {"VerticalJustificationInterlin", K::GetSet, "", "i", 13, "", TenthPt},
    {"PageBreak", K::GetSet, "", "i", 15, Tri, ""},
    {"ColumnBreak", K::GetSet, "", "i", 16, Tri, ""},
    {"WidowControl", K::GetSet, "", "i", 17, Tri, ""},
    {"KeepWithNext", K::GetSet, "", "i", 18, Tri, ""},
    {"KeepOnOnePage", K::GetSet, "", "i", 19, Tri, ""},
    {"Template", K::GetSet, "", "s", 1, "", ""},
    {"OrphanControl", K::GetSet, "", "i", 7, Tri, ""},
    {"VerticalJustificationAbove", K::GetSet, "", "i", 21, "", ""},
};

// Ids 1, 7 and 13 also occur in ParagraphMembers. That is no clash, because neither interface is
// the base of the other; only the ids of IParagraphPart have to be avoided.
constexpr TAutoMember MarginParagraphMembers[] = {
    {"PrintLineNumbers", K::GetSet, "", "i", 1, "qrxLineNumbers", ""},
    {"LineNumbersStep", K::GetSet, "", "i", 7, "", ""},
    {"LineNumbersMinimalWidth", K::GetSet, "", "i", 13, "", ""},
};

// Both rows are plain getters, so clients can read a format text but not change it through this
// interface.
constexpr TAutoMember FormatTextMembers[] = {
    {"Text", K::Get, "", "s", 1, "", ""},
    {"Handle", K::Get, "", "i", 2, "", ""},
};

// The columns are name, base, interface id, version, flags, help text and members. A missing base
// must be nullptr, since the introspection tests the pointer, whereas missing flags must be an
// empty string, since it reads the first character. A base is given without the bus prefix and
// must be the name of another row.
constexpr TAutoInterface Interfaces[] = {
    {"IApplication", nullptr, "{BE8648E1-61A4-11D5-AF4D-B13CE1887D4F}", "7.0", "non-extensible",
     "Dispatch interface for Application Object", ApplicationMembers},
    {"IDocument", nullptr, "{249020EC-64A2-11D5-90DA-006097525626}", "1.0", "",
     "Dispatch interface for Document Object", DocumentMembers},
    {"IWindow", nullptr, "{249020F0-64A2-11D5-90DA-006097525626}", "1.0", "",
     "Dispatch interface for Window Object", WindowMembers},
    {"ITextWindow", "IWindow", "{343E0AE9-B366-4589-AD6C-03F597910ABC}", "1.0", "",
     "Dispatch interface for TextWindow Object", {}},
    {"IRange", nullptr, "{4EAA00D5-6572-11D5-90DB-006097525626}", "1.0", "",
     "Dispatch interface for Range Object", RangeMembers},
    {"IFont", nullptr, "{40DCFFF4-66F8-11D5-90DE-006097525626}", "1.0", "",
     "Dispatch interface for Font Object", FontMembers},
    {"IReplace", nullptr, "{CFA4D7C1-6940-11D5-90DF-006097525626}", "1.0", "",
     "Dispatch interface for FindData Object", ReplaceMembers},
    {"IFind", "IReplace", "{C7E4EF01-6A30-11D5-90E1-006097525626}", "1.0", "",
     "Dispatch interface for Find Object", FindMembers},
    {"IParagraphPart", nullptr, "{DB8942C0-6A88-11D5-8CFC-84DF105D7F5C}", "1.0", "hidden",
     "Dispatch interface for ParagraphPartObject", ParagraphPartMembers},
    {"IParagraph", "IParagraphPart", "{429EAE20-6CDF-11D5-8CFC-CB840767C20F}", "1.0", "",
     "Dispatch interface for Paragraph Object", ParagraphMembers},
    {"IMarginParagraph", "IParagraphPart", "{429EAE24-6CDF-11D5-8CFC-CB840767C20F}", "1.0", "",
     "Dispatch interface for MarginParagraph Object", MarginParagraphMembers},
    {"IFormatText", nullptr, "{D60BEB60-6EE1-11D5-AF4D-C794CB3EDA4D}", "1.0", "",
     "Dispatch interface for FormatText Object", FormatTextMembers},
};

// The columns are name, class id, interface and help text. The interface must be spelled as in
// Interfaces. The class id is a separate identifier from the interface id there, and the two must
// not be swapped.
constexpr TAutoCoClass CoClasses[] = {
    {"Application", "{BE8648E3-61A4-11D5-AF4D-B13CE1887D4F}", "IApplication", "Application Object"},
    {"Document", "{249020EE-64A2-11D5-90DA-006097525626}", "IDocument", "Document Object"},
    {"Window", "{249020F2-64A2-11D5-90DA-006097525626}", "IWindow", "Window Object"},
    {"Range", "{4EAA00D7-6572-11D5-90DB-006097525626}", "IRange", "Range Object"},
    {"Font", "{40DCFFF6-66F8-11D5-90DE-006097525626}", "IFont", "Font Object"},
    {"Replace", "{CFA4D7C3-6940-11D5-90DF-006097525626}", "IReplace", "FindData Object"},
    {"Find", "{C7E4EF03-6A30-11D5-90E1-006097525626}", "IFind", "Find Object"},
    {"ParagraphPart", "{DB8942C2-6A88-11D5-8CFC-84DF105D7F5C}", "IParagraphPart", "ParagraphPart Object"},
    {"Paragraph", "{429EAE22-6CDF-11D5-8CFC-CB840767C20F}", "IParagraph", "Paragraph Object"},
    {"MarginParagraph", "{429EAE26-6CDF-11D5-8CFC-CB840767C20F}", "IMarginParagraph", "MarginParagraph Object"},
    {"FormatText", "{D60BEB62-6EE1-11D5-AF4D-C794CB3EDA4D}", "IFormatText", "FormatText Object"},
    {"TextWindow", "{45FE7FE1-F350-48AA-94B0-24CDCBF8BD8F}", "ITextWindow", "TextWindow Object"},
};

// The values are one comma-separated text of name=number pairs. Where it runs over several
// literals the compiler joins them as they stand, so a line that is continued has to end with its
// comma. An empty id is allowed, as for OLE_TRISTATE.
constexpr TAutoEnum Enums[] = {
    {"qrxAlignment", "{429EAE41-6CDF-11D5-8CFC-CB840767C20F}",
     "qrxAlignJustified=0,qrxAlignLeft=1,qrxAlignRight=2,qrxAlignCenter=3,qrxAlignInnerMargin=4,"
     "qrxAlignOuterMargin=5,qrxAlignRightJustified=6,qrxAlignCenterJustified=7,"
     "qrxAlignInnerMarginJustified=8,qrxAlignOuterMarginJustified=9,qrxAlignJustifyAll=10"},
    {"qrxLineNumbers", "{429EAE43-6CDF-11D5-8CFC-CB840767C20F}",
     "qrxLineNumbersDefault=0,qrxLineNumbersNone=1,qrxLineNumbersPage=2,qrxLineNumbersChapter=3,"
     "qrxLineNumbersRow=4,qrxLineNumbersSkipForChapter=5,qrxLineNumbersSkipForAll=6"},
    {"qrxNotesType", "{07271BC0-74AF-11D5-8CFC-F47A7DA34415}", "qrxApparatus=1,qrxNotes=0"},
    {"qrxDisplayMode", "{07271BC1-74AF-11D5-8CFC-F47A7DA34415}", "qrxEdit=0,qrxMadeUp=1"},
    {"qrxPrintPageFaces", "{4A7CB181-9246-11D5-90FB-006097525626}",
     "qrxPrintBothFaces=0,qrxPrintOddPages=1,qrxPrintEvenPages=2"},
    {"qrxPrintRange", "{4A7CB182-9246-11D5-90FB-006097525626}",
     "qrxPrintAllPages=0,qrxPrintPageNums=1,qrxPrintSelection=2"},
    {"qrxCollapse", "{8056759C-3857-43CE-8A9C-E51F37319A40}", "qrxCollapseStart=0,qrxCollapseEnd=1"},
    {"qrxSearchWhere", "{ED17AE8E-92F2-4F18-A2F8-3E02F8F5D1F3}",
     "qrxSearchAll=0,qrxSearchText=1,qrxSearchChapter=2,qrxSearchInnerMrg=3,qrxSearchOuterMrg=4,"
     "qrxSearchCommands=5"},
    {"qrxCasing", "{E22FECA0-C46F-4FA2-AAF0-0AD47453FCAF}",
     "qrxLowercase=0,qrxUppercase=1,qrxLowercaseCapital=2,qrxFirstLowercase=3,qrxFirstUppercase=4,"
     "qrxFirstLowercaseCapital=5"},
    {"OLE_TRISTATE", "", "off=0,on=1,mixed=2"},
};

// Removes the bus prefix once from the front; a name without it comes back unchanged.
QString WithoutPrefix(const QString& name)
{
    return name.startsWith(QLatin1String(AutoBusPrefix)) ? name.mid(int(qstrlen(AutoBusPrefix))) : name;
}

}  // namespace

// The span looks at a static table, so nothing is copied and it stays valid while the program
// runs.
std::span<const TAutoInterface> AutoInterfaces()
{
    return Interfaces;
}

std::span<const TAutoCoClass> AutoCoClasses()
{
    return CoClasses;
}

std::span<const TAutoEnum> AutoEnums()
{
    return Enums;
}

// Accepts the bare name, such as "IFont", and the same name behind the bus prefix. The pointer
// leads into the static table, so the caller must not delete it.
const TAutoInterface* FindAutoInterface(const QString& name)
{
    const QString bare = WithoutPrefix(name);
    for (const TAutoInterface& i : Interfaces)
        if (bare == QLatin1String(i.Name))
            return &i;
    return nullptr;
}

// Takes the bare name only: unlike FindAutoInterface it strips no prefix, so a prefixed class name
// gives null.
const TAutoCoClass* FindAutoCoClass(const QString& name)
{
    for (const TAutoCoClass& c : CoClasses)
        if (name == QLatin1String(c.Name))
            return &c;
    return nullptr;
}

// Searches the interface's own rows and not those of its base. "Font" is not found on IFind
// although IReplace has it, and ITextWindow finds nothing at all; a caller that wants inherited
// members has to follow Base itself.
const TAutoMember* FindAutoMember(const TAutoInterface& i, const QString& name)
{
    for (const TAutoMember& m : i.Members)
        if (name == QLatin1String(m.Name))
            return &m;
    return nullptr;
}

// A read-write property counts twice, once for reading and once for writing. IWindow has 8 rows,
// two of them read-write, which makes 10. Members of the base are left out, so ITextWindow gives
// 0.
int32_t AutoFunctionCount(const TAutoInterface& i)
{
    int32_t count = 0;
    for (const TAutoMember& m : i.Members)
        count += m.Kind == TAutoKind::GetSet ? 2 : 1;
    return count;
}

// Parses the parameter column, keeping its order. "i Count,[b Select]" becomes Count of type "i",
// which is required, and Select of type "b", which is optional.
QList<TAutoParam> AutoParams(const char* in)
{
    QList<TAutoParam> params;
    // Skipping empty parts makes an empty column give an empty list instead of one nameless
    // parameter. The loop variable is a copy because it is trimmed and cut below.
    for (QString part : QString::fromLatin1(in).split(u',', Qt::SkipEmptyParts)) {
        TAutoParam p;
        part = part.trimmed();
        // The brackets go before type and name are separated, otherwise they would end up in both.
        // "[b Select]" has 10 characters; the 8 from position 1 are "b Select".
        if (part.startsWith(u'[') && part.endsWith(u']')) {
            p.Optional = true;
            part = part.mid(1, part.size() - 2);
        }
        // The first blank divides type from name: in "b Select" it is at 1, which leaves "b" and
        // "Select". An entry needs that blank, since without one the index is -1 and both fields
        // receive the whole text.
        const qsizetype blank = part.indexOf(u' ');
        p.Type = part.left(blank);
        p.Name = part.mid(blank + 1);
        params.append(p);
    }
    return params;
}
