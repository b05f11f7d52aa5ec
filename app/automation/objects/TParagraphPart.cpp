/*
 * Maps the members shared by paragraph and margin parts onto fields of TAbsatzTeil and converts
 * alignment letters, three-state bytes and signed line heights to automation numbers and back. The
 * derived class decides where the format lives: readers copy it with GetAbsatzTeil, and writers go
 * through Change, which uses the other three virtual methods. The constructor only registers
 * handlers; those call the virtual methods when a client asks, by which time the derived object
 * exists.
 */
#include "app/automation/objects/TParagraphPart.h"

#include "app/automation/objects/AutomationCoClasses.h"
#include "app/automation/objects/TFont.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Must match the number of letters in AutoAlignLetters: they use 0 to 10, which leaves 11 free to
// mean undefined.
constexpr int32_t ParagraphPartAlignCount = 11;
constexpr int32_t ParagraphPartUndefinedAlign = 11;

int32_t ParagraphPartTriState(uint8_t value)
{
    // Every byte from 2 to 255 reads as 2, whichever stands for undefined.
    return value <= 1 ? value : 2;
}

uint8_t ParagraphPartTriStateByte(int32_t value)
{
    return value == 0 || value == 1 ? uint8_t(value) : FormatAlgebra::NotSetByte;
}

int32_t ParagraphPartAlignNumber(char letter)
{
    // strchr would also find the closing zero of the list, so letter 0 is sorted out first. 'C' at
    // index 3 reads 3; an unlisted letter reads 11.
    const char* at = letter != 0 ? std::strchr(AutoAlignLetters, letter) : nullptr;
    return at != nullptr ? int32_t(at - AutoAlignLetters) : ParagraphPartUndefinedAlign;
}

// Without overflow: the smallest number stands for the largest.
int32_t ParagraphPartAbs(int32_t value)
{
    return value == INT32_MIN ? INT32_MAX : std::abs(value);
}

}  // namespace

TParagraphPart::TParagraphPart(const char* coClass, TAutoObject& parent, int32_t absatzTeil)
    : TAutoObject(coClass, &parent), FAbsatzTeil(absatzTeil)
{
    ServePart();
}

void TParagraphPart::ChildGone(TAutoObject* child)
{
    if (child == FFont)
        FFont = nullptr;
}

void TParagraphPart::Change(const std::function<void(TAbsatzTeil&)>& change)
{
    // Prepare may reset the working format, so the field is set after it and before Apply passes
    // it on.
    Prepare();
    change(GetPAbsatzTeil());
    Apply();
}

void TParagraphPart::ServeLong(const char* member, int32_t TAbsatzTeil::*field)
{
    Serve(member, [this, field](const TAutoArgs&) { return TAutoValue(GetAbsatzTeil().*field); });
    ServeWrite(member, [this, field](const TAutoValue& v) {
        Change([&](TAbsatzTeil& part) { part.*field = std::get<int32_t>(v); });
    });
}

void TParagraphPart::ServeTriState(const char* member, uint8_t TAbsatzTeil::*field)
{
    Serve(member, [this, field](const TAutoArgs&) { return TAutoValue(ParagraphPartTriState(GetAbsatzTeil().*field)); });
    ServeWrite(member, [this, field](const TAutoValue& v) {
        Change([&](TAbsatzTeil& part) { part.*field = ParagraphPartTriStateByte(std::get<int32_t>(v)); });
    });
}

// The line height reads without its sign (the sign says "exact"), so an
// undefined height reads 2147483647; a written height keeps its sign.
void TParagraphPart::ServePart()
{
    Serve("Font", [this](const TAutoArgs&) { return TAutoValue(FontObject()); });
    ServeLong("FromMargin", &TAbsatzTeil::VonRand);
    ServeLong("Width", &TAbsatzTeil::Breite);
    ServeLong("Left", &TAbsatzTeil::Left);
    ServeLong("Right", &TAbsatzTeil::Right);
    ServeLong("Indent", &TAbsatzTeil::Einzug);
    ServeLong("SpaceBefore", &TAbsatzTeil::AbstVor);
    ServeLong("SpaceAfter", &TAbsatzTeil::AbstNach);
    Serve("LineHeight", [this](const TAutoArgs&) { return TAutoValue(ParagraphPartAbs(GetAbsatzTeil().Zeile)); });
    ServeWrite("LineHeight", [this](const TAutoValue& v) {
        Change([&](TAbsatzTeil& part) { part.Zeile = std::get<int32_t>(v); });
    });
    Serve("ExactLineHeight", [this](const TAutoArgs&) { return TAutoValue(ExactLineHeight()); });
    ServeWrite("ExactLineHeight", [this](const TAutoValue& v) { SetExactLineHeight(std::get<int32_t>(v)); });
    Serve("Alignment", [this](const TAutoArgs&) { return TAutoValue(ParagraphPartAlignNumber(GetAbsatzTeil().Align)); });
    ServeWrite("Alignment", [this](const TAutoValue& v) {
        const int32_t n = std::get<int32_t>(v);
        // The range check guards the array index; 11 or -1 stores letter 0, which reads back as
        // 11.
        Change([&](TAbsatzTeil& part) { part.Align = n >= 0 && n < ParagraphPartAlignCount ? AutoAlignLetters[n] : 0; });
    });
    ServeTriState("GreekPoetry", &TAbsatzTeil::GreekPoetry);
}

int32_t TParagraphPart::ExactLineHeight()
{
    const int32_t height = GetAbsatzTeil().Zeile;
    if (height == FormatAlgebra::NotSetInt)
        return 2;
    // A stored -120 gives 1 here and reads 120 as LineHeight; a stored 120 gives 0.
    return height < 0 ? 1 : 0;
}

// Only the sign of the current height changes; an undefined height has
// none to change.
void TParagraphPart::SetExactLineHeight(int32_t value)
{
    // Read before Change, as Prepare may undefine the working part that the edit gets.
    const int32_t height = GetAbsatzTeil().Zeile;
    if (height == FormatAlgebra::NotSetInt || value == 2)
        return;
    Change([&](TAbsatzTeil& part) {
        if (value == 0)
            part.Zeile = ParagraphPartAbs(height);
        else if (value == 1)
            part.Zeile = -ParagraphPartAbs(height);
    });
}

// A format of its own: no link to the part's character format.
TAutoObject* TParagraphPart::FontObject()
{
    // ChildGone resets the link, so a font that has gone is replaced by a new one on the next
    // request.
    if (FFont == nullptr)
        FFont = static_cast<TFont*>(AdoptAutoObject(std::make_unique<TFont>(*this, TFont::TSource::Own)));
    return FFont;
}
