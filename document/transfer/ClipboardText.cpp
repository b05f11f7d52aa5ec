/*
 * Reduces RTF and HTML bytes to plain text with CR LF line ends. RTF is read in one forward pass:
 * a position moves through the bytes while a stack of groups decides whether text is kept. HTML
 * goes through a fixed series of pattern replacements on the whole string, then entity decoding
 * and a clean-up line by line. Neither way reports an error; malformed input just yields whatever
 * text can be made out.
 */
#include "document/transfer/ClipboardText.h"

#include "core/text/Cp1252Text.h"

#include <QHash>
#include <QRegularExpression>
#include <cctype>
#include <vector>

namespace {

// Groups nest at most this deep; deeper data is damaged or hostile, and
// its text is dropped rather than followed.
constexpr int MaxRtfDepth = 200;

// These words open groups whose content is not body text. The whole word must match, so that
// "headerl" needs its own entry beside "header".
bool IsDestination(const QByteArray& word)
{
    static const QByteArray hidden[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "object",
                                        "header", "footer", "headerl", "headerr", "footerl", "footerr",
                                        "listtable", "listoverridetable", "rsidtbl", "generator", "themedata",
                                        "datastore", "latentstyles", "xmlnstbl", "fldinst", "bkmkstart",
                                        "bkmkend", "filetbl", "revtbl", "pgdsctbl"};
    for (const QByteArray& h : hidden)
        if (word == h)
            return true;
    return false;
}

// State that ends with its group: Open copies it from the enclosing group and Close drops the
// copy, which brings the outer values back.
struct TRtfGroup {
    bool Hidden = false;
    int SkipAfterUnicode = 1;  // \ucN: the fallback characters after \u
};

class TRtfReader {
public:
    explicit TRtfReader(const QByteArray& rtf) : S(rtf) {}

    QString Read()
    {
        // The base group lets back() work for text outside all braces. Close keeps it, so a
        // surplus closing brace does no harm.
        FGroups.push_back({});
        while (P < S.size()) {
            const char c = S[P];
            if (c == '{')
                Open();
            else if (c == '}')
                Close();
            else if (c == '\\')
                ControlWord();
            else {
                // Bare line breaks only wrap the RTF source; those of the text come from words
                // such as \par.
                if (c != '\r' && c != '\n')
                    Append(QChar::fromLatin1(c));
                ++P;
            }
        }
        return FOut;
    }

private:
    void Open()
    {
        ++P;
        TRtfGroup g = FGroups.back();
        // \* marks a destination that a reader may skip when it does not know it, so the group is
        // hidden whatever word follows. The two characters stay unread here and ControlWord passes
        // over them.
        if (S.mid(P, 2) == "\\*")
            g.Hidden = true;
        FGroups.push_back(g);
    }
    void Close()
    {
        ++P;
        if (FGroups.size() > 1)
            FGroups.pop_back();
    }
    void Append(QChar c)
    {
        // The count includes the base group. Deeper groups are still pushed, so that closing
        // braces keep matching and text resumes once the depth falls again.
        if (!FGroups.back().Hidden && FGroups.size() <= size_t(MaxRtfDepth))
            FOut += c;
    }
    void Append(const QString& s)
    {
        if (!FGroups.back().Hidden && FGroups.size() <= size_t(MaxRtfDepth))
            FOut += s;
    }
    void ControlWord()
    {
        ++P;
        if (P >= S.size())
            return;
        const char c = S[P];
        if (c == '\'') {
            bool ok = false;
            const int code = S.mid(P + 1, 2).toInt(&ok, 16);
            // Skips the quote and both digits, also when they are not valid hex. On truncated data
            // P may pass the end, which the loops allow for by testing P < S.size().
            P += 3;
            if (ok)
                Append(QChar(AnsiCharToWide(uint8_t(code))));
            return;
        }
        // A control symbol is a single character without a number. Escaped braces and backslashes
        // are text, \~ is a no-break space and \_ a no-break hyphen; others leave nothing.
        if (!std::isalpha(uchar(c))) {
            ++P;
            if (c == '\\' || c == '{' || c == '}')
                Append(QChar::fromLatin1(c));
            else if (c == '~')
                Append(QChar(0xA0));
            else if (c == '_')
                Append(QChar(0x2011));
            return;
        }
        QByteArray word;
        while (P < S.size() && std::isalpha(uchar(S[P])) && word.size() < 32)
            word += S[P++];
        QByteArray number;
        if (P < S.size() && (S[P] == '-' || std::isdigit(uchar(S[P])))) {
            number += S[P++];
            while (P < S.size() && std::isdigit(uchar(S[P])) && number.size() < 11)
                number += S[P++];
        }
        // One space after a control word only ends it and is not text; a second space would be.
        if (P < S.size() && S[P] == ' ')
            ++P;
        Apply(word, number);
    }
    void Apply(const QByteArray& word, const QByteArray& number)
    {
        if (IsDestination(word)) {
            // Groups opened later inside this one inherit the flag, so in {\fonttbl{\f0 Arial;}}
            // the font name is dropped too.
            FGroups.back().Hidden = true;
        } else if (word == "par" || word == "line" || word == "row") {
            Append(QStringLiteral("\r\n"));
        } else if (word == "tab" || word == "cell") {
            Append(QChar('\t'));
        } else if (word == "uc") {
            FGroups.back().SkipAfterUnicode = number.toInt();
        } else if (word == "u") {
            int code = number.toInt();
            if (code < 0)
                code += 65536;
            Append(QChar(char16_t(code)));
            SkipFallback(FGroups.back().SkipAfterUnicode);
        }
    }
    // The fallback of \u: characters, or \'hh escapes, each counting one.
    void SkipFallback(int n)
    {
        for (; n > 0 && P < S.size(); --n) {
            if (S[P] == '\\' && P + 1 < S.size() && S[P + 1] == '\'')
                P += 4;
            else if (S[P] == '{' || S[P] == '}' || S[P] == '\\')
                return;
            else
                ++P;
        }
    }

