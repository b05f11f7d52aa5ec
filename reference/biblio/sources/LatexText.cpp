/*
 * Turns LaTeX markup into plain Unicode in one pass from left to right. Run looks at the character
 * at FPos and hands it to a handler, which returns its text and leaves FPos past what it used. A
 * braced argument goes to a new reader that starts with the current quotation depth, so nesting is
 * handled by recursion. Formulas go to MathText, which has its own index and symbol table. Accents
 * are built as a letter and a combining mark, and Run composes the two at the end.
 */
#include "reference/biblio/sources/LatexText.h"

#include <QHash>

#include <algorithm>

namespace {

// Combining marks of the one-character accent commands.
char16_t LatexAccentMark(QChar command)
{
    // 0 means that the character is no accent command, and callers test for it. The letters here
    // can also begin longer names, so Command looks at what follows them first.
    switch (command.unicode()) {
    case '\'': return 0x0301;
    case '`': return 0x0300;
    case '^': return 0x0302;
    case '"': return 0x0308;
    case '~': return 0x0303;
    case '=': return 0x0304;
    case '.': return 0x0307;
    case 'u': return 0x0306;
    case 'v': return 0x030C;
    case 'H': return 0x030B;
    case 'c': return 0x0327;
    case 'k': return 0x0328;
    case 'r': return 0x030A;
    case 'd': return 0x0323;
    case 'b': return 0x0331;
    default: return 0;
    }
}

const QHash<QString, QString>& LatexLetters()
{
    // Built once and returned by reference, so an iterator from one call can be compared with
    // end() of another. Keys have no backslash and are case-sensitive.
    static const QHash<QString, QString> letters{
        {"ss", "ß"}, {"o", "ø"}, {"O", "Ø"}, {"aa", "å"}, {"AA", "Å"}, {"ae", "æ"}, {"AE", "Æ"},
        {"oe", "œ"}, {"OE", "Œ"}, {"l", "ł"}, {"L", "Ł"}, {"i", "ı"}, {"j", "ȷ"}, {"dh", "ð"},
        {"DH", "Ð"}, {"th", "þ"}, {"TH", "Þ"}, {"ng", "ŋ"}, {"NG", "Ŋ"}, {"textendash", "–"},
        {"textemdash", "—"}, {"ldots", "…"}, {"dots", "…"}, {"textellipsis", "…"}, {"S", "§"},
        {"P", "¶"}, {"copyright", "©"}, {"textregistered", "®"}, {"texttrademark", "™"},
        {"euro", "€"}, {"pounds", "£"}, {"textquoteleft", "‘"}, {"textquoteright", "’"},
        {"textquotedblleft", "“"}, {"textquotedblright", "”"}, {"guillemotleft", "«"},
        {"guillemotright", "»"}, {"textasciitilde", "~"}, {"textbackslash", "\\"}, {"LaTeX", "LaTeX"}, {"hyphen", "-"},
        {"TeX", "TeX"},
    };
    return letters;
}

// Symbols of math mode; commands not listed keep their argument's text
// (\mathrm{x} reads "x").
const QHash<QString, QString>& LatexMathSymbols()
{
    // Names such as "log" map to themselves because MathText drops an unlisted name that has no
    // brace group after it.
    static const QHash<QString, QString> symbols{
        {"alpha", "α"}, {"beta", "β"}, {"gamma", "γ"}, {"delta", "δ"}, {"epsilon", "ϵ"}, {"varepsilon", "ε"},
        {"zeta", "ζ"}, {"eta", "η"}, {"theta", "θ"}, {"iota", "ι"}, {"kappa", "κ"}, {"lambda", "λ"},
        {"mu", "μ"}, {"nu", "ν"}, {"xi", "ξ"}, {"pi", "π"}, {"rho", "ρ"}, {"sigma", "σ"}, {"tau", "τ"},
        {"upsilon", "υ"}, {"phi", "ϕ"}, {"varphi", "φ"}, {"chi", "χ"}, {"psi", "ψ"}, {"omega", "ω"},
        {"Gamma", "Γ"}, {"Delta", "Δ"}, {"Theta", "Θ"}, {"Lambda", "Λ"}, {"Xi", "Ξ"}, {"Pi", "Π"},
        {"Sigma", "Σ"}, {"Phi", "Φ"}, {"Psi", "Ψ"}, {"Omega", "Ω"},
        {"neq", "≠"}, {"ne", "≠"}, {"leq", "≤"}, {"le", "≤"}, {"geq", "≥"}, {"ge", "≥"}, {"approx", "≈"},
        {"sim", "∼"}, {"equiv", "≡"}, {"times", "×"}, {"cdot", "⋅"}, {"pm", "±"}, {"mp", "∓"}, {"div", "÷"},
        {"infty", "∞"}, {"partial", "∂"}, {"nabla", "∇"}, {"sum", "∑"}, {"prod", "∏"}, {"int", "∫"},
        {"in", "∈"}, {"notin", "∉"}, {"subset", "⊂"}, {"subseteq", "⊆"}, {"cup", "∪"}, {"cap", "∩"},
        {"emptyset", "∅"}, {"forall", "∀"}, {"exists", "∃"}, {"neg", "¬"}, {"wedge", "∧"}, {"vee", "∨"},
        {"to", "→"}, {"rightarrow", "→"}, {"leftarrow", "←"}, {"Rightarrow", "⇒"}, {"leftrightarrow", "↔"},
        {"circ", "∘"}, {"ldots", "…"}, {"cdots", "⋯"}, {"prime", "′"}, {"ell", "ℓ"}, {"deg", "deg"},
        {"log", "log"}, {"ln", "ln"}, {"sin", "sin"}, {"cos", "cos"}, {"lim", "lim"}, {"max", "max"},
        {"min", "min"}, {"star", "⋆"}, {"ast", "∗"}, {"langle", "⟨"}, {"rangle", "⟩"},
    };
    return symbols;
}

// A raised or lowered argument as Unicode superscript or subscript
// characters where every character has one; otherwise "^(...)" or "_(...)".
QString LatexMathScript(const QString& argument, bool raised)
{
    // The three strings run in parallel: the index found in plain picks the raised or lowered
    // form, so a character added to one needs its partner at the same place in the others.
    static const QString plain = QStringLiteral("0123456789+-=()");
    static const QString superscripts = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻⁼⁽⁾");
    static const QString subscripts = QStringLiteral("₀₁₂₃₄₅₆₇₈₉₊₋₌₍₎");
    QString out;
    for (QChar c : argument) {
        // MathText has already made a hyphen the minus sign U+2212, so it is turned back for the
        // lookup. Raised "−3" finds indexes 11 and 3 and gives "⁻³".
        const qsizetype at = plain.indexOf(c == QChar(0x2212) ? QLatin1Char('-') : c);
        // One character without a script form sends the whole argument into brackets, and what was
        // gathered in out is dropped: raised "2n" gives "^(2n)".
        if (at < 0)
            return (raised ? QStringLiteral("^(") : QStringLiteral("_(")) + argument + QLatin1Char(')');
        out += (raised ? superscripts : subscripts)[at];
    }
    return out;
}

// The spacing commands: "\," a thin space (U+2006), "\;", "\:", "\!" and
// the italic correction "\/" nothing; any other character stands for itself.
QString LatexMathSpacing(QChar c)
{
    // Command compares the result with the character itself to tell spacing from an escaped
    // character, so the default must return c unchanged.
    switch (c.unicode()) {
    case ',': return QString(QChar(0x2006));
    case ';': case ':': case '!': case '/': return {};
    case ' ': return QStringLiteral(" ");
    default: return QString(c);
    }
}

// Reads its string once, with FPos moving only forward. The text is held by reference, so the
// string passed in must outlive the reader.
class TLatexReader {
public:
    explicit TLatexReader(const QString& text, int32_t quoteDepth = 0) : FText(text), FQuoteDepth(quoteDepth) {}

