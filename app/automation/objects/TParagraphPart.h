#pragma once

#include "app/automation/TAutoObject.h"
#include "core/format/TAbsatzTeil.h"

#include <cstdint>
#include <functional>

class TFont;

// One part of a paragraph format as an automation client sees it
// (IParagraphPart): the paragraph itself (part 0) or its text in the inner
// (1) or outer (2) margin, with the members all parts share. Readers take
// the current part; each writer prepares the working format, changes one
// field of the working part and applies it, so only that field reaches
// the text. Geometry in tenths of a millimetre, spacing and line height in
// tenths of a point.
class TParagraphPart : public TAutoObject {
public:
    int32_t AbsatzTeil() const { return FAbsatzTeil; }

    // A copy of the current part.
    virtual TAbsatzTeil GetAbsatzTeil() = 0;
    // The working part the setters change.
    virtual TAbsatzTeil& GetPAbsatzTeil() = 0;
    virtual void Prepare() = 0;
    virtual void Apply() = 0;

protected:
    TParagraphPart(const char* coClass, TAutoObject& parent, int32_t absatzTeil);
    void ChildGone(TAutoObject* child) override;

    // Prepare, change the working part, Apply.
    void Change(const std::function<void(TAbsatzTeil&)>& change);
    void ServeLong(const char* member, int32_t TAbsatzTeil::*field);
    // 0 and 1 as they are, anything else the undefined 2.
    void ServeTriState(const char* member, uint8_t TAbsatzTeil::*field);

private:
    void ServePart();
    int32_t ExactLineHeight();
    void SetExactLineHeight(int32_t value);
    TAutoObject* FontObject();

    int32_t FAbsatzTeil;      // 0 paragraph, 1 inner margin, 2 outer margin
    TFont* FFont = nullptr;   // not owned: a child, cleared when it goes
};

// The alignment letters by their automation numbers, 0 to 10.
inline constexpr char AutoAlignLetters[] = "BLRCIOSDJPA";
