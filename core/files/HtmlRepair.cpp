#include "core/files/HtmlRepair.h"

#include <vector>

namespace {

// Deeper nesting than this is no real HTML; further start tags are not
// tracked, so a hostile text cannot make the closing search quadratic.
constexpr size_t MaxOpenElements = 4096;

struct TOpenElement {
    QByteArray name;                 // as written, compared without case
    qsizetype tagEnd = -1;           // index of its ">", -1 while unknown
};

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsNameChar(char c)
{
    return IsAsciiLetter(c) || (c >= '0' && c <= '9');
}

// Only ASCII blanks: in UTF-8 text the bytes 0x85 and 0xA0 are parts of
// other characters, and a quote inserted there would split them.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The name after "<" or "</": its first character and the letters and
// digits that follow.
QByteArray ElementName(const QByteArray& s, qsizetype start)
{
    qsizetype end = start + 1;
    while (end < s.size() && IsNameChar(s[end]))
        ++end;
    return s.mid(start, end - start);
}

class THtmlRepair {
public:
    explicit THtmlRepair(QByteArray& s) : FText(s) {}

    void Run()
    {
        // The walk includes the last character: a final ">" still closes
        // a pending quote.
        while (FPos < FText.size())
            Step(FText[FPos]);
        if (FPendingQuote)
            FText += '"';
    }

private:
    void Step(char c)
    {
        if (c == '<' && !InQuote()) {
            StartOfMarkup();
            return;
        }
        if (FInTag)
            InTag(c);
        ++FPos;
    }

    void StartOfMarkup()
    {
        InsertPendingQuote();
        const char next = FPos + 1 < FText.size() ? FText[FPos + 1] : '\0';
        if (next == '/') {
            CloseElement(ElementName(FText, FPos + 2));
            EnterTag();
        } else if (next == '!' && FText.mid(FPos, 4) == "<!--") {
            SkipComment();
        } else if (next == '!' && FPos + 2 < FText.size() && FText[FPos + 2] == '[') {
            RemoveSection();
        } else if (next == '!' || next == '?') {
            EnterTag();
        } else if (IsAsciiLetter(next)) {
            if (FOpen.size() < MaxOpenElements)
                FOpen.push_back({ElementName(FText, FPos + 1)});
            FStartTagOpen = FOpen.size() < MaxOpenElements;
            EnterTag();
            return;
        } else {
            ++FPos;  // a "<" in text; nothing to repair here
            return;
        }
        FStartTagOpen = false;
    }

    void EnterTag()
    {
        FInTag = true;
        FExpectValue = false;
        FQuote = '\0';
        ++FPos;
    }

    void InTag(char c)
    {
        if (c == '"' || c == '\'') {
            if (!InQuote())
                FQuote = c;
            else if (c == FQuote)
                FQuote = '\0';
            FExpectValue = false;
        } else if (InQuote()) {
            // Inside a quoted value even "=" and ">" are text.
        } else if (c == '=') {
            FExpectValue = true;
        } else if (c == '>') {
            EndOfTag();
        } else if (IsBlank(c)) {
            InsertPendingQuote();
        } else if (FExpectValue) {
            FText.insert(FPos, '"');
            ++FPos;
            FPendingQuote = true;
            FExpectValue = false;
        }
    }

    void EndOfTag()
    {
        InsertPendingQuote();
        const bool empty = FPos > 0 && FText[FPos - 1] == '/';
        if (FStartTagOpen && !FOpen.empty()) {
            if (empty)
                FOpen.pop_back();
            else
                FOpen.back().tagEnd = FPos;
        }
        FStartTagOpen = false;
        FInTag = false;
        FExpectValue = false;
    }

    void InsertPendingQuote()
    {
        if (!FPendingQuote)
            return;
        FText.insert(FPos, '"');
        ++FPos;
        FPendingQuote = false;
    }

    // Elements opened inside the one that ends now were never closed: they
    // become empty elements. An end tag that matches nothing drops the
    // innermost element.
    void CloseElement(const QByteArray& name)
    {
        if (FOpen.empty())
            return;
        qsizetype match = qsizetype(FOpen.size()) - 1;
        while (match >= 0 && FOpen[size_t(match)].name.compare(name, Qt::CaseInsensitive) != 0)
            --match;
        if (match < 0) {
            FOpen.pop_back();
            return;
        }
        while (qsizetype(FOpen.size()) - 1 > match) {
            MakeEmpty(FOpen.back());
            FOpen.pop_back();
        }
        FOpen.pop_back();
    }

    // Inner elements lie further right, so inserting there leaves the
    // positions of the outer ones valid.
    void MakeEmpty(const TOpenElement& element)
    {
        if (element.tagEnd < 0)
            return;
        FText.insert(element.tagEnd, " /");
        FPos += 2;
    }

    void SkipComment()
    {
        const qsizetype end = FText.indexOf("-->", FPos + 4);
        FPos = end < 0 ? FText.size() : end + 3;
    }

    // "<![if ...]>" and the like: removed through the first ">", unless that
    // ">" ends a comment ("<![endif]-->").
    void RemoveSection()
    {
        const qsizetype end = FText.indexOf('>', FPos + 3);
        // Without its ">" the section's extent is unknown; keeping the text
        // loses nothing.
        if (end < 0 || (end - FPos >= 4 && FText.mid(end - 2, 2) == "--")) {
            FPos = end < 0 ? FPos + 3 : end + 1;
            return;
        }
        FText.remove(FPos, end + 1 - FPos);
    }

    bool InQuote() const { return FQuote != '\0'; }

    QByteArray& FText;
    qsizetype FPos = 0;
    std::vector<TOpenElement> FOpen;
    char FQuote = '\0';          // the quote that opened the current value
    bool FInTag = false;
    bool FStartTagOpen = false;  // the current tag is FOpen.back()'s start tag
    bool FExpectValue = false;
    bool FPendingQuote = false;  // an unquoted value needs its closing quote
};

}  // namespace

void HtmlToWellFormedXml(QByteArray& s)
{
    THtmlRepair(s).Run();
}
