#include "print/pdf/PdfGlyphArrays.h"

// qpdf's new smart-pointer interface, without the transition warning.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace pdf_glyph_arrays_detail {

using TToken = QPDFTokenizer::Token;

// The widths of a font with 2-byte codes, thousandths of its size.
struct TWidths {
    std::unordered_map<uint32_t, double> Of;
    double Default = 1000;

    double Width(const std::string& codes) const
    {
        double sum = 0;
        for (size_t i = 0; i + 1 < codes.size(); i += 2) {
            const uint32_t code = (uint32_t(uint8_t(codes[i])) << 8) | uint8_t(codes[i + 1]);
            const auto found = Of.find(code);
            sum += found == Of.end() ? Default : found->second;
        }
        return sum;
    }
};

// "/W [c [w1 w2 ...] c1 c2 w ...]" of the descendant font; nothing for a
// font whose codes are not the 2-byte identity.
std::shared_ptr<const TWidths> WidthsOf(QPDFObjectHandle Font)
{
    if (!Font.isDictionary() || !Font.getKey("/Subtype").isNameAndEquals("/Type0") ||
        !Font.getKey("/Encoding").isNameAndEquals("/Identity-H"))
        return nullptr;
    QPDFObjectHandle kids = Font.getKey("/DescendantFonts");
    if (!kids.isArray() || kids.getArrayNItems() != 1 || !kids.getArrayItem(0).isDictionary())
        return nullptr;
    QPDFObjectHandle cid = kids.getArrayItem(0);
    auto widths = std::make_shared<TWidths>();
    if (QPDFObjectHandle dw = cid.getKey("/DW"); dw.isNumber())
        widths->Default = dw.getNumericValue();
    QPDFObjectHandle w = cid.getKey("/W");
    if (w.isNull())
        return widths;
    if (!w.isArray())
        return nullptr;
    const int n = w.getArrayNItems();
    for (int i = 0; i < n;) {
        QPDFObjectHandle first = w.getArrayItem(i);
        if (!first.isInteger() || i + 1 >= n)
            return nullptr;
        const long long start = first.getIntValue();
        QPDFObjectHandle next = w.getArrayItem(i + 1);
        if (next.isArray()) {
            for (int k = 0; k < next.getArrayNItems(); ++k)
                if (QPDFObjectHandle v = next.getArrayItem(k); v.isNumber())
                    widths->Of[uint32_t(start + k)] = v.getNumericValue();
            i += 2;
        } else {
            if (!next.isInteger() || i + 2 >= n || !w.getArrayItem(i + 2).isNumber())
                return nullptr;
            const double v = w.getArrayItem(i + 2).getNumericValue();
            for (long long c = start; c <= next.getIntValue() && c - start < 65536; ++c)
                widths->Of[uint32_t(c)] = v;
            i += 3;
        }
    }
    return widths;
}

// Numbers are read and written without the locale: a decimal comma would
// break the content.
std::string Number(double Value)
{
    if (!(std::fabs(Value) >= 0.000005))
        return "0";
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::fixed, 5);
    std::string text(buffer, written.ptr);
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

double ValueOf(const TToken& Token)
{
    const std::string& text = Token.getValue();
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    double value = 0;
    std::from_chars(first, last, value);
    return value;
}

std::string Hex(const std::string& Bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "<";
    for (const char c : Bytes) {
        out += digits[uint8_t(c) >> 4];
        out += digits[uint8_t(c) & 15];
    }
    return out + ">";
}

bool IsNumber(const TToken& Token)
{
    return Token.getType() == QPDFTokenizer::tt_integer || Token.getType() == QPDFTokenizer::tt_real;
}

// One glyph shown where a Td put it, relative to the glyph before.
struct TPlacedGlyph {
    std::string Codes;
    double Dx = 0;
};

// Rewrites a page's content token by token. Operands wait until their
// operator shows what they are for; a "Td" waits for the "Tj" after it.
// The text line's origin stays at the first glyph of an array; Debt is how
// far right of it the writer's origin (the last glyph's place) lies, added
// to the next move.
class TGlyphArrayFilter : public QPDFObjectHandle::TokenFilter {
public:
    explicit TGlyphArrayFilter(std::map<std::string, std::shared_ptr<const TWidths>> Fonts) : FFonts(std::move(Fonts)) {}

    void handleToken(const TToken& Token) override
    {
        switch (Token.getType()) {
        case QPDFTokenizer::tt_space:
        case QPDFTokenizer::tt_comment: return;
        case QPDFTokenizer::tt_word: Operator(Token); return;
        case QPDFTokenizer::tt_bad:
        case QPDFTokenizer::tt_inline_image:
        case QPDFTokenizer::tt_eof: PassThrough(Token); return;
        default: FOperands.push_back(Token); return;
        }
    }

    void handleEOF() override
    {
        FlushArray();
        WritePendingMove();
        WriteOperands();
    }

private:
    void Operator(const TToken& Op)
    {
        const std::string& op = Op.getValue();
        if (FInText && op == "Td" && FWidths && FOperands.size() == 2 && IsNumber(FOperands[0]) &&
            IsNumber(FOperands[1]) && !FHasMove) {
            FHasMove = true;
            FMoveX = ValueOf(FOperands[0]);
            FMoveY = ValueOf(FOperands[1]);
            FOperands.clear();
            return;
        }
        if (FInText && op == "Tj" && FWidths && FHasMove && FOperands.size() == 1 &&
            FOperands[0].getType() == QPDFTokenizer::tt_string) {
            AddGlyph(FOperands[0].getValue());
            FOperands.clear();
            return;
        }
        FlushArray();
        WritePendingMove();
        if (ChangesGlyphSpacing(op)) {
            FSpacingSet = true;
            FWidths = nullptr;
        }
        if (op == "BT" || op == "ET" || op == "Tm")
            FDebt = 0;
        else if (op != "Tf" && FDebt != 0)
            SettleDebt();
        if (op == "Tf")
            SelectFont();
        else if (op == "Q")
            FWidths = nullptr;  // the font before the saved state is not known here
        WriteOperands();
        write(op + "\n");
        if (op == "BT")
            FInText = true;
        else if (op == "ET")
            FInText = false;
    }

