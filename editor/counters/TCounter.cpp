/*
 * Computes hierarchical numbers for counter fields from the earlier counters of the same name in
 * the part. Compute clears what is not given, walks back to collect inherited values, derives the
 * numbers and writes them into the field's parameters together with the visible text. Later
 * counters read those stored parameters, so updates have to run in text order: the changed counter
 * first, then its successors through UpdateSubsequent. Inserting, editing and pasting keep to that
 * order. F and A must name the field's place before successors can be updated.
 */
#include "editor/counters/TCounter.h"

#include "core/GeneralProcs.h"
#include "core/files/ClipboardBlocks.h"
#include "core/format/FormatFields.h"
#include "core/markup/MarkupConversion.h"
#include "core/numbers/NumberFormatting.h"
#include "core/tables/UniqueIds.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "editor/GuiProcs.h"
#include "editor/counters/CounterFieldKinds.h"
#include "editor/counters/TCounterDialog.h"
#include "editor/counters/TCrossDocCounterReference.h"
#include "editor/fields/TFieldKind.h"
#include "editor/intext/ObjectMenuCommands.h"
#include "editor/intext/TTOTReferences.h"
#include "platform/TAppContext.h"
#include "platform/TBusyCursor.h"
#include "platform/TClock.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// The shown number keeps no markup, nor any of its special marks.
constexpr int32_t CounterPlainFlags = 0;

// The counter at p when it is one of the name; none otherwise.
std::unique_ptr<TCounter> CounterOfName(TDCFile& F, int32_t p, const QString& name)
{
    if (TTextField::GetTyp(F, p) != TCounter::TypeID)
        return nullptr;
    auto counter = std::make_unique<TCounter>(&F, p);
    return counter->Name == name ? std::move(counter) : nullptr;
}

// The field opening "{T" before p; -1 when none.
int32_t CounterFieldBefore(TDCFile& F, int32_t p)
{
    // Starting at p - 1 keeps an opening at p itself from being found again, so a walk that feeds
    // each result back in moves on towards the start and ends there.
    return p >= 1 ? F.SearchBack(p - 1, "{T") : -1;
}

// Older counters wrote the id in decimal.
int64_t CounterIdFromParam(const QByteArray& value)
{
    // The first character decides: a value such as 123 is read as decimal, while one that starts
    // otherwise, or is empty, goes through the letter form that GetParam writes.
    return !value.isEmpty() && value[0] >= '0' && value[0] <= '9' ? value.toLongLong() : PLettersToId(value);
}

}  // namespace

// What the counters before give a level of this one. A text given by a
// counter outranks one it merely inherited, so the nearest counter that
// gives a text is the one that counts.
struct TCounter::TInherited {
    std::optional<int32_t> Nr;
    uint8_t NrType = 0;
    std::optional<QString> Before;
    std::optional<QString> After;
    bool BeforeGiven = false;
    bool AfterGiven = false;

    void Take(const TCounterLevel& q)
    {
        // The calls come nearest counter first, so the number and a nonzero style already held are
        // kept against those further back.
        if (!Nr)
            Nr = q.Nr;
        if (NrType == 0)
            NrType = q.NrType;
        TakeText(Before, BeforeGiven, q.Before, q.Has(TCounterLevel::BeforeGiven));
        TakeText(After, AfterGiven, q.After, q.Has(TCounterLevel::AfterGiven));
    }

    static void TakeText(std::optional<QString>& text, bool& given, const QString& q, bool qGives)
    {
        // Say the nearest counter merely inherited "(" and one further back gives "[": the first
        // call stores "(" as not given, the second replaces it with "[" and closes the slot.
        // Between two inherited texts the nearer stays.
        if (text && (given || !qGives))
            return;
        text = q;
        given = qGives;
    }
};

TCounter::TCounter(TDCFile* AF, int32_t AA) : TTextReference(AF, AA)
{
    Init();
}

const TFieldKind& TCounter::Kind() const
{
    return CounterFieldKinds::Kind(TypeID);
}

