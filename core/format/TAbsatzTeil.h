#pragma once

#include "core/format/FormatAlgebra.h"
#include "core/format/TDropCap.h"
#include "core/format/TSchrift.h"
#include "core/format/TTab.h"

#include <QByteArray>
#include <cstdint>

class TDateiFormatBasic;

// One part of a paragraph format (the paragraph, or its text in the inner
// or outer margin): geometry, spacing, alignment, break and keep rules,
// hyphenation, margin numbering, tab stops, drop capital and character
// format. A plain value. Geometry and tabs in tenths of a millimetre,
// spacing in tenths of a point. Not set: Integer fields 0x80000001, Align
// 0, yes/no bytes 2, SmallInts -32768. Used tab slots come first, sorted
// by X.
struct TAbsatzTeil {
    static constexpr int32_t TabCount = 25;

    TSchrift Schrift;
    int32_t VonRand = FormatAlgebra::NotSetInt;      // offset of the area from the margin
    int32_t Breite = FormatAlgebra::NotSetInt;       // width of the area
    int32_t Left = FormatAlgebra::NotSetInt;         // from the area's left edge
    int32_t Right = FormatAlgebra::NotSetInt;        // from the area's left edge
    int32_t Zeile = FormatAlgebra::NotSetInt;        // line spacing; negative: fixed
    int32_t Einzug = FormatAlgebra::NotSetInt;       // first-line indent, from Left
    int32_t AbstVor = FormatAlgebra::NotSetInt;
    int32_t AbstNach = FormatAlgebra::NotSetInt;
    int32_t maxAddInter = FormatAlgebra::NotSetInt;
    int32_t maxAddAbove = FormatAlgebra::NotSetInt;
    TTab Tabs[TabCount];
    char Align = 0;  // letter: B L R C I O S D J P A
    uint8_t Seitenumbruch = 2;
    uint8_t SpaltenUmbruch = 2;
    uint8_t Waisenkontr = 2;
    uint8_t Witwenkontr = 2;
    uint8_t AbsNichtTrennen = 2;
    uint8_t ZeilenNichtTrennen = 2;
    uint8_t GreekPoetry = 2;
    int16_t AutoHyph = -32768;      // bit 0 manual, bit 1 automatic
    int16_t KashidaRatio = -32768;  // per cent
    int32_t MarginNr = FormatAlgebra::NotSetInt;  // packed margin line numbering
    TDropCap DropCap;

    void Undefine();
    bool IsUndefined() const;
    bool IsEqual(const TAbsatzTeil& ab) const;
    void Modify(const TAbsatzTeil& ab, bool clearDep);
    void NoUndefined(const TAbsatzTeil& ab);
    void Schnitt(const TAbsatzTeil& ab);
    void Subtract(const TAbsatzTeil& a2);
    void TransferChanges(const TAbsatzTeil& aOrig, const TAbsatzTeil& aRef, const TAbsatzTeil& aOrigRef);
    void Sanitize();
    // A drop capital in the paragraph's own font follows that font.
    void ClearDependencies(const TAbsatzTeil* sb);

    void AddTab(const TTab& tab);
    void DeleteTabs();
    void IncludeBasicTabs(const TAbsatzTeil& ab);

    // The text form of the fields set and differing from sb; clears the
    // drop capital's dependencies first.
    void ToString(TDateiFormatBasic* f, const TAbsatzTeil* sb, QByteArray& pc, bool delTabs);
    QByteArray ToAnsiString(TDateiFormatBasic* f, const TAbsatzTeil* sb);

    bool IsRTL() const;
    bool AutoHyphenation() const;
    bool ManualHyphenation() const;
    bool IsJustifiedAlign() const;

    int32_t MarginNrLineNr() const;
    int32_t MarginNrLines() const;
    int32_t MarginNrLeadingSpaces() const;
    void SetMarginNrLineNr(int32_t value);
    void SetMarginNrLines(int32_t value);
    void SetMarginNrLeadingSpaces(int32_t value);

private:
    void RemoveTab(int32_t index);
    bool HoldsTab(const TTab& tab) const;
};