    // A reference, not a copy: the bytes must outlive the reader.
    const QByteArray& S;
    qsizetype P = 0;
    std::vector<TRtfGroup> FGroups;
    QString FOut;
};

// Takes the name without "&" and ";". An unknown name comes back as it was written, while a number
// that is zero or above 0x10FFFF yields nothing.
QString DecodeEntity(const QString& name)
{
    static const QHash<QString, QChar> named = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'},
                                                {"apos", '\''}, {"nbsp", QChar(0xA0)}};
    if (name.startsWith('#')) {
        bool ok = false;
        const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                     : name.mid(1).toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF)
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        return QString();
    }
    const auto found = named.find(name.toLower());
    return found == named.end() ? QString('&' + name + ';') : QString(*found);
}

}  // namespace

QString RtfToPlainText(const QByteArray& rtf)
{
    return TRtfReader(rtf).Read();
}

// Block ends become line ends; runs of white space collapse as a browser
// shows them.
QString HtmlToPlainText(const QByteArray& html)
{
    QString s = QString::fromUtf8(html);
    // The back-reference makes the closing tag match the opening one, and \b keeps "head" from
    // matching <header>.
    static const QRegularExpression hidden(QStringLiteral("<(script|style|head)\\b.*?</\\1\\s*>"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression comment(QStringLiteral("<!--.*?-->"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression breaks(QStringLiteral("<br\\s*/?>|</(p|div|li|tr|h[1-6]|table|ul|ol)\\s*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cells(QStringLiteral("</t[dh]\\s*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression spaces(QStringLiteral("[ \\t\\r\\n]+"));
    static const QRegularExpression entity(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]{2,8});"));
    s.remove(comment);
    s.remove(hidden);
    // The order matters from here on: white space collapses before the breaks and tabs go in, or
    // they would be collapsed too, and both must be placed before the remaining tags are removed.
    s.replace(spaces, QStringLiteral(" "));
    s.replace(breaks, QStringLiteral("\n"));
    s.replace(cells, QStringLiteral("\t"));
    s.remove(tags);
    QString out;
    qsizetype last = 0;
    // Decoding comes after tag removal, so that &lt;b&gt; stays as visible text. Decoded text is
    // not scanned again: &amp;lt; becomes &lt; and no more.
    for (auto it = entity.globalMatch(s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += s.mid(last, m.capturedStart() - last) + DecodeEntity(m.captured(1));
        last = m.capturedEnd();
    }
    out += s.mid(last);
    QStringList lines = out.split('\n');
    // Trimming also takes off the tab behind a row's last cell: "a", tab, "b", tab becomes "a",
    // tab, "b".
    for (QString& line : lines)
        line = line.trimmed();
    // The last </p> leaves an empty line behind it. Only such trailing ones go; empty lines
    // between paragraphs stay.
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines.join(QStringLiteral("\r\n"));
}
