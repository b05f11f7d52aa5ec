#include "document/undo/TUndoAnsiStrFormat.h"

#include "core/compare/TDiff.h"
#include "core/files/TypedStream.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"

#include <QIODevice>

namespace {

// More runs than two settings texts of any size can differ in; a larger
// count is a damaged stream.
constexpr int32_t MaxRuns = 1 << 24;

std::vector<int32_t> Items(const QByteArray& s)
{
    std::vector<int32_t> items(size_t(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i)
        items[size_t(i)] = uint8_t(s[i]);
    return items;
}

// The whole of S replaced by O: right whatever the comparer could not do.
TZKDiffA WholeReplacement(const QByteArray& O, const QByteArray& S)
{
    return {TZKDiffRecA{-1, int32_t(S.size()) - 1, O}};
}

}  // namespace

TUndoAnsiStrFormat::TUndoAnsiStrFormat(const QByteArray& OldFormat, const QByteArray& NewFormat)
    : Diff(MakeDelta(OldFormat, NewFormat))
{
}

void TUndoAnsiStrFormat::Prepare1(TDateiFormat& OldFormat)
{
    FrmO = FormatToString(OldFormat);
}

void TUndoAnsiStrFormat::Prepare2(TDateiFormat& NewFormat)
{
    Diff = MakeDelta(FrmO, FormatToString(NewFormat));
}

// Sequence 1 is S, sequence 2 is O; each run of entries that are no match
// becomes one delta run, holding O's bytes of its adds and modifications.
TZKDiffA TUndoAnsiStrFormat::MakeDelta(const QByteArray& O, const QByteArray& S)
{
    if (O == S)
        return {};
    if (O.isEmpty() || S.isEmpty())
        return WholeReplacement(O, S);
    const std::vector<int32_t> s = Items(S);
    const std::vector<int32_t> o = Items(O);
    TDiff diff;
    try {
        if (!diff.Execute(s.data(), o.data(), int32_t(s.size()), int32_t(o.size())))
            return WholeReplacement(O, S);
    } catch (const EDiffError&) {
        return WholeReplacement(O, S);
    }
    TZKDiffA delta;
    bool inRun = false;
    for (int32_t i = 0; i < diff.Count(); ++i) {
        const TCompareRec c = diff.Compares(i);
        if (c.Kind == ckNone) {
            inRun = false;
            continue;
        }
        if (!inRun)
            delta.push_back({c.Kind == ckAdd ? c.oldIndex1 : c.oldIndex1 - 1, c.oldIndex1, QByteArray()});
        inRun = true;
        delta.back().IO2 = c.oldIndex1;
        if (c.Kind == ckAdd || c.Kind == ckModify)
            delta.back().TN += char(uint8_t(c.int2));
    }
    return delta;
}

// From the last run to the first, so the indexes of the earlier runs stay valid.
QByteArray TUndoAnsiStrFormat::ApplyDelta(const QByteArray& S, const TZKDiffA& Diff)
{
    QByteArray T = S;
    for (auto run = Diff.rbegin(); run != Diff.rend(); ++run) {
        if (run->IO1 < -1 || run->IO2 < run->IO1 || run->IO2 >= T.size())
            throw EQrxError("an undo delta that does not fit its text");
        T.replace(run->IO1 + 1, run->IO2 - run->IO1, run->TN);
    }
    return T;
}

bool TUndoAnsiStrFormat::MergeDelta(TDatei& D, const TUndoAnsiStrFormat& A)
{
    if (!D.Format)
        return false;
    const QByteArray current = FormatToString(*D.Format);
    const QByteArray between = ApplyDelta(current, A.Diff);
    Diff = MakeDelta(ApplyDelta(between, Diff), current);
    return true;
}

void TUndoAnsiStrFormat::ReadFromStream(QIODevice& S)
{
    const int32_t n = StreamReadInteger(S);
    if (n < 0 || n > MaxRuns)
        throw EStreamReadError();
    Diff.clear();
    for (int32_t k = 0; k < n; ++k) {
        TZKDiffRecA run;
        run.IO1 = StreamReadInteger(S);
        run.IO2 = StreamReadInteger(S);
        StreamReadAnsiString(S, run.TN);
        Diff.push_back(run);
    }
}

void TUndoAnsiStrFormat::WriteToStream(QIODevice& S) const
{
    StreamWriteInteger(S, int32_t(Diff.size()));
    for (const TZKDiffRecA& run : Diff) {
        StreamWriteInteger(S, run.IO1);
        StreamWriteInteger(S, run.IO2);
        StreamWriteAnsiString(S, run.TN);
    }
}