    QString Run()
    {
        QString out;
        while (FPos < FText.size()) {
            const QChar c = FText[FPos];
            // The two-character forms are tested before the plain copy at the end, so a quotation
            // mark, apostrophe or backquote without its partner stays as it is.
            if (c == QLatin1Char('\\'))
                out += Command();
            else if (c == QLatin1Char('$'))
                out += Math();
            else if (c == QLatin1Char('"') && (Next(1) == QLatin1Char('`') || Next(1) == QLatin1Char('\'')))
                out += BabelQuote();
            else if (c == QLatin1Char('{') || c == QLatin1Char('}'))
                ++FPos;
            else if (c == QLatin1Char('~'))
                ++FPos, out += QChar(0x00A0);
            else if (c == QLatin1Char('-'))
                out += Dashes();
            else if (c == QLatin1Char('`') && Next(1) == QLatin1Char('`'))
                FPos += 2, out += QChar(0x201C);
            else if (c == QLatin1Char('\'') && Next(1) == QLatin1Char('\''))
                FPos += 2, out += QChar(0x201D);
            else if (c.isSpace())
                out += Spaces();
            else
                ++FPos, out += c;
        }
        // Form C joins a letter and its combining mark where Unicode has the pair as one
        // character: "e" and U+0301 become "é".
        return out.normalized(QString::NormalizationForm_C);
    }

private:
    QChar Next(qsizetype ahead) const
    {
        // Past the end this gives a null character, which equals none of those tested for and is
        // no letter, so callers need no length check.
        return FPos + ahead < FText.size() ? FText[FPos + ahead] : QChar();
    }

