/*
 * Keeps the parameters of a chapter mark as a short text of keyed entries, and intersects and
 * compares them. The Fields table ties members to key letters, and merging, comparing, writing and
 * reading loop over it. The Eff methods put a default in place of a negative value.
 */
#include "core/sections/TChapter.h"

#include "core/format/FormatAlgebra.h"
#include "core/format/FormatEntries.h"

using namespace FormatEntries;
using FormatAlgebra::NotSetInt;

// In declaration order: LineNumber 1, ChapterAndLine 2, PageInitial 0, NrTyp 0. Written without a
// base this gives "R2|P0|N0", as line number 1 is left out.
const TChapter StandardChapter{1, 2, 0, 0};

namespace {

// Fields in the order their entries are written.
struct TChapterField {
    int32_t TChapter::*field;
    char key;
};
constexpr TChapterField Fields[] = {
    {&TChapter::ChapterAndLine, 'R'},
    {&TChapter::PageInitial, 'P'},
    {&TChapter::LineNumber, 'L'},
    {&TChapter::NrTyp, 'N'},
};

// The line number counts from 1 unless told otherwise, so 1 goes unwritten.
bool IsWorthWriting(int32_t TChapter::*field, int32_t value)
{
    if (field == &TChapter::LineNumber)
        return value != NotSetInt && value != 1;
    return value >= 0;
}

int32_t EffectiveOr(int32_t value, int32_t fallback)
{
    return value < 0 ? fallback : value;
}

}  // namespace

void TChapter::Undefine()
{
    *this = TChapter();
}

void TChapter::Schnitt(const TChapter& cb)
{
    for (const TChapterField& entry : Fields)
        FormatAlgebra::Schnitt(this->*entry.field, cb.*entry.field, NotSetInt);
}

bool TChapter::IsUndefined(const TChapter& cb) const
{
    // Only 0x80000001 passes without comparison here; a -1 has to be matched by a -1 in cb.
    for (const TChapterField& entry : Fields) {
        const int32_t value = this->*entry.field;
        if (value != NotSetInt && value != cb.*entry.field)
            return false;
    }
    return true;
}

void TChapter::ToString(const TChapter* cb, QByteArray& pc) const
{
    pc.clear();
    for (const TChapterField& entry : Fields) {
        const int32_t value = this->*entry.field;
        if (IsWorthWriting(entry.field, value) && (!cb || value != cb->*entry.field))
            pc += entry.key + QByteArray::number(value) + '|';
    }
    // Each entry brings its own bar, so the last one goes; with nothing written pc stays empty.
    if (pc.endsWith('|'))
        pc.chop(1);
}

void TChapter::FromString(QByteArrayView pc)
{
    for (TEntryWalker walker(pc); !walker.AtEnd(); walker.NextEntry()) {
        const char key = UpperKey(walker.Key());
        for (const TChapterField& entry : Fields) {
            if (entry.key != key)
                continue;
            // A value that does not read as a number leaves the field as it was.
            if (const std::optional<int32_t> number = ReadInt(UpToBar(walker.At().sliced(1))))
                this->*entry.field = *number;
        }
    }
}

bool CitesLineNumbers(int32_t ChapterAndLine)
{
    return ChapterAndLine == 2 || ChapterAndLine == 3 || ChapterAndLine == 5 || ChapterAndLine == 6;
}

int32_t TChapter::EffChapterAndLine() const
{
    return EffectiveOr(ChapterAndLine, 2);
}

int32_t TChapter::EffPageInitial() const
{
    return EffectiveOr(PageInitial, 0);
}

int32_t TChapter::EffNrTyp() const
{
    return EffectiveOr(NrTyp, 0);
}
