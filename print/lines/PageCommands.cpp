/*
 * Finds the layout commands in a line's markup and applies them one after another, so a later
 * command works on the state an earlier one left. Changes to the running state carry on to the
 * following lines, while the returned effects concern this line alone. The caller takes its
 * snapshot before this runs, which lets it undo the changes with the line.
 */
#include "print/lines/PageCommands.h"

#include "core/markup/MarkupEscapes.h"
#include "document/text/part/TDCFile.h"
#include "print/lines/AddSpZeile.h"
#include "print/pagestate/TTxtlSt.h"

#include <optional>

namespace {

// Empty, malformed or out-of-range text gives no value, so callers leave their state alone.
std::optional<int32_t> Number(const QByteArray& s)
{
    bool ok = false;
    const int32_t v = s.toInt(&ok);
    return ok ? std::optional<int32_t>(v) : std::nullopt;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Facing-page combinations: the text on one side or on both, and the
// variants whose second side follows on the right.
void ApplyCombination(const QByteArray& Name, uint8_t& C)
{
    // Values not listed for a command stay unchanged, so repeating one does nothing: "lf+" turns 5
    // into 6 and then leaves 6. "lf-" leads back from either variant, 6 or 11, to 5.
    if (Name == "lf+") {
        if (C == 5 || C == 8)
            C = uint8_t(C + 1);
    } else if (Name == "lf-") {
        if (C == 6 || C == 11)
            C = 5;
        else if (C == 9 || C == 12)
            C = 8;
    } else if (Name == "lfr") {
        if (C == 5)
            C = 11;
        else if (C == 8)
            C = 12;
    }
}

bool ApplyPageNumber(const QByteArray& Name, TTxtlSt& L)
{
    if (Name.size() < 2 || Name[0] != 'p')
        return false;
    if (Name[1] == '+' || Name[1] == '-') {
        if (auto n = Number(Name.mid(2)))
            L.nPageNr = Name[1] == '+' ? L.nPageNr + *n : L.nPageNr - *n;
        return true;
    }
    if (IsDigit(Name[1])) {
        // The stored number is one less than the one written: "p5" stores 4.
        if (auto n = Number(Name.mid(1)))
            L.nPageNr = *n - 1;
        return true;
    }
    return false;
}

}  // namespace

void ApplyPageCommand(const QByteArray& Name, bool HasArgument, TTxtlSt& L, TLineCommandEffects& Effects)
{
    if (Name == "bm") {
        if (HasArgument)
            L.SetColumnHeader(true);
    } else if (Name == "bm-") {
        L.SetColumnHeader(false);
    } else if (Name == "lf+" || Name == "lf-" || Name == "lfr") {
        ApplyCombination(Name, L.FileCombination);
    } else if (Name == "pf+" || Name == "pf-") {
        L.SetFooter(Name[2] == '+' ? 1 : 0);
    } else if (Name == "ph+" || Name == "ph-") {
        L.SetHeader(Name[2] == '+' ? 1 : 0);
    } else if (Name == "pn") {
        Effects.NotesAfterParagraph = true;
    } else if (Name == "ssf") {
        // ShouldTrimToSync reads this: 2 compares whole points only, 1 also weighs which line end
        // lies closer to the target.
        L.SyncStrictness = 2;
    } else if (Name == "sss") {
        L.SyncStrictness = 1;
    } else if (Name == "sv") {
        Effects.Flags |= LineFlags::ArrangeHint;
    } else if (Name == "|") {
        Effects.PageEnds = true;
    } else {
        ApplyPageNumber(Name, L);
    }
}

TLineCommandEffects ApplyPageCommands(TDCFile& F, int32_t From, int32_t To, TTxtlSt& L)
{
    TLineCommandEffects effects;
    // Only the opening must lie within the range; the closing may come after To.
    for (int32_t at = F.SearchUntil(std::max(From, 0), To, "{Q\\"); at >= 0;
         at = F.SearchUntil(at + 3, To, "{Q\\")) {
        // Without a closing from here on, no later command can have one either, so the scan ends.
        const int32_t closing = F.Search(at + 3, "\\Q}");
        if (closing < 0)
            break;
        const QByteArray plain = MarkupCodesToPlainA(F.GetAnsiString(at + 3, closing - 1), false);
        const qsizetype colon = plain.indexOf(':');
        const QByteArray name = colon < 0 ? plain : plain.left(colon);
        // A bare colon is no argument: "bm:" counts like "bm".
        const bool hasArgument = colon >= 0 && colon + 1 < plain.size();
        ApplyPageCommand(name, hasArgument, L, effects);
    }
    return effects;
}