void TCounter::Assign(const TTextObject& AT)
{
    TTextReference::Assign(AT);
    if (const auto* s = dynamic_cast<const TCounter*>(&AT)) {
        FNID = s->FNID;
        Reset = s->Reset;
        Name = s->Name;
        FontVorl = s->FontVorl;
        Levels = s->Levels;
    }
}

// The keys of a counter are read in either case, those of its levels not.
void TCounter::SetParam(const QByteArray& P)
{
    if (P.isEmpty())
        return;
    const QByteArray value = P.mid(1);
    switch (QChar::toUpper(char32_t(uint8_t(P[0])))) {
    case 'F': FontVorl = value.toInt(); break;
    case 'I': FNID = CounterIdFromParam(value); break;
    case 'L': {
        // Levels are appended, so the order of the L parameters is the order of the levels. The
        // unescaping has to come before ReadParams, which splits at the bars inside the level's
        // text.
        TCounterLevel level;
        level.ReadParams(UnescapeFormatStr(value));
        Levels.push_back(level);
        break;
    }
    case 'N': Name = ReadStrField(value); break;
    case 'R': Reset = value.toUInt(); break;
    default: TTextReference::SetParam(P); break;
    }
}

QByteArray TCounter::GetParam() const
{
    QByteArray p = TTextReference::GetParam() + "|I" + IdToLetters(FNID) + "|N" + StrField(Name) + "|R" +
                   QByteArray::number(Reset);
    if (FontVorl != FontUndefined)
        p += "|F" + QByteArray::number(FontVorl);
    for (const TCounterLevel& level : Levels)
        p += "|L" + EscapeFormatStr(level.GetParams(), true);
    return p;
}

void TCounter::AddLevel()
{
    Levels.emplace_back();
}

void TCounter::SetReferenceID(int64_t id)
{
    FNID = id;
    WriteParam();
}

void TCounter::GetUpdate(bool, QByteArray& S)
{
    // Without a part or a position there are no earlier counters to go by, and the result is
    // empty.
    S = F != nullptr && A >= 0 ? Compute(A) : QByteArray();
}

QByteArray TCounter::Compute(int32_t Pos)
{
    // The order matters: CollectInherited takes over a font template only while FontVorl is
    // undefined, which the clearing sees to, and Markup writes out the values the two steps before
    // it have settled.
    ClearInheritedValues();
    std::vector<TInherited> inherited(Levels.size());
    const int32_t b = CollectInherited(Pos, inherited);
    ComputeNumbers(inherited, b);
    return Markup();
}

// What is not given is computed afresh, never kept from the last update.
void TCounter::ClearInheritedValues()
{
    if (!HasFontTemplate())
        FontVorl = FontUndefined;
    // Without this a counter would go on showing a style or text taken from an earlier counter
    // that has since been deleted or changed.
    for (TCounterLevel& level : Levels) {
        if (!level.Has(TCounterLevel::StyleGiven))
            level.NrType = 0;
        if (!level.Has(TCounterLevel::BeforeGiven))
            level.Before.clear();
        if (!level.Has(TCounterLevel::AfterGiven))
            level.After.clear();
    }
}

// Walks back over the counters of the name, nearest first; returns the
// last level index of the nearest one (-1 without one).
int32_t TCounter::CollectInherited(int32_t Pos, std::vector<TInherited>& inherited)
{
    int32_t b = -1;
    bool nearest = true;
    // Fields of other types and counters of other names are passed over, not treated as the end of
    // the sequence.
    for (int32_t p = CounterFieldBefore(*F, Pos); p >= 0; p = CounterFieldBefore(*F, p)) {
        const std::unique_ptr<TCounter> q = CounterOfName(*F, p, Name);
        if (!q)
            continue;
        // FontUndefined is negative, so this test takes only a defined template. A template of 0
        // counts as defined and ends the search for one, although Markup then writes no font span.
        if (!HasFontTemplate() && FontVorl == FontUndefined && q->FontVorl >= 0)
            FontVorl = q->FontVorl;
        if (nearest)
            b = int32_t(q->Levels.size()) - 1;
        nearest = false;
        const size_t common = std::min(Levels.size(), q->Levels.size());
        for (size_t i = 0; i < common; ++i)
            inherited[i].Take(q->Levels[i]);
        // A counter with at least as many levels holds stored values for each level here, its own
        // inherited ones included, so the walk may stop once the font is settled too. With three
        // levels here and two in the nearest counter it goes on, to find a style and texts for the
        // third.
        if (q->Levels.size() >= Levels.size() && (HasFontTemplate() || q->FontVorl != FontUndefined))
            break;
    }
    return b;
}

