#pragma once

#include "app/automation/objects/TParagraphPart.h"

class TParagraph;

// The inner (part 1) or outer (part 2) margin part of a paragraph format
// as an automation client sees it (IMarginParagraph), with the numbering
// of lines in margin text. It reads and changes its part of the parent
// paragraph's format, so a margin setting is applied with the whole
// paragraph format.
class TMarginParagraph : public TParagraphPart {
public:
    TMarginParagraph(TParagraph& paragraph, int32_t absatzTeil);

    TAbsatzTeil GetAbsatzTeil() override;
    TAbsatzTeil& GetPAbsatzTeil() override;
    void Prepare() override;
    void Apply() override;

private:
    void ServeNumbering();
    // A packed field of MarginNr: its reader and writer.
    void ServeNumber(const char* member, int32_t (TAbsatzTeil::*get)() const, void (TAbsatzTeil::*set)(int32_t));
    TParagraph& Paragraph() const;
};
