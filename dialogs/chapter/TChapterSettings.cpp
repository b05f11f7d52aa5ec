/*
 * Converts between a chapter record and the dialog's control states. Of reads the record, turning
 * values outside the lists into -1; ApplyTo writes back. The line number carries two meanings
 * besides a start number: negative for continued numbering and NotSetInt for undecided, so both
 * directions handle these apart.
 */
#include "dialogs/chapter/TChapterSettings.h"

#include "core/format/FormatAlgebra.h"
#include "core/sections/TChapter.h"

#include <QLocale>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

constexpr int32_t ChapterItemCount = 7;
constexpr int32_t PageInitialItemCount = 4;

std::optional<int32_t> ChapterNumberOf(const QString& text)
{
    bool ok = false;
    const int32_t number = QLocale().toInt(text.trimmed(), &ok);
    return ok ? std::optional<int32_t>(number) : std::nullopt;
}

int32_t ChapterItemOf(int32_t value, int32_t count)
{
    return value >= 0 && value < count ? value : -1;
}

}  // namespace

TChapterSettings TChapterSettings::Of(const TChapter& Chapter)
{
    TChapterSettings s;
    s.ChapterLine = ChapterItemOf(Chapter.ChapterAndLine, ChapterItemCount);
    s.PageInitial = ChapterItemOf(Chapter.PageInitial, PageInitialItemCount);
    s.Style = Chapter.NrTyp > 0 ? Chapter.NrTyp : -1;
    // Tested first so that the sign checks below never see the marker value.
    if (Chapter.LineNumber == FormatAlgebra::NotSetInt) {
        s.Continue = Qt::PartiallyChecked;
        return s;
    }
    if (Chapter.LineNumber >= 0)
        s.LineNumber = QLocale().toString(Chapter.LineNumber);
    s.Continue = Chapter.LineNumber < 0 ? Qt::Checked : Qt::Unchecked;
    return s;
}

void TChapterSettings::ApplyTo(TChapter& Chapter) const
{
    if (Continue == Qt::Checked) {
        Chapter.LineNumber = -1;
    } else if (Continue == Qt::PartiallyChecked) {
        Chapter.LineNumber = FormatAlgebra::NotSetInt;
    } else {
        // The one number whose absolute value does not fit counts as none.
        const std::optional<int32_t> number = ChapterNumberOf(LineNumber);
        // The sign is dropped, so -12 is stored as 12; unreadable text gives -1 and ends as
        // NotSetInt.
        const int64_t magnitude = number ? std::abs(int64_t(*number)) : -1;
        Chapter.LineNumber = magnitude >= 0 && magnitude <= INT32_MAX ? int32_t(magnitude) : FormatAlgebra::NotSetInt;
    }
    Chapter.ChapterAndLine = ChapterLine;
    Chapter.PageInitial = PageInitial;
    // A missing style keeps the record's old one, whereas the two list indexes above are written
    // even when -1.
    if (Style >= 0)
        Chapter.NrTyp = Style;
}

bool TChapterSettings::PrintsChapter(int32_t ChapterLine)
{
    switch (ChapterLine) {
    case -1:
    case 1:
    case 2:
    case 4:
    case 5: return true;
    default: return false;
    }
}

Qt::CheckState TChapterSettings::ContinueAfterTyping(const QString& Typed, Qt::CheckState Continue)
{
    // Zero, blank or unreadable text leaves the state alone.
    const std::optional<int32_t> number = ChapterNumberOf(Typed);
    return number && *number > 0 ? Qt::Unchecked : Continue;
}
