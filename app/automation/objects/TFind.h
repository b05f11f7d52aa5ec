#pragma once

#include "app/automation/objects/TReplace.h"

class TFindData;
class TFindReplData;
class TRange;

// The find half of a range's find/replace pair as an automation client
// sees it (IFind, and IReplace for the pattern): the search options and
// area, the search from the range, and the replace half as a Replacement
// object, made on first use and linked without being held.
//
// Only the Selection's pair is the one the find window edits and whose
// options steer a search; another range's options are kept but its
// searches take the program's (TRange::FindText).
class TFind : public TReplace {
public:
    // pair belongs to range (or is the program's) and outlives the object.
    TFind(TRange& range, TFindReplData& pair);

protected:
    void ChildGone(TAutoObject* child) override;

private:
    void ServeFind();
    void ServeOption(const char* member, int32_t bit);
    TFindData& Find() const;
    TRange& Range() const;
    int32_t Execute();
    TAutoObject* Replacement();

    TFindReplData& FPair;               // not owned
    TReplace* FReplacement = nullptr;  // not owned: a child, cleared when it goes
};
