/*
 * Turns a search into a series of option messages for the macro recorder, each with an option
 * number and a value. Find and replacement data share the numbers for text, formats and templates.
 * Nothing happens unless a macro is being recorded.
 */
#include "editor/search/FindMacroRecording.h"

#include "core/search/TFindData.h"
#include "editor/macros/MacroIds.h"
#include "editor/macros/TRepeatMsg.h"

#include <utility>

namespace {

using namespace MacroIds;

// Find option numbers of the flags, as playback reads them.
constexpr std::pair<int32_t, uint32_t> FlagOptions[] = {
    {TFindData::MatchCase, 5},     {TFindData::CompositeChars, 7},     {TFindData::WholeWords, 9},
    {TFindData::NoDiacritics, 12}, {TFindData::RegularExpression, 13}, {TFindData::Backwards, 14},
};

}  // namespace

void RecordFindReplace(const TSearchData& data, const TFindData* find)
{
    TRepeatMsg& recorder = RepeatMsg();
    if (!recorder.IsRecording())
        return;
    // A null find marks the replacement: its character format is recorded as ReplaceBit + 2, that
    // of the find data as plain 2.
    const uint32_t B = find != nullptr ? 0 : ReplaceBit;
    recorder.RecordItem(MsgFindOption, B + FindOptionText, rm_FindText, TRepeatMsg::StrToData(data.Str));
    if (data.Schrift.IsDefined())
        recorder.RecordItem(MsgFindOption, B + 2, rm_Schrift, &data.Schrift);
    if (!data.Absatz.IsUndefined(nullptr, true))
        recorder.RecordItem(MsgFindOption, B + 3, rm_Absatz, &data.Absatz);
    if (!data.Template.isEmpty())
        recorder.RecordItem(MsgFindOption, B + 4, rm_WideText, TRepeatMsg::StrToData(data.Template));
    if (!data.FontTemplate.isEmpty())
        recorder.RecordItem(MsgFindOption, B + 11, rm_WideText, TRepeatMsg::StrToData(data.FontTemplate));
    if (find == nullptr)
        return;
    // Options that are off leave no message. With MatchCase and Backwards set, 5 and 14 are
    // recorded, in table order.
    for (const auto& [flag, option] : FlagOptions)
        if ((find->Flags & flag) != 0)
            recorder.RecordItem(MsgFindOption, option, -1);
    if (find->TextType != 0)
        recorder.RecordItem(MsgFindOption, FindOptionTextType, int32_t(find->TextType));
}
