/*
 * Supplies tests of formatted text with templates, generated bodies and checks. Parts get a
 * complete default format before their body goes in. The generator builds paragraphs from words,
 * spans, margins and paragraph areas, all drawn from one seeded random source, so the order of the
 * draws decides which text a seed gives. Other helpers read a part back as caret positions or
 * text, or scan raw bytes for areas that do not open and close in order.
 */
#include "FormatTestSupport.h"

#include "core/format/TAbsatz.h"
#include "core/format/TMargin.h"
#include "document/text/part/TDCFile.h"
#include "document/text/markup/TGetStringWithPos.h"

#include <algorithm>

TTemplateFormat::TTemplateFormat()
{
    TFontVorl italic;
    italic.ID = 1;
    italic.Name = QStringLiteral("Emphasis");
    // Undefine comes first, so that the template sets only what follows and leaves the rest
    // undefined; the paragraph templates below are built the same way.
    italic.S.Undefine();
    italic.S.SetFontStyle(TSchrift::fsItalic, true);
    italic.S.Size = 150;
    FontVorl.push_back(italic);

    TParaVorl large;
    large.ID = 7;
    large.Name = QStringLiteral("Large");
    large.A.Undefine();
    large.A.A[0].Schrift.Size = 140;
    large.A.A[0].AbstVor = 50;
    ParaVorl.push_back(large);
    TParaVorl bold;
    bold.ID = 8;
    bold.Name = QStringLiteral("Bold");
    bold.A.Undefine();
    bold.A.A[0].Schrift.SetFontStyle(TSchrift::fsBold, true);
    ParaVorl.push_back(bold);
    Version = 100400;
}

// The order of the pair matters: an entry for (7, 8) does not answer (8, 7). Without an entry,
// Abst and maxAdd keep the caller's values.
bool TTemplateFormat::GetParaVorlAbst(int32_t ID1, int32_t ID2, int32_t& Abst, int32_t& maxAdd) const
{
    const auto found = Spacing.find({ID1, ID2});
    if (found == Spacing.end())
        return false;
    Abst = found->second;
    maxAdd = 0;
    return true;
}

// Keeps a copy, as the view need not outlive the call. With FAskAfter = 2 the second piece ends
// the pending state; nothing here starts it again.
void TFormatDatei::CheckComplex(QByteArrayView PC)
{
    FPieces.emplace_back(PC.toByteArray());
    if (FAskAfter >= 0 && int32_t(FPieces.size()) >= FAskAfter)
        FPending = false;
}

void SetDefaultFormat(TDCFile& part)
{
    part.Ab.Undefine();
    TSchrift s;
    s.Undefine();
    s.Size = 120;
    s.Lang = 9;
    s.SetFontStyle(TSchrift::fsBold, false);
    s.SetFontStyle(TSchrift::fsItalic, false);
    s.SetFontStyle(TSchrift::fsHidden, false);
    part.Ab.A[0].Schrift = s;
    // The same s goes on to the two margin formats, so they share its language and its styles and
    // differ only in size.
    s.Size = 80;
    part.Ab.A[1].Schrift = s;
    s.Size = 90;
    part.Ab.A[2].Schrift = s;
    part.Ab.A[0].AbstVor = 10;
    part.Ab.A[0].AbstNach = 20;
}

// The body is passed as a C string and so must hold no zero byte. An empty body skips the
// insertion.
std::unique_ptr<TDCFile> FormatPart(TDateiBasic* doc, const QByteArray& body)
{
    auto part = TDCFile::CreateVirtual(doc, "");
    SetDefaultFormat(*part);
    if (!body.isEmpty())
        part->Insert(0, 1, body.constData());
    return part;
}

// Seven equally likely outcomes; the last sets nothing, so spans without any format of their own
// occur too. Case 2 gives sizes from 90 to 160.
QByteArray TFormatTextGenerator::SpanParams()
{
    TSchrift s;
    s.Undefine();
    switch (Random(7)) {
    case 0: s.SetFontStyle(TSchrift::fsBold, true); break;
    case 1: s.SetFontStyle(TSchrift::fsItalic, true); break;
    case 2: s.Size = 90 + 10 * Random(8); break;
    case 3: s.SetFontStyle(TSchrift::fsBold, true); s.Size = 160; break;
    case 4: s.SetFontStyle(TSchrift::fsHidden, true); break;
    case 5: return "P1";
    default: break;
    }
    return s.ToAnsiString(nullptr, nullptr, 0);
}

QByteArray TFormatTextGenerator::Words(int count)
{
    // The table has to keep ten entries, because Random(10) below indexes it.
    static const char* const words[] = {
        "lorem", "ipsum", "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
        "dolor", "a^.b", "x^*.", "sit^-amet", "t\ta", "\xF0\x9F\x98\x80"};
    QByteArray out;
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            out += ' ';
        // Five of the 20 values give special pieces, so about three words in four come straight
        // from the table.
        const int choice = Random(20);
        if (choice == 0) {
            // Drawn one after the other: the operands of + have no order of
            // their own, and each compiler would make other texts of a seed.
            const QByteArray params = SpanParams();
            out += "{F" + params + "\\" + words[Random(10)] + "\\F}";
        }
        else if (choice == 1)
            out += "{ 1\\" + QByteArray::number(Random(9) + 1) + "\\ }";
        else if (choice == 2)
            out += "{Q\\t:x\\Q}";
        else if (choice == 3)
            out += Margin();
        else if (choice == 4)
            out += "a\rb";
        else
            out += words[Random(10)];
    }
    return out;
}

