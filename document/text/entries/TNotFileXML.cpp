// A note of an XML-tagging notes part read as the text of an XML start tag:
// the first word is the element name, the following words attributes,
// "name=value" pairs get their values quoted and escaped, and a bare word
// becomes an attribute whose value is its own name.
#include "document/text/entries/TNotFile.h"

#include "core/text/PlainText.h"
#include "document/text/markup/AreaScan.h"

namespace {

enum class TXMLState : uint8_t { ElementName, BetweenAttributes, AttributeName, Value };

bool IsBlank(char c)
{
    const auto b = uint8_t(c);
    return b == ' ' || (b >= 9 && b <= 13) || (b >= 28 && b <= 31);
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Digits and ":" may continue a name but not start one after a blank.
bool IsNameChar(const QByteArray& s, qsizetype i)
{
    const char c = s[i];
    if (uint8_t(c) >= 128 || IsLetter(c))
        return true;
    const bool followsNonSpace = i > 0 && s[i - 1] != ' ';
    return followsNonSpace && ((c >= '0' && c <= '9') || c == ':');
}

QByteArray Escaped(char c)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return QByteArray(1, c);
    }
}

// The walk over the note with the end sentinels '"' and ' ' appended, so
// that an open value is closed and a last bare word gets its value.
class TXMLTagMaker {
public:
    explicit TXMLTagMaker(QByteArray text) : S(std::move(text)) { S += "\" "; }

    QByteArray Make()
    {
        for (I = 1; I < S.size();) {
            if (IsBlank(S[I]))
                AtBlank();
            else
                AtOther();
        }
        return S.trimmed();
    }

private:
    void AtBlank()
    {
        if (State == TXMLState::AttributeName) {
            const QByteArray value = "=\"" + S.mid(NameStart, I - NameStart) + '"';
            S.insert(I, value);
            I += value.size();
            State = TXMLState::BetweenAttributes;
        } else if (State == TXMLState::Value) {
            const bool openedHere = QuoteInserted && S[I - 1] != '"';
            if (openedHere || (I >= 2 && S[I - 2] == '=')) {
                S.insert(I, '"');
                ++I;
                State = TXMLState::BetweenAttributes;
            }
        } else {
            State = TXMLState::BetweenAttributes;
        }
        if (S[I - 1] == ' ') {
            S.remove(I, 1);
        } else {
            S[I] = ' ';
            ++I;
        }
    }

    void AtOther()
    {
        switch (State) {
        case TXMLState::ElementName:
            KeepIf(IsNameChar(S, I));
            break;
        case TXMLState::BetweenAttributes:
            if (IsNameChar(S, I)) {
                State = TXMLState::AttributeName;
                NameStart = I;
            }
            KeepIf(State == TXMLState::AttributeName);
            break;
        case TXMLState::AttributeName:
            if (S[I] == '=')
                StartValue();
            else
                KeepIf(IsNameChar(S, I));
            break;
        case TXMLState::Value:
            InValue();
            break;
        }
    }

    void StartValue()
    {
        State = TXMLState::Value;
        ++I;
        QuoteInserted = S[I] != '"';
        if (QuoteInserted)
            S.insert(I, '"');
        ++I;  // past the opening quote
    }

    void InValue()
    {
        if (S[I] == '"') {
            State = TXMLState::BetweenAttributes;
            ++I;
            if (I < S.size() && !IsBlank(S[I]))
                S.insert(I++, ' ');
            return;
        }
        const QByteArray replacement = Escaped(S[I]);
        S.replace(I, 1, replacement);
        I += replacement.size();
    }

    void KeepIf(bool keep)
    {
        if (keep)
            ++I;
        else
            S.remove(I, 1);
    }

    QByteArray S;
    qsizetype I = 1;
    TXMLState State = TXMLState::ElementName;
    qsizetype NameStart = 0;
    bool QuoteInserted = false;
};

}  // namespace

QByteArray TNotFile::GetXMLEntry(int32_t A)
{
    const int32_t tag = GetRelevantReference(A);
    const int32_t closing = tag >= 0 ? AreaScan::ClosingOf(*this, tag) : -1;
    if (closing < 0)
        return QByteArray();
    const int32_t from = closing + 3;
    const int32_t contentEnd = PosLast() - 3;
    const int32_t cr = SearchUntil(from, contentEnd - 1, "\r\n");
    const QByteArray text = GetPlainString(from, (cr >= 0 ? cr : contentEnd) - 1, mpKeepCodes).trimmed();
    return text.isEmpty() ? QByteArray() : TXMLTagMaker(text).Make();
}
