/*
 * Makes random marked-up texts from a seeded generator and computes the open areas of a text by a
 * plain stack scan. A part is built from paragraphs, whose content mixes single characters with
 * areas that hold content again. Depth limits the nesting of areas that open a level, and a halved
 * budget ends the recursion.
 */
#include "MarkupTextSupport.h"

#include <algorithm>

namespace {

const char AreaLetters[] = "CEFIOQWVL NRT";

}  // namespace

QByteArray TMarkupTextGenerator::Part(int size)
{
    QByteArray text = "\x01";
    while (text.size() < size) {
        text += Content(0, 40 + Random(120));
        if (Chance(30))
            text += "{P\\Ab" + QByteArray::number(Random(500)) + "|Z1\\P}";
        if (Chance(10))
            text += "{S\\\\S}";
        text += "\r\n";
    }
    // The loop already ends each paragraph with CR LF, so this adds an empty last paragraph half
    // of the time. A size of 1 or less skips the loop, and then the part still gets its one line
    // break.
    if (Chance(50) || text.size() == 1)
        text += "\r\n";
    return text + "\x01\x01\x01";
}

QByteArray TMarkupTextGenerator::Fragment(int depth)
{
    // Passing MaxDepth to Content rules out further areas, so the second choice is characters and
    // perhaps a line break.
    return depth < MaxDepth && Chance(40) ? Area(depth, 30) : Content(MaxDepth, 8);
}

QByteArray TMarkupTextGenerator::FontSpan()
{
    return "{F" + QByteArray(Chance(50) ? "b+" : "") + "\\" + Content(MaxDepth, 10) + "\\F}";
}

QByteArray TMarkupTextGenerator::Content(int depth, int budget)
{
    QByteArray out;
    // The budget is tested before each piece is added, so the result can run past it by one piece.
    while (out.size() < budget) {
        if (depth < MaxDepth && Chance(15))
            out += Area(depth, budget / 2);
        else if (depth > 0 && Chance(4))
            out += "\r\n";
        else
            out += Character();
    }
    return out;
}

QByteArray TMarkupTextGenerator::Area(int depth, int budget)
{
    // The size less one leaves out the terminating zero; the space in the list is a letter like
    // the others.
    const char letter = AreaLetters[Random(int(sizeof AreaLetters) - 1)];
    const QByteArray open = QByteArray("{") + letter;
    const QByteArray close = QByteArray("\\") + letter + "}";
    if (letter == 'L')
        return open + "L" + QByteArray::number(Random(9)) + "|X100|Y50\\x" + close;
    if (letter == 'N')
        return open + QByteArray::number(Random(9)) + "\\ " + close;
    const int nested = letter == 'F' ? depth : depth + 1;  // a font span opens no level
    const QByteArray content = Chance(10) ? QByteArray() : Content(std::min(nested, MaxDepth), budget);
    return open + Params() + "\\" + content + close;
}

QByteArray TMarkupTextGenerator::Params()
{
    switch (Random(4)) {
    case 0: return {};
    case 1: return "b+";
    case 2: return QByteArray::number(Random(1000)) + "|x^'y";
    default: return "1|2";
    }
}

// Braces and backslashes are never produced, and a caret comes just as part of an escape, so
// content cannot open or close an area by accident.
QByteArray TMarkupTextGenerator::Character()
{
    static const char* const escapes[] = {"^\"", "^/", "^[", "^]", "^-", "^!", "^.", "^_", "^#", "^@", "^+", "^*"};
    static const char* const wide[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xD7\x90", "\xE1\xBC\x80"};
    switch (Random(20)) {
    case 0: return escapes[Random(12)];
    case 1: return wide[Random(5)];
    case 2: return " ";
    case 3: return Chance(50) ? "\t" : "\x1D";
    case 4: return Chance(20) ? "\r" : "|";
    default: return QByteArray(1, char('a' + Random(26)));
    }
}

std::vector<std::vector<int>> NaiveAreaKinds(const QByteArray& text)
{
    std::vector<std::vector<int>> all(size_t(text.size()) + 1);
    std::vector<int> stack;
    for (int p = 1; p < text.size(); ++p) {
        // The entry is taken before the byte at p is looked at, so a "{" still counts as outside
        // its area and the closing "}" as inside.
        all[size_t(p)] = stack;
        if (text[p] == '{' && p + 1 < text.size()) {
            if (const int kind = TTextFlags::AlphaToFlag(text[p + 1]))
                stack.push_back(kind);
        } else if (text[p] == '}') {
            const int kind = TTextFlags::AlphaToFlag(text[p - 1]);
            const auto innermost = std::find(stack.rbegin(), stack.rend(), kind);
            if (kind && innermost != stack.rend())
                stack.erase(std::next(innermost).base());
        }
    }
    all.back() = stack;
    return all;
}

std::vector<int> LevelsOf(const TTextFlags& flags)
{
    std::vector<int> levels;
    for (int n = 0; n < flags.LevelCount(); ++n)
        levels.push_back(flags.GetLevel(n));
    return levels;
}
