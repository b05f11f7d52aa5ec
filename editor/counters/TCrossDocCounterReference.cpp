/*
 * Resolves a reference to a counter by scanning the target document's parts for its id, then shows
 * that counter's number or moves a window to it. The number is taken as it stands in the target's
 * text and is not recomputed there. No link to the found counter is kept, so each update or jump
 * searches again.
 */
#include "editor/counters/TCrossDocCounterReference.h"

#include "core/markup/MarkupConversion.h"
#include "core/tables/UniqueIds.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDChildBas.h"
#include "document/text/part/TDCFile.h"
#include "editor/counters/CounterFieldKinds.h"
#include "editor/counters/TCounter.h"
#include "editor/intext/ObjectMenuCommands.h"
#include "editor/intext/TTOTReferences.h"

std::unique_ptr<TCounter> FindCounter(TDatei* D, int64_t Id)
{
    if (D == nullptr || !D->Format)
        return nullptr;
    for (int32_t i = 0; i < D->Format->DCFileCount(); ++i) {
        TDCFile* part = D->Format->DCFile(i);
        if (part == nullptr)
            continue;
        // Each candidate is read from the text into a new object, which the caller owns when the
        // id matches. With a duplicate id the first one in this order wins. The step of 2 passes
        // the opening just examined.
        for (int32_t p = part->Search(0, "{T"); p >= 0; p = part->Search(p + 2, "{T")) {
            if (TTextField::GetTyp(*part, p) != TCounter::TypeID)
                continue;
            auto counter = std::make_unique<TCounter>(part, p);
            if (counter->FNID == Id)
                return counter;
        }
    }
    return nullptr;
}

const TFieldKind& TCrossDocCounterReference::Kind() const
{
    return CounterFieldKinds::Kind(TypeID);
}

void TCrossDocCounterReference::Assign(const TTextObject& AT)
{
    TCrossDocReference::Assign(AT);
    if (const auto* s = dynamic_cast<const TCrossDocCounterReference*>(&AT))
        Ref = s->Ref;
}

void TCrossDocCounterReference::SetParam(const QByteArray& P)
{
    // The document key is taken only as a capital D, the id in either case; other keys go to the
    // base class.
    if (P.startsWith('D'))
        Doc = P.mid(1).toInt();
    else if (P.startsWith('R') || P.startsWith('r'))
        Ref = PLettersToId(P.mid(1));
    else
        TCrossDocReference::SetParam(P);
}

QByteArray TCrossDocCounterReference::GetParam() const
{
    return TCrossDocReference::GetParam() + "|D" + QByteArray::number(Doc) + "|R" + IdToLetters(Ref);
}

void TCrossDocCounterReference::GetUpdate(bool, QByteArray& S)
{
    // S stays empty when the document or the counter is not found. Unlike a counter's own update,
    // this delivers only the content, without the field's head.
    S.clear();
    if (const std::unique_ptr<TCounter> counter = FindCounter(TargetDatei(), Ref))
        S = StrToMarkup(counter->ShownNumber(), false);
}

bool TCrossDocCounterReference::FindTarget()
{
    const std::unique_ptr<TCounter> counter = FindCounter(OpenTarget(), Ref);
    TDCFile* part = counter ? counter->File() : nullptr;
    // Jumping needs a window already open on the counter's part; without one the result is false.
    TDChildBas* window = part ? part->OpenWindow() : nullptr;
    if (window == nullptr)
        return false;
    window->GotoPos(counter->Position(), -1);
    return true;
}

int32_t TCrossDocCounterReference::Perform(int32_t Msg)
{
    if (Msg != ObjectMenuCommands::FindCrossReference)
        return TCrossDocReference::Perform(Msg);
    // The command counts as handled whether or not the target was found.
    FindTarget();
    return 1;
}

bool TCrossDocCounterReference::Popup(TDChild&, QPoint MousePos)
{
    std::vector<int32_t> items{ObjectMenuCommands::FindCrossReference};
    AppendEditTail(items);
    return ShowActionMenu(MousePos, items);
}