void TCounter::ComputeNumbers(const std::vector<TInherited>& inherited, int32_t b)
{
    const int32_t n = int32_t(Levels.size());
    bool noStartYet = true;
    // Example with 2.3 as the nearest counter and nothing given here: two levels make 2.4, one
    // level makes 3, and three levels make 2.3.1, because the third index lies beyond b and starts
    // at 1.
    for (int32_t i = 0; i < n; ++i) {
        TCounterLevel& level = Levels[size_t(i)];
        const TInherited& from = inherited[size_t(i)];
        // A given start keeps its own Nr and makes the levels below it begin at 1. After 2.3.4, a
        // counter whose second level starts at 5 becomes 3.5.1: the first level inherits 2 and is
        // counted on to 3, and the third no longer inherits.
        if (level.Has(TCounterLevel::StartGiven)) {
            noStartYet = false;
            // A level that starts again counts the one above it on.
            if (i > 0 && !Levels[size_t(i - 1)].Has(TCounterLevel::StartGiven))
                ++Levels[size_t(i - 1)].Nr;
        } else if (noStartYet && i <= b && from.Nr) {
            // Only the last level counts on; those above it repeat the nearest counter's numbers.
            level.Nr = i < n - 1 ? *from.Nr : *from.Nr + 1;
        } else {
            level.Nr = 1;
        }
        if (!level.Has(TCounterLevel::StyleGiven) && from.NrType > 0)
            level.NrType = from.NrType;
        if (!level.Has(TCounterLevel::BeforeGiven) && from.Before)
            level.Before = *from.Before;
        if (!level.Has(TCounterLevel::AfterGiven) && from.After)
            level.After = *from.After;
    }
}

// The font span stays inside the field, so that the field's markup is
// nested as every area's must be.
QByteArray TCounter::Markup() const
{
    const TFieldKind& kind = Kind();
    QByteArray s = kind.OpeningTag() + GetParam() + '\\';
    // This condition must match the one that writes the closing mark below, or the span would be
    // left unbalanced.
    if (FontVorl > 0)
        s += "{FP" + QByteArray::number(FontVorl) + '\\';
    for (const TCounterLevel& level : Levels)
        s += level.Before.toUtf8() + FormatNumberMarked(level.Nr, level.NrType) + level.After.toUtf8();
    if (FontVorl > 0)
        s += "\\F}";
    return s + kind.ClosingTag();
}

void TCounter::InsertNew(TDCFile& AF, int32_t PC, int32_t PM)
{
    if (PM < 0)
        PM = PC;
    if (PC > PM)
        std::swap(PC, PM);
    F = &AF;
    FNID = NewUniqueId();
    // Computed before the text changes: only counters before PC are read, so the range about to be
    // replaced has no influence on the number.
    const QByteArray field = Compute(PC);
    AF.ExpAndInsString(PC - 1, PM, field, 0, false);
    // The new field's opening is looked up from PC. A has to be set before the calls below, since
    // UpdateSubsequent returns at once while it is negative.
    A = AF.Search(PC, "{T");
    SetUpdateTextRef(AF);
    UpdateSubsequent();
}

