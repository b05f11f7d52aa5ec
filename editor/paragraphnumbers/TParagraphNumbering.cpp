#include "editor/paragraphnumbers/TParagraphNumbering.h"

#include "core/SystemHelpers.h"
#include "core/numbers/NumberFormatting.h"
#include "core/search/SearchCodes.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QStringList>
#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

namespace {

constexpr int32_t NumberingCaption = 63;  // "Numbering Paragraphs"
constexpr int32_t FinishedText = 64;      // "Finished: "
constexpr int32_t StandardName = 297;     // "- Standard -"

int32_t NumberOr(const QString& typed, int32_t fallback)
{
    bool ok = false;
    const int32_t value = typed.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// Typed text with caret codes as the find fields take it, in marked-up
// bytes; the wildcards mean nothing in inserted text.
QByteArray TypedToMarkup(const QString& typed)
{
    return SearchCodesToMarkup(typed, false).toUtf8();
}

// Puts the fragment at s; how much the part grew.
int32_t InsertAt(TDCFile& F, int32_t s, const QByteArray& fragment)
{
    const int32_t before = F.PosLast();
    F.ExpAndInsString(s - 1, s, fragment, 0, true);
    return F.PosLast() - before;
}

// What the run holds while it goes: the end mark registered with the part,
// the part's window held still, the progress display open. All of it is
// given back however the run ends.
class TRunScope {
public:
    TRunScope(TDCFile& F, int32_t& End, bool markEnd, std::unique_ptr<TProgress> progress)
        : FF(F), FEnd(markEnd ? &End : nullptr), FProgress(std::move(progress))
    {
        if (FEnd != nullptr)
            FF.SetMark(*FEnd);
        ++FF.WindowUpdate;
    }
    ~TRunScope()
    {
        FProgress.reset();
        if (FEnd != nullptr)
            FF.ReleaseMark(*FEnd);
        --FF.WindowUpdate;
    }
    TRunScope(const TRunScope&) = delete;
    TRunScope& operator=(const TRunScope&) = delete;

    TProgress& Progress() { return *FProgress; }

private:
    TDCFile& FF;
    int32_t* FEnd;
    std::unique_ptr<TProgress> FProgress;
};

}  // namespace

struct TParagraphNumbering::TRunState {
    int32_t Paragraphs = INT32_MAX;
    int32_t Counter = 0;
    int32_t InnerStep = 1;
    int32_t OuterStep = 1;
};

std::vector<TParagraphTemplateItem> TParagraphNumbering::TemplateItems(const TDateiFormat& Format) const
{
    QStringList names;
    QList<int32_t> ids;
    Format.ParaVorlagenToStrings(names, ids, StandardName, false);
    std::vector<TParagraphTemplateItem> items;
    for (qsizetype i = 0; i < names.size(); ++i)
        items.push_back({names[i], ids.value(i), !UncheckedTemplates.contains(names[i])});
    return items;
}

TParagraphNumbering::TOutcome TParagraphNumbering::Run(TDChild& W)
{
    TDCFile* F = W.File();
    TDatei* D = W.Document();
    if (F == nullptr || D == nullptr || !D->Format)
        return TOutcome::Refused;
    int32_t N = 0, M = 0;
    W.CaretMarkToNM(N, M);
    const int32_t start = M < 0 ? F->AbsatzBeginn(N) : N;
    int32_t end = Scope == TScope::SelectedText ? (M < 0 ? N : M) : INT32_MAX;

    TRunState run;
    if (Scope == TScope::NextParagraphs)
        run.Paragraphs = NumberOr(Paragraphs, 0);
    run.Counter = NumberOr(Start, 0);
    LastNr = run.Counter;
    run.InnerStep = NumberOr(Inner.Step, 1);
    run.OuterStep = NumberOr(Outer.Step, 1);
    if (Refuses(run)) {
        BeepWarning();
        return TOutcome::Refused;
    }

    QSet<int32_t> ids;
    for (const TParagraphTemplateItem& item : TemplateItems(*D->Format))
        if (item.Checked)
            ids.insert(item.ID);

    {
        TRunScope scope(*F, end, Scope == TScope::SelectedText, OpenProgress());
        TProgress& progress = scope.Progress();
        int32_t p = start;
        // An error ends the run; the paragraphs done before it keep their numbers.
        try {
            for (int32_t i = 1; !progress.Aborted() && p > 0 && p < end && i <= run.Paragraphs;) {
                progress.Check();
                progress.SetText(LoadStr(FinishedText) + QString::number(i));
                progress.SetProzent(double(p) / std::max(F->PosLast(), 1));
                const int32_t s = p;
                const int32_t paragraphEnd = ParagraphEnd(*F, s);
                if (paragraphEnd < 0)
                    break;
                ++i;
                p = paragraphEnd + 2;
                if (!TakesPart(*F, s, ids))
                    continue;
                p += Action == TAction::AddNumbers ? AddNumbers(*F, s, run) : DeleteNumbers(*F, s, p);
                ++run.Counter;
            }
        } catch (const std::exception&) {
        }
    }
    Start = QString::number(Action == TAction::AddNumbers ? run.Counter : LastNr);
    return TOutcome::Done;
}

std::unique_ptr<TProgress> TParagraphNumbering::OpenProgress() const
{
    return TAppContext::Current().UI().OpenProgress(LoadStr(FinishedText), LoadStr(NumberingCaption), true);
}

// A step of 0 would end the run at the first paragraph to number; a
// negative one numbers nothing sensible either.
bool TParagraphNumbering::Refuses(const TRunState& run) const
{
    if (run.Paragraphs < 1)
        return true;
    if (Action == TAction::DeleteAll)
        return false;
    if (!Chapter.Checked && !Inner.Checked && !Outer.Checked)
        return true;
    if (run.Counter < 1)
        return true;
    return (Inner.Checked && run.InnerStep < 1) || (Outer.Checked && run.OuterStep < 1);
}

// The part's own paragraph format counts as "- Standard -".
bool TParagraphNumbering::TakesPart(TDCFile& F, int32_t s, const QSet<int32_t>& ids) const
{
    const int32_t id = F.Pos2ParaVorlID(s);
    return ids.contains(id <= 0 ? StandardID : id);
}

// The first CR LF from s in normal text: one inside a margin or command
// area belongs to the area, not to the paragraph.
int32_t TParagraphNumbering::ParagraphEnd(TDCFile& F, int32_t s) const
{
    for (int32_t e = F.Search(s, "\r\n"); e >= 0; e = F.Search(e + 2, "\r\n"))
        if (F.Pos2Flag(e).IsNormalText())
            return e;
    return -1;
}

// Each goes in at s, so the paragraph starts with chapter, inner, outer.
int32_t TParagraphNumbering::AddNumbers(TDCFile& F, int32_t s, TRunState& run) const
{
    int32_t grown = 0;
    if (Outer.Checked && run.Counter % run.OuterStep == 0)
        grown += InsertAt(F, s, NumberFragment('O', Outer, run.Counter, F));
    if (Inner.Checked && run.Counter % run.InnerStep == 0)
        grown += InsertAt(F, s, NumberFragment('I', Inner, run.Counter, F));
    if (Chapter.Checked)
        grown += InsertAt(F, s, NumberFragment('C', Chapter, run.Counter, F) + TypedToMarkup(ChapterAdd));
    return grown;
}

// Of each kind checked, the first area that opens in the paragraph and
// closes inside it goes, with its content.
int32_t TParagraphNumbering::DeleteNumbers(TDCFile& F, int32_t s, int32_t p) const
{
    const std::pair<char, bool> kinds[] = {{'C', Chapter.Checked}, {'I', Inner.Checked}, {'O', Outer.Checked}};
    int32_t shrunk = 0;
    for (const auto& [letter, checked] : kinds) {
        if (!checked)
            continue;
        const QByteArray opening = QByteArray("{") + letter;
        const QByteArray closing = QByteArray("\\") + letter + '}';
        const int32_t q = F.SearchUntil(s, p - 1, opening.constData());
        if (q < 0 || q >= p)
            continue;
        const int32_t close = F.SearchUntil(q, p - 1, closing.constData());
        if (close < 0 || close + 2 >= p)
            continue;
        const int32_t before = F.PosLast();
        F.ExpAndInsString(q - 1, close + 3, QByteArray(), 0, true);
        const int32_t removed = before - F.PosLast();
        p -= removed;
        shrunk -= removed;
    }
    return shrunk;
}

QByteArray TParagraphNumbering::NumberFragment(char Letter, const TParagraphNumberKind& Kind, int32_t Nr,
                                               TDCFile& F) const
{
    QByteArray codes;
    Kind.Format.ToString(F.GetDateiFormat(), nullptr, 0, codes);
    QString text = Kind.Text;
    text.replace(QLatin1Char('#'), FormatNumber(Nr, uint8_t(Style)));
    QByteArray fragment = QByteArray("{") + Letter + '\\';
    if (!codes.isEmpty())
        fragment += "{F" + codes + '\\';
    fragment += TypedToMarkup(text);
    if (!codes.isEmpty())
        fragment += "\\F}";
    fragment += QByteArray("\\") + Letter + '}';
    return fragment;
}