    void AddGlyph(const std::string& Codes)
    {
        FHasMove = false;
        if (!FGlyphs.empty() && FMoveY == 0) {
            FGlyphs.push_back({Codes, FMoveX});
            return;
        }
        FlushArray();
        FStartX = FMoveX + FDebt;
        FStartY = FMoveY;
        FDebt = 0;
        FGlyphs.push_back({Codes, 0});
    }

    // "x y Td [<codes> n <codes> ...] TJ": n = (width - step) in
    // thousandths of the size, rounded, the rounding carried on.
    void FlushArray()
    {
        if (FGlyphs.empty())
            return;
        std::string out = Number(FStartX) + " " + Number(FStartY) + " Td\n[";
        std::string codes;
        double error = 0;  // where the glyph lands less where it belongs, text space
        double offset = 0;  // of the last glyph from the first, as placed
        for (size_t i = 0; i < FGlyphs.size(); ++i) {
            codes += FGlyphs[i].Codes;
            if (i + 1 == FGlyphs.size())
                break;
            const double step = FGlyphs[i + 1].Dx;
            offset += step;
            const double width = FWidths->Width(FGlyphs[i].Codes);
            const double n = std::nearbyint(width - (step - error) * 1000 / FSize);
            error += (width - n) * FSize / 1000 - step;
            if (n != 0) {
                out += Hex(codes) + Number(n);
                codes.clear();
            }
        }
        out += Hex(codes) + "] TJ\n";
        write(out);
        FGlyphs.clear();
        FDebt = offset;
    }

    void WritePendingMove()
    {
        if (!FHasMove)
            return;
        FHasMove = false;
        write(Number(FMoveX + FDebt) + " " + Number(FMoveY) + " Td\n");
        FDebt = 0;
    }

    void SettleDebt()
    {
        write(Number(FDebt) + " 0 Td\n");
        FDebt = 0;
    }

    void SelectFont()
    {
        FWidths = nullptr;
        if (FOperands.size() != 2 || FOperands[0].getType() != QPDFTokenizer::tt_name || !IsNumber(FOperands[1]))
            return;
        FSize = ValueOf(FOperands[1]);
        const auto found = FFonts.find(FOperands[0].getValue());
        if (found != FFonts.end() && FSize > 0 && !FSpacingSet)
            FWidths = found->second;
    }

    // Character and word spacing, scaling and rise move glyphs off their
    // widths: once content sets one, the rest stays as it is.
    static bool ChangesGlyphSpacing(const std::string& Op)
    {
        return Op == "Tc" || Op == "Tw" || Op == "Tz" || Op == "Ts" || Op == "'" || Op == "\"";
    }

    void WriteOperands()
    {
        for (const TToken& token : FOperands)
            write(token.getRawValue() + " ");
        FOperands.clear();
    }

    void PassThrough(const TToken& Token)
    {
        FlushArray();
        WritePendingMove();
        WriteOperands();
        writeToken(Token);
        FSpacingSet = true;  // what follows cannot be trusted to be the writer's
        FWidths = nullptr;
    }

    std::map<std::string, std::shared_ptr<const TWidths>> FFonts;  // by resource name
    std::vector<TToken> FOperands;
    bool FInText = false;
    std::shared_ptr<const TWidths> FWidths;  // of the selected font; null: leave its text as it is
    double FSize = 0;
    bool FSpacingSet = false;
    bool FHasMove = false;
    double FMoveX = 0, FMoveY = 0;
    std::vector<TPlacedGlyph> FGlyphs;
    double FStartX = 0, FStartY = 0;
    double FDebt = 0;
};

std::map<std::string, std::shared_ptr<const TWidths>> FontsOf(QPDFPageObjectHelper& Page,
                                                              std::map<QPDFObjGen, std::shared_ptr<const TWidths>>& Known)
{
    std::map<std::string, std::shared_ptr<const TWidths>> fonts;
    QPDFObjectHandle resources = Page.getAttribute("/Resources", false);
    if (!resources.isDictionary())
        return fonts;
    QPDFObjectHandle dict = resources.getKey("/Font");
    if (!dict.isDictionary())
        return fonts;
    for (const std::string& name : dict.getKeys()) {
        QPDFObjectHandle font = dict.getKey(name);
        const QPDFObjGen id = font.getObjGen();
        if (id.isIndirect()) {
            auto found = Known.find(id);
            if (found == Known.end())
                found = Known.emplace(id, WidthsOf(font)).first;
            if (found->second)
                fonts[name] = found->second;
        } else if (auto widths = WidthsOf(font)) {
            fonts[name] = widths;
        }
    }
    return fonts;
}

}  // namespace pdf_glyph_arrays_detail

void JoinPlacedGlyphs(QPDF& Pdf)
{
    using namespace pdf_glyph_arrays_detail;
    std::map<QPDFObjGen, std::shared_ptr<const TWidths>> known;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(Pdf).getAllPages()) {
        auto fonts = FontsOf(page, known);
        if (fonts.empty())
            continue;
        page.addContentTokenFilter(std::make_shared<TGlyphArrayFilter>(std::move(fonts)));
    }
}
