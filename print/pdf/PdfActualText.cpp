#include "print/pdf/PdfActualText.h"

// qpdf's new smart-pointer interface, without the transition warning.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <map>
#include <string>

namespace pdf_actual_text_detail {

using TToken = QPDFTokenizer::Token;
// The glyphs of each font of a page by its resource name: code n (n >= 1)
// is glyph n - 1 of the list, code 0 the missing glyph.
using TFontGlyphs = std::map<std::string, const std::vector<uint32_t>*>;

// Where the marking stands in the spans and the glyphs, from page to page.
struct TMarkState {
    const std::vector<TActualTextSpan>& Spans;
    size_t Span = 0;         // the first span not yet done
    uint64_t Glyph = 0;      // glyphs shown by the pages so far
    bool Open = false;       // the span Span is marked and not yet closed
    bool Marked = false;     // the current page got a mark

    bool Done() const { return Span >= Spans.size(); }
    uint64_t SpanEnd() const { return Spans[Span].FirstGlyph + Spans[Span].Glyphs.size(); }
};

std::string ActualTextOperator(const QString& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex = "FEFF";
    for (const QChar c : text)
        for (int shift = 12; shift >= 0; shift -= 4)
            hex += digits[(c.unicode() >> shift) & 15];
    return "\n/Span <</ActualText <" + hex + ">>> BDC\n";
}

// Copies a page's content, holding each text object (BT to ET) until its
// end shows which glyphs it holds: a span begins before the BT of its
// first glyph and ends after the ET of its last, so that marked content
// and text objects nest.
class TActualTextFilter : public QPDFObjectHandle::TokenFilter {
public:
    TActualTextFilter(TFontGlyphs Fonts, TMarkState& State) : FFonts(std::move(Fonts)), FState(State) {}

    void handleToken(const TToken& Token) override
    {
        const QPDFTokenizer::token_type_e type = Token.getType();
        if (!FInText && type == QPDFTokenizer::tt_word && Token.getValue() == "BT") {
            FInText = true;
            FObject = Token.getRawValue();
            FObjectGlyphs.clear();
            FOperands.clear();
            return;
        }
        if (FInText)
            FObject += Token.getRawValue();
        else
            writeToken(Token);
        if (type == QPDFTokenizer::tt_space || type == QPDFTokenizer::tt_comment)
            return;
        if (type != QPDFTokenizer::tt_word) {
            FOperands.push_back(Token);
            return;
        }
        Operator(Token.getValue());
        FOperands.clear();
    }

    void handleEOF() override
    {
        if (FInText)
            write(FObject);
        FInText = false;
        if (FState.Open) {
            write("\nEMC\n");  // a span never reaches over a page
            FState.Open = false;
            ++FState.Span;
        }
    }

private:
    void Operator(const std::string& Op)
    {
        if (Op == "Tf" && FOperands.size() == 2 && FOperands[0].getType() == QPDFTokenizer::tt_name) {
            const auto found = FFonts.find(FOperands[0].getValue());
            FGlyphs = found == FFonts.end() ? nullptr : found->second;
        } else if (FInText && Op == "Tj" && FOperands.size() == 1 &&
                   FOperands[0].getType() == QPDFTokenizer::tt_string) {
            const std::string& codes = FOperands[0].getValue();
            for (size_t i = 0; i + 1 < codes.size(); i += 2)
                FObjectGlyphs.push_back(GlyphOf((uint32_t(uint8_t(codes[i])) << 8) | uint8_t(codes[i + 1])));
        } else if (FInText && Op == "ET") {
            FInText = false;
            EndObject();
        }
    }

    // Glyph ids that no font has: codes of a font not known, or past its list.
    static constexpr uint32_t UnknownGlyph = 0xFFFFFFFF;

    uint32_t GlyphOf(uint32_t Code) const
    {
        if (Code == 0)
            return 0;
        if (FGlyphs == nullptr || Code > FGlyphs->size())
            return UnknownGlyph;
        return (*FGlyphs)[Code - 1];
    }

    void EndObject()
    {
        const uint64_t first = FState.Glyph;
        FState.Glyph += FObjectGlyphs.size();
        SkipSpansBefore(first);
        if (!FState.Open && !FState.Done() && FState.Spans[FState.Span].FirstGlyph == first &&
            ShowsSpanStart(FState.Spans[FState.Span])) {
            write(ActualTextOperator(FState.Spans[FState.Span].Text));
            FState.Open = FState.Marked = true;
        }
        write(FObject);
        if (FState.Open && FState.Glyph >= FState.SpanEnd()) {
            write("\nEMC\n");
            FState.Open = false;
            ++FState.Span;
        }
    }

    // Spans that begin before this object, or inside it, cannot be marked
    // around whole objects: they are left out.
    void SkipSpansBefore(uint64_t First)
    {
        while (!FState.Open && !FState.Done() && FState.Spans[FState.Span].FirstGlyph < FState.Glyph &&
               FState.Spans[FState.Span].FirstGlyph != First)
            ++FState.Span;
    }

    bool ShowsSpanStart(const TActualTextSpan& Span) const
    {
        if (FObjectGlyphs.empty())
            return false;
        for (size_t i = 0; i < FObjectGlyphs.size() && i < Span.Glyphs.size(); ++i)
            if (FObjectGlyphs[i] != Span.Glyphs[i])
                return false;
        return true;
    }

    TFontGlyphs FFonts;
    TMarkState& FState;
    const std::vector<uint32_t>* FGlyphs = nullptr;  // of the selected font
    std::vector<TToken> FOperands;
    bool FInText = false;
    std::string FObject;  // the text object so far, as the content has it
    std::vector<uint32_t> FObjectGlyphs;
};

TFontGlyphs FontGlyphsOf(QPDFPageObjectHelper& Page, const std::vector<TPdfFaceGlyphs>& Faces)
{
    TFontGlyphs fonts;
    QPDFObjectHandle resources = Page.getAttribute("/Resources", false);
    if (!resources.isDictionary() || !resources.getKey("/Font").isDictionary())
        return fonts;
    QPDFObjectHandle dict = resources.getKey("/Font");
    for (const std::string& name : dict.getKeys()) {
        const QByteArray face = PdfFontPostScriptName(dict.getKey(name));
        for (const TPdfFaceGlyphs& known : Faces)
            if (!face.isEmpty() && known.PostScriptName == face) {
                fonts[name] = &known.Glyphs;
                break;
            }
    }
    return fonts;
}

}  // namespace pdf_actual_text_detail

void MarkActualTexts(QPDF& Pdf, const std::vector<TPdfFaceGlyphs>& Faces, const std::vector<TActualTextSpan>& Spans)
{
    using namespace pdf_actual_text_detail;
    TMarkState state{Spans};
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(Pdf).getAllPages()) {
        if (state.Done())
            return;
        TActualTextFilter filter(FontGlyphsOf(page, Faces), state);
        Pl_Buffer content("content with actual text");
        state.Marked = false;
        page.filterContents(&filter, &content);
        if (!state.Marked)
            continue;
        const std::shared_ptr<Buffer> data = content.getBufferSharedPointer();
        page.getObjectHandle().replaceKey(
            "/Contents", QPDFObjectHandle::newStream(
                             &Pdf, std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize())));
    }
}
