/*
 * Serves character attributes from a range, from search data or from the object itself, as FSource
 * was set at construction. Reads go through GetValue, which asks the holder anew each time for the
 * first two. Attribute writes go through Change, which runs Prepare, the edit and Apply in that
 * order on FSchrift. FSchrift is therefore scratch space for the first two sources and the format
 * itself for the third.
 */
#include "app/automation/objects/TFont.h"

#include "app/automation/objects/TRange.h"
#include "app/automation/objects/TReplace.h"

TFont::TFont(TAutoObject& holder, TSource source) : TAutoObject("Font", &holder), FSource(source)
{
    FSchrift.Undefine();
    ServeAttributes();
    ServeValues();
}

TRange& TFont::RangeHolder() const
{
    // Call only with TSource::Range; the cast relies on FSource matching the holder's type.
    return *static_cast<TRange*>(Parent());
}

TReplace& TFont::SearchHolder() const
{
    return *static_cast<TReplace*>(Parent());
}

TSchrift TFont::GetValue() const
{
    switch (FSource) {
    case TSource::Range: {
        TSchrift value;
        // A range whose window is gone gives an undefined format here.
        RangeHolder().GetSchrift(value);
        return value;
    }
    case TSource::Search:
        return SearchHolder().GetSchrift();
    case TSource::Own:
        break;
    }
    return FSchrift;
}

// A range gets only what the client sets; search data keeps what was set
// before.
void TFont::Prepare()
{
    if (FSource == TSource::Range)
        FSchrift.Undefine();
    else
        FSchrift = GetValue();
}

void TFont::Apply()
{
    if (FSource == TSource::Range)
        RangeHolder().SetSchrift(FSchrift);
    else if (FSource == TSource::Search)
        SearchHolder().SetSchrift(FSchrift);
}

int32_t TFont::GetTriState(uint32_t onBit, uint32_t offBit) const
{
    const uint32_t flags = GetValue().Flags;
    // Flags 0x9 read as 1 for Italic (0x1), 0 for Bold (0x8) and 2 for Strikeout, which has
    // neither 0x40 nor 0x80.
    if ((flags & onBit) != 0)
        return 1;
    return (flags & offBit) != 0 ? 0 : 2;
}

void TFont::SetTriState(uint32_t onBit, uint32_t offBit, int32_t value)
{
    Change([&](TSchrift& s) {
        if (value == 0)
            s.Flags |= offBit;
        else if (value == 1)
            s.Flags |= onBit;
        else
            s.Flags &= ~(onBit | offBit);
    });
}

void TFont::Change(const std::function<void(TSchrift&)>& change)
{
    // Prepare overwrites the working copy, so an edit made before it would be lost.
    Prepare();
    change(FSchrift);
    Apply();
}

void TFont::ServeTriState(const char* member, uint32_t onBit, uint32_t offBit)
{
    // The bits are captured by value, since the handlers run after this method has returned.
    Serve(member, [this, onBit, offBit](const TAutoArgs&) { return TAutoValue(GetTriState(onBit, offBit)); });
    ServeWrite(member, [this, onBit, offBit](const TAutoValue& v) { SetTriState(onBit, offBit, std::get<int32_t>(v)); });
}

void TFont::ServeInt(const char* member, int32_t TSchrift::*field)
{
    Serve(member, [this, field](const TAutoArgs&) { return TAutoValue(GetValue().*field); });
    ServeWrite(member, [this, field](const TAutoValue& v) {
        // Capturing by reference works here because Change calls the edit before it returns.
        Change([&](TSchrift& s) { s.*field = std::get<int32_t>(v); });
    });
}

void TFont::ServeAttributes()
{
    ServeTriState("Italic", 0x1, 0x2);
    ServeTriState("Bold", 0x4, 0x8);
    ServeTriState("Strikeout", 0x40, 0x80);
    ServeTriState("Capitals", 0x100, 0x200);
    ServeTriState("Hidden", 0x400, 0x800);
    ServeTriState("RTL", 0x1000, 0x2000);
    ServeTriState("SmallCaps", 0x4000, 0x8000);
}

// The underline kind crosses as a 16-bit number both ways, so "none" (-1)
// reads back as written and an undefined kind reads 1.
void TFont::ServeValues()
{
    Serve("Name", [this](const TAutoArgs&) { return TAutoValue(GetValue().SchriftFontName()); });
    ServeWrite("Name", [this](const TAutoValue& v) {
        Change([&](TSchrift& s) { s.SchriftSetFontName(std::get<QString>(v)); });
    });
    Serve("Underline", [this](const TAutoArgs&) { return TAutoValue(int32_t(int16_t(GetValue().Underline & 0xFFFF))); });
    ServeWrite("Underline", [this](const TAutoValue& v) {
        // Only the low 16 bits count: 65535 is stored as -1 and 65536 as 0.
        Change([&](TSchrift& s) { s.Underline = int16_t(std::get<int32_t>(v) & 0xFFFF); });
    });
    ServeInt("Size", &TSchrift::Size);
    ServeInt("Position", &TSchrift::Pos);
    ServeInt("Width", &TSchrift::Wide);
    ServeInt("Language", &TSchrift::Lang);
    ServeInt("Color", &TSchrift::Color);
    Serve("Clear", [this](const TAutoArgs&) {
        // For an Own font this empties the format that later reads return.
        FSchrift.Undefine();
        return TAutoValue();
    });
}
