#include "app/automation/objects/TMarginParagraph.h"

#include "app/automation/objects/TParagraph.h"

TMarginParagraph::TMarginParagraph(TParagraph& paragraph, int32_t absatzTeil)
    : TParagraphPart("MarginParagraph", paragraph, absatzTeil)
{
    ServeNumbering();
}

TParagraph& TMarginParagraph::Paragraph() const
{
    return *static_cast<TParagraph*>(Parent());
}

TAbsatzTeil TMarginParagraph::GetAbsatzTeil()
{
    return Paragraph().GetAbsatz().A[AbsatzTeil()];
}

TAbsatzTeil& TMarginParagraph::GetPAbsatzTeil()
{
    return Paragraph().PAbsatz().A[AbsatzTeil()];
}

void TMarginParagraph::Prepare()
{
    Paragraph().Prepare();
}

void TMarginParagraph::Apply()
{
    Paragraph().Apply();
}

// The setters keep only the bits of their field (4 for the mode, 8 for
// the step, 3 for the width).
void TMarginParagraph::ServeNumbering()
{
    ServeNumber("PrintLineNumbers", &TAbsatzTeil::MarginNrLines, &TAbsatzTeil::SetMarginNrLines);
    ServeNumber("LineNumbersStep", &TAbsatzTeil::MarginNrLineNr, &TAbsatzTeil::SetMarginNrLineNr);
    ServeNumber("LineNumbersMinimalWidth", &TAbsatzTeil::MarginNrLeadingSpaces, &TAbsatzTeil::SetMarginNrLeadingSpaces);
}

void TMarginParagraph::ServeNumber(const char* member, int32_t (TAbsatzTeil::*get)() const,
                                   void (TAbsatzTeil::*set)(int32_t))
{
    Serve(member, [this, get](const TAutoArgs&) { return TAutoValue((GetAbsatzTeil().*get)()); });
    // The packed word is changed from its current value, never from the
    // undefined one, whose high bits would reach the text as numbering
    // settings; paragraphs that differ start from zero.
    ServeWrite(member, [this, set](const TAutoValue& v) {
        const int32_t current = GetAbsatzTeil().MarginNr;
        Change([&](TAbsatzTeil& part) {
            if (part.MarginNr == FormatAlgebra::NotSetInt)
                part.MarginNr = current == FormatAlgebra::NotSetInt ? 0 : current;
            (part.*set)(std::get<int32_t>(v));
        });
    });
}
