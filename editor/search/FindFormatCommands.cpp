/*
 * Changes one searched format in response to one command number. Numbers that stand for an on/off
 * attribute are looked up first and cycled; the rest go through a switch that writes to the
 * character format, the first element of the paragraph format or a template name. Nothing is
 * redrawn here: the result only says whether the number was handled, and the caller refreshes its
 * display on true.
 */
#include "editor/search/FindFormatCommands.h"

#include "core/search/SearchCodes.h"
#include "core/search/TSearchData.h"

namespace {

// Attribute numbers of the character format's text-form letters.
constexpr int32_t AttrItalic = 0, AttrBold = 1, AttrStrikeOut = 3, AttrCaps = 4, AttrHidden = 5, AttrRTL = 6,
                  AttrSmallCaps = 7, AttrSuperscript = 8, AttrSubscript = 9;

// The attribute a command cycles, -1 for none.
int32_t CycledAttribute(int32_t id)
{
    // Most attributes have a short number and the same number plus 41000. The last two break that
    // pattern: 124 pairs with 41111 and 125 with 41112.
    switch (id) {
    case 103: case 41103: return AttrBold;
    case 104: case 41104: return AttrItalic;
    case 105: case 41105: return AttrCaps;
    case 106: case 41106: return AttrSmallCaps;
    case 108: case 41108: return AttrStrikeOut;
    case 109: case 41109: return AttrHidden;
    case 110: case 41110: return AttrRTL;
    case 124: case 41111: return AttrSuperscript;
    case 125: case 41112: return AttrSubscript;
    default: return -1;
    }
}

// Not searched (0), on (1), off (2), not searched.
void CycleAttribute(TSchrift& S, int32_t n)
{
    const uint32_t state = S.GetSchriftFlag(n);
    S.SetSchriftFlag(n, state == 0 ? 1u : state == 1 ? 2u : 0u);
}

// Not set and every other value become single, single becomes none, none
// becomes not set.
void CycleUnderline(TSchrift& S)
{
    // Starting from not set, repeated commands give 0, then -1, then not set again; a special
    // underline such as 3 goes to 0 first.
    if (S.Underline == 0)
        S.Underline = -1;
    else if (S.Underline == -1)
        S.Underline = FormatAlgebra::NotSetInt;
    else
        S.Underline = 0;
}

// The no-template marker given again while set clears the name.
void SetTemplateName(QString& target, const QString& name)
{
    // Only the marker, a single character U+0001, toggles. An ordinary name given twice is simply
    // stored again.
    const QString marker(QChar(1));
    if (name == marker && target == marker)
        target.clear();
    else
        target = TSearchData::CutTemplateName(name);
}

}  // namespace

bool ApplyFindFormatCommand(TSearchData& D, int32_t id, const TCommandArg& arg, int64_t lParam, bool replaceData)
{
    TSchrift& S = D.Schrift;
    TAbsatzTeil& P = D.Absatz.A[0];
    if (const int32_t n = CycledAttribute(id); n >= 0) {
        CycleAttribute(S, n);
        return true;
    }
    switch (id) {
    case 101:
        S.SchriftSetFontName(ArgString(arg));
        if (replaceData) {
            // The character set restarts from the default before it is corrected, so the previous
            // font's set is not the starting point.
            S.Charset = DefaultSchrift.Charset;
            S.CorrectCharset();
        }
        return true;
    case 102:
        // Sizes 30 to 1600 are taken. With 29 or 1601 the old size stays, yet the command still
        // counts as handled.
        if (const int32_t size = ArgInt(arg); size > 29 && size <= 1600)
            S.Size = size;
        return true;
    case 107:
    case 41107: CycleUnderline(S); return true;
    case 111: SetTemplateName(D.Template, ArgString(arg)); return true;
    case 129: SetTemplateName(D.FontTemplate, ArgString(arg)); return true;
    case 112:
    case 113:
    case 114:
    case 115:
    case 116:
    case 117: {
        const char next = FindModeFromCommand(id, lParam, P.Align, P.Align);
        // Getting the alignment that is already searched resets it to 0, which means no alignment
        // is searched.
        P.Align = next == P.Align ? 0 : next;
        return true;
    }
    case 130: S.Wide = ArgInt(arg); return true;
    case 131: S.Pos = ArgInt(arg); return true;
    case 132: S.Lang = ArgInt(arg); return true;
    case 133: S.Underline = ArgInt(arg); return true;
    case 134: S.UnderlineOffset = ArgInt(arg); return true;
    case 135: P.Zeile = ArgInt(arg); return true;
    case 136: P.AbstVor = ArgInt(arg); return true;
    case 137: P.AbstNach = ArgInt(arg); return true;
    case 138: P.AbsNichtTrennen = uint8_t(ArgInt(arg)); return true;
    case 139: P.ZeilenNichtTrennen = uint8_t(ArgInt(arg)); return true;
    case 140: S.Color = ArgInt(arg); return true;
    default: return false;
    }
}
