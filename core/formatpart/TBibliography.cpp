/*
 * Writes a bibliography as one text of bar-separated entries and reads it back entry by entry.
 * FromString finds the entry starts and FromStringParam, which a derived class may override,
 * decides what each one sets. The source path goes through the derived class in both directions,
 * RelativePath on writing and AbsolutePath on reading.
 */
#include "core/formatpart/TBibliography.h"

#include "core/format/FormatEntries.h"
#include "core/format/FormatFields.h"
#include "core/tables/UniqueIds.h"
#include "platform/TUserInteraction.h"

#include <optional>

using FormatEntries::UpperKey;

namespace {

constexpr int32_t StrRefreshBibliography = 445;
constexpr int32_t StrReplaceReferencesQuestion = 446;

}  // namespace

QByteArray TBibliography::ToString() const
{
    return 'I' + IdToLetters(FID) + "|N" + StrField(FName) + "|SM" + QByteArray::number(FSourceType) + "|SP" +
           StrField(RelativePath(FSourcePath)) + "|SN" + StrField(FStyleName) + "|SC" + StrField(FStylePath) +
           "|SS" + PackStrField(FStyle);
}

void TBibliography::FromStringParam(QByteArrayView s)
{
    if (s.isEmpty())
        return;
    const char key = UpperKey(s[0]);
    if (key == 'I') {
        FID = PLettersToId(ReadField(s.sliced(1)));
        return;
    }
    if (key == 'N') {
        FName = ReadStrField(s.sliced(1));
        return;
    }
    // All remaining keys are "S" and a second letter, so the size is checked before s[1] is read.
    if (key != 'S' || s.size() < 2)
        return;
    const QByteArrayView value = s.sliced(2);
    switch (UpperKey(s[1])) {
    case 'C': FStylePath = ReadStrField(value); break;
    case 'M':
        // A source type that does not read as a number leaves the present one in place.
        if (const std::optional<int32_t> type = FormatEntries::ReadInt(FormatEntries::UpToBar(value)))
            FSourceType = *type;
        break;
    case 'N': FStyleName = ReadStrField(value); break;
    case 'P': FSourcePath = AbsolutePath(ReadStrField(value)); break;
    case 'S': FStyle = UnpackStrField(value); break;
    default: break;
    }
}

void TBibliography::FromString(QByteArrayView s)
{
    // The first entry has no bar before it, hence this call ahead of the loop. Every bar counts as
    // the start of an entry, so a stored value must not hold a bare one; a bar at the very end
    // passes an empty view, which is dropped.
    FromStringParam(s);
    for (qsizetype bar = s.indexOf('|'); bar >= 0; bar = s.indexOf('|', bar + 1))
        FromStringParam(s.sliced(bar + 1));
}

void TBibliography::AssignFrom(const TBibliography& b)
{
    FSourceType = b.FSourceType;
    FSourcePath = b.FSourcePath;
    FStyleName = b.FStyleName;
    FStylePath = b.FStylePath;
    FStyle = b.FStyle;
}

void TBibliography::RefreshAskItems()
{
    Refresh();
    if (ResMessageBox(StrReplaceReferencesQuestion, StrRefreshBibliography, MsgBox::YesNo | MsgBox::IconQuestion) ==
        MsgBox::IdYes)
        RefreshItems();
}
