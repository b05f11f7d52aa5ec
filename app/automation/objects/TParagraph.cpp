/*
 * Passes paragraph settings between a client and either a range or search data; the public
 * constructor used fixes FOnRange, which picks the branch and the matching cast of the parent.
 * Reads ask the holder anew, while writes fill FAbsatz and FTemplate and hand over both in Apply.
 * Margin objects work on the same FAbsatz through PAbsatz, Prepare and Apply, so each write must
 * run from Prepare to Apply before the next begins.
 */
#include "app/automation/objects/TParagraph.h"

#include "app/automation/objects/AutomationCoClasses.h"
#include "app/automation/objects/TMarginParagraph.h"
#include "app/automation/objects/TRange.h"
#include "app/automation/objects/TReplace.h"

TParagraph::TParagraph(TRange& range) : TParagraph(range, true) {}

TParagraph::TParagraph(TReplace& search) : TParagraph(search, false) {}

TParagraph::TParagraph(TAutoObject& parent, bool onRange)
    : TParagraphPart("Paragraph", parent, 0), FOnRange(onRange)
{
    FAbsatz.Undefine();
    ServeParagraph();
}

TRange& TParagraph::RangeParent() const
{
    return *static_cast<TRange*>(Parent());
}

TReplace& TParagraph::SearchParent() const
{
    return *static_cast<TReplace*>(Parent());
}

void TParagraph::ChildGone(TAutoObject* child)
{
    if (child == FInnerMargin)
        FInnerMargin = nullptr;
    if (child == FOuterMargin)
        FOuterMargin = nullptr;
    TParagraphPart::ChildGone(child);
}

TAbsatz TParagraph::GetAbsatz()
{
    if (!FOnRange)
        return SearchParent().GetAbsatz();
    TAbsatz current;
    RangeParent().GetAbsatz(current);
    return current;
}

TAbsatzTeil TParagraph::GetAbsatzTeil()
{
    return GetAbsatz().A[0];
}

TAbsatzTeil& TParagraph::GetPAbsatzTeil()
{
    return FAbsatz.A[0];
}

void TParagraph::Prepare()
{
    FAbsatz.Undefine();
    // A name left from an earlier Template write would otherwise be applied again with the next
    // setter.
    FTemplate.clear();
}

// An empty template name changes nothing on a range: it has no id.
void TParagraph::Apply()
{
    if (FOnRange) {
        RangeParent().SetAbsatz(FAbsatz, FTemplate);
    } else {
        SearchParent().SetAbsatz(FAbsatz);
        SearchParent().SetTemplate(FTemplate);
    }
}

void TParagraph::ServeParagraph()
{
    // The number is the index into TAbsatz::A, where 0 is the paragraph itself.
    Serve("InnerMargin", [this](const TAutoArgs&) { return TAutoValue(Margin(1)); });
    Serve("OuterMargin", [this](const TAutoArgs&) { return TAutoValue(Margin(2)); });
    ServeLong("VerticalJustificationInterlin", &TAbsatzTeil::maxAddInter);
    ServeLong("VerticalJustificationAbove", &TAbsatzTeil::maxAddAbove);
    ServeTriState("PageBreak", &TAbsatzTeil::Seitenumbruch);
    ServeTriState("ColumnBreak", &TAbsatzTeil::SpaltenUmbruch);
    ServeTriState("WidowControl", &TAbsatzTeil::Witwenkontr);
    ServeTriState("OrphanControl", &TAbsatzTeil::Waisenkontr);
    ServeTriState("KeepWithNext", &TAbsatzTeil::AbsNichtTrennen);
    ServeTriState("KeepOnOnePage", &TAbsatzTeil::ZeilenNichtTrennen);
    Serve("Template", [this](const TAutoArgs&) { return TAutoValue(Template()); });
    ServeWrite("Template", [this](const TAutoValue& v) { SetTemplate(std::get<QString>(v)); });
}

QString TParagraph::Template()
{
    // FTemplate serves writes only, so the current name comes from the holder.
    return FOnRange ? RangeParent().GetTemplate() : SearchParent().GetTemplate();
}

void TParagraph::SetTemplate(const QString& name)
{
    // Prepare comes first because it clears FTemplate; the format stays undefined, so the name is
    // the only thing set.
    Prepare();
    FTemplate = name;
    Apply();
}

TAutoObject* TParagraph::Margin(int32_t absatzTeil)
{
    // A reference to the member, so that the assignment below fills the link ChildGone clears.
    TMarginParagraph*& margin = absatzTeil == 1 ? FInnerMargin : FOuterMargin;
    if (margin == nullptr)
        margin = static_cast<TMarginParagraph*>(AdoptAutoObject(std::make_unique<TMarginParagraph>(*this, absatzTeil)));
    return margin;
}
