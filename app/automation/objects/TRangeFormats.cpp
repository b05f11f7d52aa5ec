// The members of a range that hand out its Font, Find and Paragraph
// objects and its text and references as FormatText objects.
#include "app/automation/objects/TRange.h"

#include "app/automation/objects/AutomationCoClasses.h"
#include "app/automation/objects/TFind.h"
#include "app/automation/objects/TFont.h"
#include "app/automation/objects/TFormatText.h"
#include "app/automation/objects/TParagraph.h"
#include "core/TPreferences.h"
#include "core/format/TSchrift.h"
#include "document/TDatei.h"
#include "document/text/part/TDCFile.h"
#include "document/text/store/TUndoSteps.h"
#include "editor/window/TDChild.h"
#include "platform/Errors.h"

namespace {

// MarkedToQRXText's flag: with the notes and apparatus entries of the range.
constexpr int32_t RangeFragmentWithNotes = 1;

}  // namespace

// The three objects are there also after the window went: their setters
// then change nothing and the Find object still keeps its data.
void TRange::ServeFormatObjects()
{
    Serve("Font", [this](const TAutoArgs&) { return TAutoValue(FontObject()); }, TServe::AlsoDetached);
    Serve("Find", [this](const TAutoArgs&) { return TAutoValue(FindObject()); }, TServe::AlsoDetached);
    Serve("Paragraph", [this](const TAutoArgs&) { return TAutoValue(ParagraphObject()); }, TServe::AlsoDetached);
    Serve("FormatText", [this](const TAutoArgs&) { return TAutoValue(FormatText()); });
    ServeWrite("FormatText", [this](const TAutoValue& v) { SetFormatText(std::get<TAutoObject*>(v)); });
    Serve("CrossReference", [this](const TAutoArgs&) {
        return TAutoValue(Reference([&](TDCFile& part) { return part.CreateCrossRefHandle(FN, FM); }));
    });
    Serve("PageReference", [this](const TAutoArgs&) {
        return TAutoValue(Reference([&](TDCFile& part) { return part.CreatePageRefHandle(FN, FM); }));
    });
    Serve("IndexNumber", [this](const TAutoArgs&) {
        return TAutoValue(Reference([&](TDCFile& part) { return part.CreateIndexRefHandle(FN, FM); }));
    });
}

void TRange::ChildGone(TAutoObject* child)
{
    if (child == FFont)
        FFont = nullptr;
    if (child == FParagraph)
        FParagraph = nullptr;
    if (child == FFind)
        FFind = nullptr;
}

TAutoObject* TRange::FontObject()
{
    if (FFont == nullptr)
        FFont = static_cast<TFont*>(AdoptAutoObject(std::make_unique<TFont>(*this, TFont::TSource::Range)));
    return FFont;
}

TAutoObject* TRange::FindObject()
{
    if (FFind == nullptr)
        FFind = static_cast<TFind*>(AdoptAutoObject(std::make_unique<TFind>(*this, FindRepl())));
    return FFind;
}

TAutoObject* TRange::ParagraphObject()
{
    if (FParagraph == nullptr)
        FParagraph = static_cast<TParagraph*>(AdoptAutoObject(std::make_unique<TParagraph>(*this)));
    return FParagraph;
}

// A collapsed range gives an empty fragment.
TAutoObject* TRange::FormatText()
{
    if (!Refresh())
        return nullptr;
    QByteArray block;
    Part().MarkedToQRXText(FN, FM < 0 ? FN : FM, &block, Preferences().CopyPasteWithNotes ? RangeFragmentWithNotes : 0);
    if (block.isEmpty())
        return nullptr;
    TDatei* D = Wnd()->Document();
    return AdoptAutoObject(std::make_unique<TFormatText>(std::make_shared<const QByteArray>(std::move(block)),
                                                         D != nullptr ? D->DateiID() : 0.0));
}

TAutoObject* TRange::Reference(const std::function<TClipboardHandle(TDCFile&)>& make)
{
    if (!Refresh())
        return nullptr;
    TClipboardHandle block = make(Part());
    if (!block)
        return nullptr;
    TDatei* D = Wnd()->Document();
    return AdoptAutoObject(std::make_unique<TFormatText>(std::move(block), D != nullptr ? D->DateiID() : 0.0));
}

// Pasted as the program's own clipboard format, with the document the
// fragment came from; the range's text stays. Only a FormatText object
// of this server carries a fragment: no object, or any other, fails.
void TRange::SetFormatText(TAutoObject* object)
{
    const auto* fragment = dynamic_cast<const TFormatText*>(object);
    if (fragment == nullptr)
        throw EQrxError("The value is not a FormatText object of this program.");
    const TClipboardHandle keep = std::make_shared<const QByteArray>(fragment->Block());
    const double dateiID = fragment->DateiID();
    Run([&] {
        TSchrift font;
        FontOfRange(font);
        AsUndoStep(TUndoSteps::Paste, [&] { Wnd()->PasteData(QRXTextFormat, keep.get(), dateiID, false, FN, FM, font); });
    });
}