    QString Dashes()
    {
        qsizetype n = 0;
        while (FPos < FText.size() && FText[FPos] == QLatin1Char('-'))
            ++FPos, ++n;
        // "12--15" reads "12–15"; a single hyphen, or a run of four or more, is kept as hyphens.
        if (n == 2)
            return QString(QChar(0x2013));
        if (n == 3)
            return QString(QChar(0x2014));
        return QString(n, QLatin1Char('-'));
    }

    QString Spaces()
    {
        // Line breaks count as spaces too, so a field wrapped over several lines comes out as
        // running text.
        while (FPos < FText.size() && FText[FPos].isSpace())
            ++FPos;
        return QStringLiteral(" ");
    }

    // One argument: a braced group (read as LaTeX) or the next character.
    QString Argument()
    {
        // Skipping spaces lets "\v s" put its caron on the s.
        while (FPos < FText.size() && FText[FPos] == QLatin1Char(' '))
            ++FPos;
        if (FPos >= FText.size())
            return {};
        if (FText[FPos] != QLatin1Char('{')) {
            // The argument can be a command itself: in "\'\i" the \i is read here, and Accented
            // then swaps its dotless letter for a plain i.
            if (FText[FPos] == QLatin1Char('\\'))
                return Command();
            return QString(FText[FPos++]);
        }
        int32_t depth = 0;
        const qsizetype start = FPos;
        for (; FPos < FText.size(); ++FPos) {
            // The character after a backslash is stepped over, so \{ and \} do not change the
            // depth.
            if (FText[FPos] == QLatin1Char('\\')) {
                ++FPos;
                continue;
            }
            if (FText[FPos] == QLatin1Char('{'))
                ++depth;
            else if (FText[FPos] == QLatin1Char('}') && --depth == 0)
                break;
        }
        // FPos is at the closing brace, or at the end or one past it if the group never closes,
        // and then the rest is taken. For "{ab}" at 0, FPos is 3 and this is mid(1, 2).
        const QString inner = FText.mid(start + 1, FPos - start - 1);
        if (FPos < FText.size())
            ++FPos;
        return TLatexReader(inner, FQuoteDepth).Run();
    }