QByteArray TFormatTextGenerator::Margin()
{
    TMargin m;
    m.Undefine();
    if (Random(2) == 0)
        m.Absatz.Schrift.Size = 70 + Random(3) * 5;
    QByteArray params;
    m.ToString(nullptr, nullptr, 0, params);
    // One letter has to serve both ends, as in {I...\m1 ... m3\I}, or the area would not close.
    const char letter = Random(2) == 0 ? 'I' : 'O';
    QByteArray inner = "m1 {F" + SpanParams() + "\\m2\\F} m3";
    if (Random(3) == 0)
        inner += "\r\nm4";
    return QByteArray("{") + letter + params + "\\" + inner + "\\" + letter + "}";
}

QByteArray TFormatTextGenerator::ParagraphArea()
{
    TAbsatz a;
    a.Undefine();
    switch (Random(4)) {
    case 0: a.A[0].Schrift.Size = 100 + 10 * Random(5); break;
    case 1: a.A[0].AbstVor = 30; break;
    case 2: a.A[1].Schrift.Size = 60; break;
    default: break;
    }
    // One area in three names template 7 or 8, the paragraph templates of TTemplateFormat; 0
    // stands for none.
    const int32_t templateId = Random(3) == 0 ? 7 + Random(2) : 0;
    QByteArray text;
    a.ToString(nullptr, nullptr, templateId, text, true, false);
    // With nothing to write, no area is made, not even an empty one.
    if (text.isEmpty())
        return QByteArray();
    return "{P\\" + text + "\\P}";
}

QByteArray TFormatTextGenerator::Body(int paragraphs)
{
    QByteArray out;
    for (int p = 0; p < paragraphs; ++p) {
        if (p > 0)
            out += "\r\n";
        if (Random(4) == 0) {
            // Drawn in separate statements, because operands of + have no fixed order and the text
            // of a seed would depend on the compiler.
            const QByteArray params = SpanParams();
            const QByteArray spanned = Words(1 + Random(6));
            out += "{F" + params + "\\" + spanned + "\\F}" + Words(Random(3));
        } else {
            out += Words(1 + Random(12));
        }
        if (Random(2) == 0)
            out += ParagraphArea();
    }
    return out;
}

// pieces must not be empty, since the draw takes a remainder by its size. Drawing "{Fx\", "a",
// "{Fx\" gives "{Fx\a\F}": the second opening turns into the closing.
QByteArray RandomSpanBody(std::mt19937& rng, const std::vector<const char*>& pieces, int count)
{
    QByteArray body;
    bool open = false;
    for (int k = 0; k < count; ++k) {
        QByteArray piece = pieces[rng() % pieces.size()];
        if (piece.startsWith("{F")) {
            piece = open ? QByteArray("\\F}") : piece;
            open = !open;
        }
        body += piece;
    }
    if (open)
        body += "\\F}";
    return body;
}

std::vector<int32_t> VisibleCharacters(TDCFile& part)
{
    std::vector<int32_t> places;
    for (int32_t A = part.Pos2RightChar(1); A < part.PosLast() - 4;) {
        places.push_back(A);
        const int32_t next = part.Pos2RightChar(part.Right(A));
        // Without progress the loop would run forever.
        if (next <= A)
            break;
        A = next;
    }
    return places;
}

// Looks are counted from 1, so {3} answers true at the third look only; the order of the list does
// not matter.
bool TScriptedEscape::PeekEscape(int32_t mode)
{
    ++FLooks;
    FLastMode = mode;
    return std::find(FPressedAt.begin(), FPressedAt.end(), FLooks) != FPressedAt.end();
}

// Areas open and close in order, every "{" begins an opening whose
// parameters end at a "\" and hold no brace, every "\" ends parameters or
// begins a closing of the innermost open area.
QString BalanceFault(const QByteArray& content)
{
    // Holds the letters of the open areas, innermost last. In "{Fx\ab\F}" the opening pushes F and
    // reading goes on at 4; the closing at 6 pops it, and the scan ends at 9 with nothing open.
    std::vector<char> open;
    for (qsizetype p = 0; p < content.size();) {
        const char b = content[p];
        if (b == '{') {
            // A "\" right after the brace leaves no room for the area's letter, so it counts as a
            // fault too.
            const qsizetype end = content.indexOf('\\', p + 1);
            if (end < 0 || end == p + 1)
                return QStringLiteral("opening without parameter end at %1").arg(p);
            const QByteArray params = content.mid(p + 2, end - p - 2);
            if (params.contains('{') || params.contains('}') || content[p + 1] == '{' || content[p + 1] == '}')
                return QStringLiteral("brace in parameters at %1").arg(p);
            open.push_back(content[p + 1]);
            p = end + 1;
        } else if (b == '\\') {
            // The length test comes first, so that content[p + 2] is not read past the end.
            if (p + 2 >= content.size() || content[p + 2] != '}')
                return QStringLiteral("stray backslash at %1").arg(p);
            if (open.empty() || open.back() != content[p + 1])
                return QStringLiteral("closing out of order at %1").arg(p);
            open.pop_back();
            p += 3;
        } else if (b == '}') {
            return QStringLiteral("stray brace at %1").arg(p);
        } else {
            ++p;
        }
    }
    return open.empty() ? QString() : QStringLiteral("%1 areas left open").arg(open.size());
}


// Starts at position 1 and sets no nearer end than INT32_MAX; the collected positions are dropped.
QString VisibleText(TDCFile& part)
{
    TGetStringWithPos walker(part, false);
    int32_t A = 1;
    QString text;
    std::vector<int32_t> pos;
    walker.Search(A, INT32_MAX, text, pos);
    return text;
}
