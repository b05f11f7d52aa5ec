#include "reference/biblio/sources/LatexText.h"

#include <QHash>

namespace {

// Combining marks of the one-character accent commands.
char16_t LatexAccentMark(QChar command)
{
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
    static const QHash<QString, QString> letters{
        {"ss", "ß"}, {"o", "ø"}, {"O", "Ø"}, {"aa", "å"}, {"AA", "Å"}, {"ae", "æ"}, {"AE", "Æ"},
        {"oe", "œ"}, {"OE", "Œ"}, {"l", "ł"}, {"L", "Ł"}, {"i", "ı"}, {"j", "ȷ"}, {"dh", "ð"},
        {"DH", "Ð"}, {"th", "þ"}, {"TH", "Þ"}, {"ng", "ŋ"}, {"NG", "Ŋ"}, {"textendash", "–"},
        {"textemdash", "—"}, {"ldots", "…"}, {"dots", "…"}, {"textellipsis", "…"}, {"S", "§"},
        {"P", "¶"}, {"copyright", "©"}, {"textregistered", "®"}, {"texttrademark", "™"},
        {"euro", "€"}, {"pounds", "£"}, {"textquoteleft", "‘"}, {"textquoteright", "’"},
        {"textquotedblleft", "“"}, {"textquotedblright", "”"}, {"guillemotleft", "«"},
        {"guillemotright", "»"}, {"textasciitilde", "~"}, {"textbackslash", "\\"}, {"LaTeX", "LaTeX"},
        {"TeX", "TeX"},
    };
    return letters;
}

class TLatexReader {
public:
    explicit TLatexReader(const QString& text) : FText(text) {}

    QString Run()
    {
        QString out;
        while (FPos < FText.size()) {
            const QChar c = FText[FPos];
            if (c == QLatin1Char('\\'))
                out += Command();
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
        return out.normalized(QString::NormalizationForm_C);
    }

private:
    QChar Next(qsizetype ahead) const
    {
        return FPos + ahead < FText.size() ? FText[FPos + ahead] : QChar();
    }

    QString Dashes()
    {
        qsizetype n = 0;
        while (FPos < FText.size() && FText[FPos] == QLatin1Char('-'))
            ++FPos, ++n;
        if (n == 2)
            return QString(QChar(0x2013));
        if (n == 3)
            return QString(QChar(0x2014));
        return QString(n, QLatin1Char('-'));
    }

    QString Spaces()
    {
        while (FPos < FText.size() && FText[FPos].isSpace())
            ++FPos;
        return QStringLiteral(" ");
    }

    // One argument: a braced group (read as LaTeX) or the next character.
    QString Argument()
    {
        while (FPos < FText.size() && FText[FPos] == QLatin1Char(' '))
            ++FPos;
        if (FPos >= FText.size())
            return {};
        if (FText[FPos] != QLatin1Char('{')) {
            if (FText[FPos] == QLatin1Char('\\'))
                return Command();
            return QString(FText[FPos++]);
        }
        int32_t depth = 0;
        const qsizetype start = FPos;
        for (; FPos < FText.size(); ++FPos) {
            if (FText[FPos] == QLatin1Char('\\')) {
                ++FPos;
                continue;
            }
            if (FText[FPos] == QLatin1Char('{'))
                ++depth;
            else if (FText[FPos] == QLatin1Char('}') && --depth == 0)
                break;
        }
        const QString inner = FText.mid(start + 1, FPos - start - 1);
        if (FPos < FText.size())
            ++FPos;
        return TLatexReader(inner).Run();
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
            if (c == QLatin1Char('\\'))
                return QStringLiteral(" ");
            return QString(c);  // \& \% \$ \# \_ \{ \} and others stand for themselves
        }
        const qsizetype start = FPos;
        while (FPos < FText.size() && FText[FPos].isLetter())
            ++FPos;
        const QString name = FText.mid(start, FPos - start);
        const auto letter = LatexLetters().find(name);
        if (letter != LatexLetters().end()) {
            if (FPos < FText.size() && FText[FPos] == QLatin1Char(' '))
                ++FPos;  // the space ends the command
            else if (FPos + 1 < FText.size() && FText[FPos] == QLatin1Char('{') && FText[FPos + 1] == QLatin1Char('}'))
                FPos += 2;
            return *letter;
        }
        if (name.size() == 1 && LatexAccentMark(name[0]) != 0)
            return Accented(LatexAccentMark(name[0]));
        // Font and other commands keep their argument's text.
        if (FPos < FText.size() && FText[FPos] == QLatin1Char('{'))
            return Argument();
        while (FPos < FText.size() && FText[FPos] == QLatin1Char(' '))
            ++FPos;
        return {};
    }

    const QString& FText;
    qsizetype FPos = 0;
};

}  // namespace

QString LatexText::ToUnicode(const QString& latex)
{
    const QString text = latex;
    return TLatexReader(text).Run();
}
