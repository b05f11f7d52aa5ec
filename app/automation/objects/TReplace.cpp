/*
 * Publishes one TSearchData to automation clients as named properties. Reads come straight from
 * FData; a write changes its one field and then calls Changed, which refreshes an open find window
 * only when the data is the program's own. The Font and Paragraph children are made on first
 * request, and the format accessors below give them the same path into FData.
 */
#include "app/automation/objects/TReplace.h"

#include "app/automation/objects/AutomationCoClasses.h"
#include "app/automation/objects/TFont.h"
#include "app/automation/objects/TParagraph.h"
#include "core/search/FindReplData.h"
#include "core/search/TSearchData.h"
#include "editor/search/TFindReplaceWnd.h"

TReplace::TReplace(TAutoObject& parent, TSearchData& data) : TReplace("Replace", parent, data) {}

TReplace::TReplace(const char* coClass, TAutoObject& parent, TSearchData& data)
    : TAutoObject(coClass, &parent), FData(data)
{
    ServeReplace();
}

void TReplace::ChildGone(TAutoObject* child)
{
    // Once cleared, the pointer makes the next request build a new child; left as it was, it would
    // dangle.
    if (child == FFont)
        FFont = nullptr;
    if (child == FParagraph)
        FParagraph = nullptr;
}

void TReplace::Changed()
{
    TFindReplData& program = FindReplData();
    // Addresses are compared, not contents: other search data with equal text leaves the find
    // window alone.
    if (&FData != program.Find.get() && &FData != program.Repl.get())
        return;
    if (TFindReplaceWnd* window = FindReplaceWnd())
        window->FindDataToControls();
}

void TReplace::ServeReplace()
{
    Serve("Font", [this](const TAutoArgs&) { return TAutoValue(FontObject()); });
    Serve("Paragraph", [this](const TAutoArgs&) { return TAutoValue(ParagraphObject()); });
    Serve("Text", [this](const TAutoArgs&) { return TAutoValue(FData.Str); });
    ServeWrite("Text", [this](const TAutoValue& v) {
        // std::get throws when the value holds another type, so FData is then unchanged and
        // Changed is not reached.
        FData.Str = std::get<QString>(v);
        Changed();
    });
    Serve("ParagraphTemplate", [this](const TAutoArgs&) { return TAutoValue(FData.Template); });
    ServeWrite("ParagraphTemplate", [this](const TAutoValue& v) { SetTemplate(std::get<QString>(v)); });
    Serve("FontTemplate", [this](const TAutoArgs&) { return TAutoValue(FData.FontTemplate); });
    ServeWrite("FontTemplate", [this](const TAutoValue& v) {
        FData.FontTemplate = TSearchData::CutTemplateName(std::get<QString>(v));
        Changed();
    });
}

TAutoObject* TReplace::FontObject()
{
    if (FFont == nullptr)
        FFont = static_cast<TFont*>(AdoptAutoObject(std::make_unique<TFont>(*this, TFont::TSource::Search)));
    return FFont;
}

TAutoObject* TReplace::ParagraphObject()
{
    if (FParagraph == nullptr)
        FParagraph = static_cast<TParagraph*>(AdoptAutoObject(std::make_unique<TParagraph>(*this)));
    return FParagraph;
}

TSchrift TReplace::GetSchrift() const
{
    return FData.Schrift;
}

void TReplace::SetSchrift(const TSchrift& format)
{
    // Replaces the whole character format, whereas SetAbsatz merges into the paragraph format
    // already there.
    FData.Schrift = format;
    Changed();
}

const TAbsatz& TReplace::GetAbsatz() const
{
    return FData.Absatz;
}

void TReplace::SetAbsatz(const TAbsatz& format)
{
    FData.Absatz.Modify(format, true, false);
    Changed();
}

QString TReplace::GetTemplate() const
{
    return FData.Template;
}

void TReplace::SetTemplate(const QString& name)
{
    // The name is cut before it is stored, so a client may read back something other than it
    // wrote.
    FData.Template = TSearchData::CutTemplateName(name);
    Changed();
}
