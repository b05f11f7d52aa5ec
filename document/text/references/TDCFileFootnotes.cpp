// Footnote marks in any part: reading one, refreshing the reference marks
// (numbered marks live in the main text, which overrides the refresh) and
// the pass over all marks of the part.
#include "document/text/part/TDCFile.h"

#include "document/text/maintext/FootnoteMark.h"
#include "document/text/references/TPartRefresh.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace {

constexpr int32_t StandByText = 11;
constexpr int32_t UpdatingFootnotesCaption = 8;

}  // namespace

// A is the position just after the opening brace, so callers that searched for the brace pass p +
// 1. On false FR is left as it was.
bool TDCFile::ReadFootnote(int32_t A, TFootnote& FR)
{
    int32_t paramsEnd = 0, closing = 0;
    if (!FootnoteMark::Bounds(*this, A, paramsEnd, closing))
        return false;
    // UpdateFootnotes reads every mark into the same FR, so the values of the previous mark must
    // go before the new parameters are parsed.
    FR.Undefine();
    FR.Typ = 0;
    FR.FromString(GetAnsiString(A + 1, paramsEnd - 1));
    return true;
}

void TDCFile::UpdateFootnote(int32_t A, ::TLocation* HasChanged)
{
    TFootnote FR;
    if (!ReadFootnote(A, FR) || FR.IsRef == 0)
        return;
    auto* text = dynamic_cast<TTxtFile*>(TxtFile());
    // The lookup works on a copy that starts with the mark's own values, because NumberOverlay
    // below still needs FR as it was read beside the target.
    TFootnote target = FR;
    const bool found = text != nullptr && text->GetReferencedFootnote(target) > 0;
    const QByteArray shown =
        found ? FootnoteMark::NumberText(target) : QString(QChar(char16_t(FootnoteMark::NoReferencedMark))).toUtf8();
    FootnoteMark::Rewrite(*this, A, nullptr, shown, HasChanged,
                          FootnoteMark::NumberOverlay(D, FR, found ? &target : nullptr));
}

// Works in two passes, because a reference shows the number of its target and so must wait until
// the first pass has dealt with the numbered marks. False means only that the pass was aborted; a
// read-only part returns true untouched.
bool TDCFile::UpdateFootnotes(::TLocation* HasChanged, const std::function<bool()>& AbortRequest, int32_t FromPos)
{
    if (PartRefresh::IsReadOnly(*this))
        return true;
    const PartRefresh::TWindowUpdateHeld held(*this);
    DeleteUnusedFootnotes();
    const std::unique_ptr<TProgress> progress = TAppContext::Current().UI().OpenProgress(
        LoadStr(StandByText), LoadStr(UpdatingFootnotesCaption), true);
    PartRefresh::TPassProgress pass(*this, *progress, AbortRequest);
    bool metReference = false;
    TFootnote FR;
    for (int32_t p = Search(std::max(FromPos, 1), "{ "); p >= 0; p = Search(p + 2, "{ ")) {
        if (!ReadFootnote(p + 1, FR))
            continue;
        if (FR.IsRef != 0)
            metReference = true;
        else
            UpdateFootnote(p + 1, HasChanged);
        if (pass.Step(p))
            return false;
    }
    if (!metReference)
        return true;
    // The second pass starts at the beginning of the part, not at FromPos, since a reference may
    // stand before the mark it names.
    for (int32_t p = Search(0, "{ "); p >= 0; p = Search(p + 2, "{ ")) {
        if (ReadFootnote(p + 1, FR) && FR.IsRef != 0)
            UpdateFootnote(p + 1, HasChanged);
        if (pass.Step(p))
            return false;
    }
    return true;
}