void TCounter::UpdateSubsequent()
{
    if (F == nullptr || A < 0)
        return;
    const TBusyCursor busy;
    TClock& clock = TAppContext::Current().Clock();
    const uint32_t start = clock.GetTickCount();
    // Starting two characters on skips this field's own "{T". Going forward lets each counter read
    // predecessors that are already up to date.
    for (int32_t p = F->Search(A + 2, "{T"); p >= 0; p = F->Search(p + 2, "{T")) {
        // The time is tested before each field, not during an update, so one slow update can
        // overrun the budget.
        if (clock.GetTickCount() - start >= SubsequentBudgetMs)
            return;
        if (const std::unique_ptr<TCounter> next = CounterOfName(*F, p, Name))
            next->Update(nullptr, false);
    }
}

bool TCounter::Dialog(QString*)
{
    return TCounterDialog::Current().Execute(*this);
}

bool TCounter::EditCounter()
{
    if (!Dialog(nullptr))
        return false;
    // This counter is rewritten first because the following ones read its stored numbers.
    Update(nullptr, false);
    UpdateSubsequent();
    if (TDateiBasic* D = GetDatei())
        D->SetUndo(UndoFormat, false);
    return true;
}

QString TCounter::ShownNumber() const
{
    if (F == nullptr || A < 0)
        return QString();
    const int32_t b = F->Search(A, "\\");
    const int32_t e = b < 0 ? -1 : F->Search(b, "\\T}");
    // The content lies strictly between the two marks: with b at 10 and e at 13 the range passed
    // is 11 to 12. A missing mark or an empty content gives an empty string.
    return e > b + 1 ? F->GetPlainWideString(b + 1, e - 1, CounterPlainFlags) : QString();
}

bool TCounter::CopyCounterReference()
{
    auto* D = dynamic_cast<TDatei*>(GetDatei());
    if (F == nullptr || A < 0 || FNID < 0)
        return false;
    // The reference is built only for its parameter text, hence the position -1: it stands nowhere
    // in the part.
    TCrossDocCounterReference reference(F, -1);
    reference.Ref = FNID;
    const QByteArray markup =
        "{T" + reference.GetParam() + '\\' + StrToMarkup(ShownNumber(), false) + "\\T}";
    const QByteArray format = "FilePath=" + EncodeSettingValue(D != nullptr ? D->PathName() : QString());
    const double docId = D != nullptr ? D->DateiID() : 0.0;
    // The document id is a double, but the clipboard call takes two 32-bit values. Copying the
    // bytes keeps the exact bit pattern, which a numeric conversion would not.
    uint32_t halves[2] = {0, 0};
    static_assert(sizeof(halves) == sizeof(docId));
    std::memcpy(halves, &docId, sizeof(docId));
    if (!PutClipboardBlock(MakeClipboardBlock(markup, format), false, false, true, halves[0], halves[1]))
        return false;
    PlayClickOff();
    return true;
}

int32_t TCounter::Perform(int32_t Msg)
{
    switch (Msg) {
    // Both commands answer 1 for handled, even when the dialog is cancelled or nothing could be
    // copied.
    case ObjectMenuCommands::EditNumbering: EditCounter(); return 1;
    case ObjectMenuCommands::CopyCounterReference: CopyCounterReference(); return 1;
    default: return TTextReference::Perform(Msg);
    }
}

bool TCounter::Popup(TDChild&, QPoint MousePos)
{
    std::vector<int32_t> items{ObjectMenuCommands::EditNumbering, ObjectMenuCommands::CopyCounterReference};
    AppendEditTail(items);
    return ShowActionMenu(MousePos, items);
}

// A font template travels with the counter: the target document takes it
// over under an id of its own.
void TCounter::OnPaste(TDateiBasic& DOld)
{
    TTextReference::OnPaste(DOld);
    auto* old = dynamic_cast<TDatei*>(&DOld);
    auto* own = dynamic_cast<TDatei*>(GetDatei());
    if (FontVorl > 0 && old != nullptr && own != nullptr && old != own && old->Format && own->Format) {
        const int32_t adopted = own->Format->AdoptFontVorlage(*old->Format, FontVorl);
        if (adopted > 0)
            FontVorl = adopted;
        WriteParam();
    }
    // The number is recomputed even when no template was taken over, because the counters before
    // the new place decide it.
    Update(nullptr, false);
    UpdateSubsequent();
}
