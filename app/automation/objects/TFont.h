#pragma once

#include "app/automation/TAutoObject.h"
#include "core/format/TSchrift.h"

#include <cstdint>
#include <functional>

class TRange;
class TReplace;

// A character format as an automation client sees it (IFont). A range's
// font reads the format common to the range and applies each attribute a
// client sets to the whole range, leaving the others; a find or replace
// object's font reads and replaces the format that search looks for or
// puts in; a paragraph part's font is a format of its own, linked to
// nothing.
//
// Setters change a working copy first (Prepare), then hand it on (Apply):
// for a range the copy starts undefined, so only the attribute set is
// applied; for the others it starts as the current format.
class TFont : public TAutoObject {
public:
    enum class TSource {
        Range,   // the holder is a TRange
        Search,  // the holder is a TReplace (or TFind)
        Own,     // the working copy itself; the holder only keeps the object
    };
    // holder: held for life; its link to this font is cleared before it goes.
    TFont(TAutoObject& holder, TSource source);

    // The current format (for a range, from the positions of its last refresh).
    TSchrift GetValue() const;
    void Prepare();
    void Apply();
    // 1 when the format has the on bit, else 0 with the off bit, else 2.
    int32_t GetTriState(uint32_t onBit, uint32_t offBit) const;
    // 0 sets the off bit, 1 the on bit, anything else clears both; a set
    // bit leaves the other of its pair as it was.
    void SetTriState(uint32_t onBit, uint32_t offBit, int32_t value);
    const TSchrift& Schrift() const { return FSchrift; }

private:
    void ServeAttributes();
    void ServeValues();
    void ServeTriState(const char* member, uint32_t onBit, uint32_t offBit);
    void ServeInt(const char* member, int32_t TSchrift::*field);
    void Change(const std::function<void(TSchrift&)>& change);
    TRange& RangeHolder() const;
    TReplace& SearchHolder() const;

    TSource FSource;
    TSchrift FSchrift;  // the working copy, undefined at first
};