    // The dotless i and j under an accent are the plain letters.
    QString Accented(char16_t mark)
    {
        QString base = Argument();
        base.replace(QChar(0x0131), QLatin1Char('i')).replace(QChar(0x0237), QLatin1Char('j'));
        return base + QChar(mark);
    }

    QString Command()
    {
        ++FPos;  // the backslash
        if (FPos >= FText.size())
            return {};
        const QChar c = FText[FPos];
        if (!c.isLetter() || (LatexAccentMark(c) != 0 && !Next(1).isLetter())) {
            ++FPos;
            if (const char16_t mark = LatexAccentMark(c))
                return Accented(mark);
            // A forced line break becomes a space, which keeps the words on either side apart.
            if (c == QLatin1Char('\\'))
                return QStringLiteral(" ");
            if (const QString spacing = LatexMathSpacing(c); spacing != QString(c))
                return spacing;
            return QString(c);  // \& \% \$ \# \_ \{ \} and others stand for themselves
        }
        const qsizetype start = FPos;
        while (FPos < FText.size() && FText[FPos].isLetter())
            ++FPos;
        const QString name = FText.mid(start, FPos - start);
        const auto letter = LatexLetters().find(name);
        // What merely ends the command is swallowed with it: "Stra\ss e" and "Stra\ss{}e" both
        // read "Straße".
        if (letter != LatexLetters().end()) {
            if (FPos < FText.size() && FText[FPos] == QLatin1Char(' '))
                ++FPos;  // the space ends the command
            else if (FPos + 1 < FText.size() && FText[FPos] == QLatin1Char('{') && FText[FPos + 1] == QLatin1Char('}'))
                FPos += 2;
            return *letter;
        }
        if (name.size() == 1 && LatexAccentMark(name[0]) != 0)
            return Accented(LatexAccentMark(name[0]));
        if (name == QLatin1String("enquote") || name == QLatin1String("mkbibquote")) {
            if (FPos < FText.size() && FText[FPos] == QLatin1Char('*'))
                ++FPos;  // the starred form: a quotation inside a quotation
            return QuoteCommand();
        }
        // Font and other commands keep their argument's text.
        if (FPos < FText.size() && FText[FPos] == QLatin1Char('{'))
            return Argument();
        // A command without a braced argument vanishes together with the spaces after it:
        // "\itshape text" leaves "text".
        while (FPos < FText.size() && FText[FPos] == QLatin1Char(' '))
            ++FPos;
        return {};
    }

    // Quotation marks alternate: double outside, single inside.
    QString Quoted(const QString& inner) const
    {
        const bool outer = FQuoteDepth % 2 == 0;
        return (outer ? QChar(0x201C) : QChar(0x2018)) + inner + (outer ? QChar(0x201D) : QChar(0x2019));
    }

    // \enquote{...} and \mkbibquote{...}: the argument read one level deeper.
    QString QuoteCommand()
    {
        while (FPos < FText.size() && FText[FPos] == QLatin1Char(' '))
            ++FPos;
        // The depth rises before Argument, because a nested reader copies it when made, and falls
        // before Quoted picks the marks. In "\enquote{a \enquote{b}}" the inner pair is chosen at
        // depth 1 and the outer at 0, giving “a ‘b’”.
        ++FQuoteDepth;
        const QString inner = Argument();
        --FQuoteDepth;
        return Quoted(inner);
    }

