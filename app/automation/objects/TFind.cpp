/*
 * Serves search options straight from a find/replace pair that lives outside the object and starts
 * searches on the parent range. The find half of the pair also goes to the base class, so the
 * members inherited from TReplace and the options registered here act on the same data. Execute
 * leaves the search and the move to the match to the range, while Replacement wraps the other half
 * in a child object.
 */
#include "app/automation/objects/TFind.h"

#include "app/automation/objects/AutomationCoClasses.h"
#include "app/automation/objects/TRange.h"
#include "core/search/TFindReplData.h"
#include "editor/toolwindows/TWindowHost.h"

TFind::TFind(TRange& range, TFindReplData& pair) : TReplace("Find", range, *pair.Find), FPair(pair)
{
    ServeFind();
}

TFindData& TFind::Find() const
{
    return *FPair.Find;
}

TRange& TFind::Range() const
{
    return *static_cast<TRange*>(Parent());
}

void TFind::ChildGone(TAutoObject* child)
{
    // Without this, the next Replacement call would hand out a destroyed object.
    if (child == FReplacement)
        FReplacement = nullptr;
    TReplace::ChildGone(child);
}

void TFind::ServeFind()
{
    Serve("Execute", [this](const TAutoArgs&) { return TAutoValue(Execute()); });
    Serve("Replacement", [this](const TAutoArgs&) { return TAutoValue(Replacement()); });
    ServeOption("RegEx", TFindData::RegularExpression);
    ServeOption("CaseSensitive", TFindData::MatchCase);
    ServeOption("WholeWords", TFindData::WholeWords);
    ServeOption("Decompose", TFindData::CompositeChars);
    ServeOption("NoDiacritics", TFindData::NoDiacritics);
    // The number as given: the search decides what an area it does not
    // know means. The field holds a byte.
    Serve("SearchIn", [this](const TAutoArgs&) { return TAutoValue(int32_t(Find().TextType)); });
    ServeWrite("SearchIn", [this](const TAutoValue& v) {
        // The cast keeps the low eight bits: 257 is stored and read back as 1.
        Find().TextType = uint8_t(std::get<int32_t>(v));
        Changed();
    });
}

void TFind::ServeOption(const char* member, int32_t bit)
{
    Serve(member, [this, bit](const TAutoArgs&) { return TAutoValue((Find().Flags & bit) != 0); });
    ServeWrite(member, [this, bit](const TAutoValue& v) {
        if (std::get<bool>(v))
            Find().Flags |= bit;
        else
            Find().Flags &= ~bit;
        Changed();
    });
}

// A found Selection is marked in its window; the replace window learns
// that its Replace button may act on it.
int32_t TFind::Execute()
{
    const int32_t found = Range().FindText();
    // A range without a window returns -1, which reaches the client but updates nothing.
    if (found > 0 && Range().IsSelection())
        if (TWindowHost* host = TWindowHost::Current())
            host->FindWindowUpdate();
    return found;
}

TAutoObject* TFind::Replacement()
{
    if (FReplacement == nullptr)
        FReplacement = static_cast<TReplace*>(AdoptAutoObject(std::make_unique<TReplace>(*this, *FPair.Repl)));
    return FReplacement;
}
