#pragma once

#include "app/automation/objects/TParagraphPart.h"
#include "core/format/TAbsatz.h"

#include <QString>

class TMarginParagraph;
class TRange;
class TReplace;

// The paragraph format of a range or of find or replace data as an
// automation client sees it (IParagraph): part 0 with the break and keep
// rules and the template, and the two margin parts as MarginParagraph
// objects, made on first use and linked without being held.
//
// A setter starts from an undefined working format and an empty template
// name, so a range receives only the field set; search data receives the
// defined fields and the (empty) template name, which clears a template
// searched for.
class TParagraph : public TParagraphPart {
public:
    explicit TParagraph(TRange& range);
    explicit TParagraph(TReplace& search);

    // The current format: common to the range's paragraphs (positions of
    // its last refresh), or the search data's.
    TAbsatz GetAbsatz();
    TAbsatz& PAbsatz() { return FAbsatz; }

    TAbsatzTeil GetAbsatzTeil() override;
    TAbsatzTeil& GetPAbsatzTeil() override;
    void Prepare() override;
    void Apply() override;

protected:
    void ChildGone(TAutoObject* child) override;

private:
    TParagraph(TAutoObject& parent, bool onRange);
    void ServeParagraph();
    QString Template();
    void SetTemplate(const QString& name);
    TAutoObject* Margin(int32_t absatzTeil);
    TRange& RangeParent() const;
    TReplace& SearchParent() const;

    bool FOnRange;
    TAbsatz FAbsatz;                           // the working format
    QString FTemplate;                         // the working template name
    TMarginParagraph* FInnerMargin = nullptr;  // not owned: children, cleared when they go
    TMarginParagraph* FOuterMargin = nullptr;
};
