/*
 * Connects the window's messages to the command object and to the shared find data. A command
 * arrives as a bare number, is turned into an argument of the form its id requires, and is then
 * performed by a short-lived command object. Find options take the same conversion but write
 * directly into the global search, replace and witness data, which later searches read. Since that
 * data is shared, the order in which options arrive matters.
 */
#include "core/TPreferences.h"
#include "core/search/FindReplData.h"
#include "core/witnesses/WitnessLists.h"
#include "editor/window/TDChild.h"
#include "editor/window/TDChildCommand.h"
#include "editor/window/TDChildCommandOps.h"
#include "editor/window/TDChildCommandTable.h"

// The window's messages besides painting and input: commands, the find
// data, the keyboard query.

namespace {

// The find flag each flag option sets or clears.
int32_t FlagOfOption(uint32_t option)
{
    // Zero means the option is no flag, and the caller then changes nothing.
    switch (option) {
    case 5: return TFindData::MatchCase;
    case 7: return TFindData::CompositeChars;
    case 9: return TFindData::WholeWords;
    case 12: return TFindData::NoDiacritics;
    case 13: return TFindData::RegularExpression;
    case 14: return TFindData::Backwards;
    default: return 0;
    }
}

// "present|absent|rules": the first two pieces are witness lists, the rest
// (which may hold further bars) the constellation expression.
void SetWitnessConstellation(const QByteArray& text)
{
    // "A B|C|x|y" gives present "A B", absent "C" and rules "x|y". Without a bar the whole text is
    // the present list, and the absent list and rules are emptied rather than kept from before.
    TFindMssData& mss = FindMssData();
    const qsizetype bar1 = text.indexOf('|');
    const qsizetype bar2 = bar1 < 0 ? -1 : text.indexOf('|', bar1 + 1);
    const QByteArray present = bar1 < 0 ? text : text.left(bar1);
    const QByteArray absent = bar1 < 0 ? QByteArray() : text.mid(bar1 + 1, bar2 < 0 ? -1 : bar2 - bar1 - 1);
    ParseMsList(present, mss.Present);
    ParseMsList(absent, mss.Absent);
    mss.Rules = bar2 < 0 ? QByteArray() : text.mid(bar2 + 1);
}

}  // namespace

intptr_t TDChild::WMCommand(int32_t id, const TCommandArg& arg)
{
    return TDChildCommand(*this).Perform(id, arg);
}

intptr_t TDChild::PerformCommand(int32_t id, intptr_t lParam)
{
    return WMCommand(id, ArgFromLParam(TDChildCommands::ArgFormOf(id), lParam));
}

intptr_t TDChild::PerformMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    switch (msg) {
    case TDChildCommands::CommandMsg: return PerformCommand(int32_t(wParam), lParam);
    case TDChildCommands::WM_UFindData:
        WMUFindData(uint32_t(wParam), ArgFromLParam(TDChildCommands::FindOptionArgForm(uint32_t(wParam)), lParam));
        return 0;
    case TDChildCommands::WM_UNoInverse: return WMUNoInverse();
    default: return 0;
    }
}

void TDChild::RecordCommand(int32_t id, const TCommandArg& arg)
{
    using TDChildCommands::TRecordKind;
    const TRecordKind kind = TDChildCommands::RecordKindOf(id);
    // Dialog and part number commands are left out here because they record themselves once their
    // value is known.
    if (kind == TRecordKind::Repeatable || kind == TRecordKind::Recorded)
        TDChildCommand::RecordItem(FHost, id, arg, kind == TRecordKind::Repeatable);
}

// Options 1 to 4 and 11 set the replace data with bit 7 (128); flags and
// text type always belong to the find data.
void TDChild::WMUFindData(uint32_t wParam, const TCommandArg& arg)
{
    const uint32_t option = wParam & 0x7F;
    TFindReplData& data = FindReplData();
    // 0x82 is option 2 for the replace data. 0x85 is option 5, where the high bit has no effect.
    const bool replace = (wParam & 0x80) != 0 && ((option >= 1 && option <= 4) || option == 11);
    TSearchData& target = replace ? static_cast<TSearchData&>(*data.Repl) : *data.Find;
    switch (option) {
    case 1:
        // A new text resets the target's formats and, for the find data, flags and text type. It
        // must therefore come before the other options, or it wipes them.
        target.Str = ArgString(arg);
        target.Schrift.Undefine();
        target.Absatz.Undefine();
        target.Template.clear();
        target.FontTemplate.clear();
        if (!replace) {
            data.Find->Flags = 0;
            data.Find->TextType = 0;
        }
        break;
    case 2:
        // An argument of another type is ignored and the old font stays.
        if (const auto* schrift = std::get_if<TSchrift>(&arg))
            target.Schrift = *schrift;
        break;
    case 3:
        if (const auto* absatz = std::get_if<TAbsatz>(&arg))
            target.Absatz = *absatz;
        break;
    case 4: target.Template = TSearchData::CutTemplateName(ArgString(arg)); break;
    case 11: target.FontTemplate = TSearchData::CutTemplateName(ArgString(arg)); break;
    case 6: data.Find->TextType = uint8_t(ArgInt(arg)); break;
    case 8: TDChildCommandOps::Current().SetInfoText(GetSelectedText()); break;
    case 10: SetWitnessConstellation(ArgBytes(arg)); break;
    default:
        if (const int32_t flag = FlagOfOption(option)) {
            // The sign carries the state: -1 sets the flag, 0 or more clears it.
            if (ArgInt(arg) < 0)
                data.Find->Flags |= flag;
            else
                data.Find->Flags &= ~flag;
        }
        break;
    }
}

// The outside keyboard program does not exist here, so only the internal
// keyboard's rule can answer 2.
int32_t TDChild::WMUNoInverse()
{
    return TDChildCommandOps::Current().KeyboardIsEffective() && Preferences().TVAutoDisable ? 2 : 1;
}