    // Babel's shorthands "` and "' open and close a quotation.
    QString BabelQuote()
    {
        const bool opening = Next(1) == QLatin1Char('`');
        FPos += 2;
        // A closing mark with nothing open leaves the depth at 0, so it cannot go negative.
        if (opening)
            ++FQuoteDepth;
        else if (FQuoteDepth > 0)
            --FQuoteDepth;
        // The depth has already moved, up for opening and down for closing, so the parity that
        // means double marks differs. From 0, two openings reach 1 and 2 and give “ and ‘; two
        // closings reach 1 and 0 and give ’ and ”.
        const bool outer = FQuoteDepth % 2 == (opening ? 1 : 0);
        if (opening)
            return QString(outer ? QChar(0x201C) : QChar(0x2018));
        return QString(outer ? QChar(0x201D) : QChar(0x2019));
    }

    // "$...$": symbols, superscripts and subscripts as Unicode text.
    QString Math()
    {
        ++FPos;
        qsizetype end = FPos;
        // A backslash takes the next character with it, so "\$" does not end the formula. That
        // step can carry end one past the text, hence the min below.
        while (end < FText.size() && FText[end] != QLatin1Char('$'))
            end += FText[end] == QLatin1Char('\\') ? 2 : 1;
        const QString math = FText.mid(FPos, std::min(end, FText.size()) - FPos);
        FPos = std::min(end + 1, FText.size());
        return MathText(math);
    }

    static QString MathText(const QString& math)
    {
        QString out;
        qsizetype i = 0;
        // Reads one argument at i and moves i past it, sharing both variables with the loop below.
        // The argument goes through MathText again, so LatexMathScript receives finished Unicode.
        const auto group = [&math, &i]() -> QString {
            while (i < math.size() && math[i] == QLatin1Char(' '))
                ++i;
            if (i >= math.size())
                return {};
            if (math[i] == QLatin1Char('\\')) {
                const qsizetype start = i++;
                while (i < math.size() && math[i].isLetter())
                    ++i;
                // With no letter after the backslash the command is one character long, and that
                // character belongs to it.
                if (i == start + 1 && i < math.size())
                    ++i;
                return MathText(math.mid(start, i - start));
            }
            if (math[i] != QLatin1Char('{'))
                return MathText(QString(math[i++]));
            int32_t depth = 0;
            const qsizetype start = i;
            for (; i < math.size(); ++i) {
                if (math[i] == QLatin1Char('{'))
                    ++depth;
                else if (math[i] == QLatin1Char('}') && --depth == 0)
                    break;
            }
            const QString inner = math.mid(start + 1, i - start - 1);
            if (i < math.size())
                ++i;
            return MathText(inner);
        };
        while (i < math.size()) {
            const QChar c = math[i];
            if (c == QLatin1Char('^') || c == QLatin1Char('_')) {
                ++i;
                // "10^{-3}" gives "10⁻³", while the "α" from "x^\alpha" has no raised form in the
                // table and gives "x^(α)".
                out += LatexMathScript(group(), c == QLatin1Char('^'));
            } else if (c == QLatin1Char('\\')) {
                const qsizetype start = ++i;
                while (i < math.size() && math[i].isLetter())
                    ++i;
                if (i == start) {
                    if (i < math.size())
                        out += LatexMathSpacing(math[i++]);
                    continue;
                }
                const QString name = math.mid(start, i - start);
                const auto symbol = LatexMathSymbols().find(name);
                if (symbol != LatexMathSymbols().end())
                    out += *symbol;
                else if (i < math.size() && math[i] == QLatin1Char('{'))
                    out += group();
            } else if (c == QLatin1Char('{') || c == QLatin1Char('}')) {
                ++i;
            } else if (c == QLatin1Char('-')) {
                ++i;
                out += QChar(0x2212);
            } else {
                ++i;
                out += c;
            }
        }
        return out;
    }

    const QString& FText;
    qsizetype FPos = 0;
    // Quotations open around the current position; only its parity decides between double and
    // single marks.
    int32_t FQuoteDepth = 0;
};

}  // namespace

QString LatexText::ToUnicode(const QString& latex)
{
    const QString text = latex;
    return TLatexReader(text).Run();
}
