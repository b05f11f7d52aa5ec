#include "convert/vrna/TVrnaTextWriter.h"

#include "convert/vrna/VrnaCharSets.h"
#include "core/text/LegacyCodePage.h"

#include <utility>

namespace vrna_writer_detail {

// Bytes that would break the markup are written as its escapes; control
// bytes other than the delimiters have no place in it.
void AppendByte(QByteArray& out, uint8_t c, const std::array<QByteArray, 256>& table)
{
    switch (c) {
    case '\\': out += "^/"; return;
    case '{': out += "^["; return;
    case '}': out += "^]"; return;
    case '^': out += "^\""; return;
    default: break;
    }
    if (c < 32 && c != '\t' && c != 29)
        return;
    out += table[c];
}

bool IsBlankDue(uint8_t c)
{
    switch (c) {
    case '!': case ')': case ',': case '.': case ':': case ';': case '?':
        return true;
    default:
        return false;
    }
}

}  // namespace vrna_writer_detail

std::array<QByteArray, 256> VrnaByteTable(bool oem)
{
    std::array<QByteArray, 256> table;
    for (int c = 0; c < 256; ++c) {
        const QByteArray byte(1, char(c));
        if (c < 128)
            table[size_t(c)] = byte;
        else
            table[size_t(c)] = oem ? FromOemCodePage(byte).toUtf8() : QString(QChar(c)).toUtf8();
    }
    return table;
}

TVrnaTextWriter::TVrnaTextWriter(TOptions options, std::vector<TVrnaSiglum> sigla)
    : FOptions(std::move(options)), FSigla(std::move(sigla)), FLatinBytes(VrnaByteTable(false))
{
}

void TVrnaTextWriter::WriteTextByte(uint8_t c)
{
    vrna_writer_detail::AppendByte(FMain, c, FOptions.TextBytes);
    if (vrna::IsDelimiter(c))
        ++FWordNumber;
}

void TVrnaTextWriter::OpenSpan(const QByteArray& letters)
{
    FMain += "{F" + letters + '\\';
    FSpanOpen = true;
}

void TVrnaTextWriter::CloseSpan()
{
    if (FSpanOpen)
        FMain += "\\F}";
    FSpanOpen = false;
}

void TVrnaTextWriter::WriteLine(int32_t number, const QByteArray& text, const std::vector<TVrnaEntry>& entries)
{
    FWordPosition = 0;
    int32_t codeDepth = 0;
    int32_t parenDepth = 0;
    bool wordOpen = false;
    const int32_t size = int32_t(text.size());
    auto blankAt = [&text, size](int32_t i) { return i >= 0 && i < size && text[i] == ' '; };
    for (int32_t i = 0; i < size;) {
        const auto c = uint8_t(text[i]);
        const auto next = i + 1 < size ? uint8_t(text[i + 1]) : uint8_t(0);
        if (c == '\\') {
            FMain += "^/";
            ++i;
            continue;
        }
        if (c == '{' || c == '}') {
            CloseSpan();
            if (c == '{')
                OpenSpan(FOptions.QuotationLetters);
            const bool swallow = blankAt(i - 1) && blankAt(i + 1);
            i += swallow ? 2 : 1;
            continue;
        }
        if (c == vrna::CodeOpen) {
            int32_t after = 0;
            QByteArray letters;
            if (vrna::TypeCodeLetters(vrna::CodeAt(text, i, after), letters)) {
                CloseSpan();
                if (!letters.isEmpty())
                    OpenSpan(letters);
                i = after;
            } else {
                ++codeDepth;
                ++i;
            }
            continue;
        }
        if (c == vrna::CodeClose) {
            if (codeDepth > 0)
                --codeDepth;
            ++i;
            continue;
        }
        if (c == '(' && next == '(') {
            if (codeDepth == 0) {
                FMain += "{C\\";
                ++FChaptersOpen;
            }
            parenDepth += 2;
            i += 2;
        } else if (c == ')' && next == ')') {
            if (codeDepth == 0 && FChaptersOpen > 0) {
                FMain += "\\C}";
                --FChaptersOpen;
            }
            parenDepth = std::max(0, parenDepth - 2);
            i += 2;
        } else {
            if (c == '(')
                ++parenDepth;
            else if (c == ')' && parenDepth > 0)
                --parenDepth;
            if (codeDepth == 0)
                WriteTextByte(c);
            ++i;
        }
        if (codeDepth != 0 || parenDepth != 0)
            continue;
        if (vrna::IsSeparator(c))
            wordOpen = false;
        else if (!wordOpen && vrna::IsWordLetter(c, FOptions.GreekText)) {
            wordOpen = true;
            StartWord(number, entries);
        }
    }
    EndLine(text);
}

void TVrnaTextWriter::StartWord(int32_t line, const std::vector<TVrnaEntry>& entries)
{
    ++FWordPosition;
    for (const TVrnaEntry& entry : entries) {
        if (entry.W1 == FWordPosition)
            WriteEntry(line, entry);
    }
    CompleteRangeEnds(line);
}

void TVrnaTextWriter::CompleteRangeEnds(int32_t line)
{
    for (size_t k = 0; k < FPending.size();) {
        const TPendingEnd end = FPending[k];
        if (end.EndLine != line || end.W2 != FWordPosition) {
            ++k;
            continue;
        }
        const QByteArray inserted = '-' + QByteArray::number(FWordNumber);
        FApparatus.insert(end.Position, inserted);
        FPending.erase(FPending.begin() + qsizetype(k));
        for (TPendingEnd& other : FPending) {
            if (other.Position > end.Position)
                other.Position += inserted.size();
        }
    }
}

// The siglum whose name the token at pos is (the last such); 0 when none.
int32_t TVrnaTextWriter::SiglumToken(const QByteArray& text, int32_t pos, QByteArray& token) const
{
    token = QByteArray(1, text[pos]);
    for (int32_t i = pos + 1; i < text.size() && (text[i] == '\'' || text[i] == '*' || text[i] == '+'); ++i)
        token += text[i];
    int32_t found = 0;
    for (const TVrnaSiglum& siglum : FSigla) {
        if (siglum.Name == token)
            found = siglum.Number;
    }
    return found;
}

void TVrnaTextWriter::WriteEntry(int32_t line, const TVrnaEntry& entry)
{
    using vrna_writer_detail::AppendByte;
    const QByteArray& lemma = entry.Lemma;
    int flag = 32;
    if (!lemma.contains('-'))
        flag += 2;
    const QByteArray la = QByteArray(1, char(vrna::CodeOpen)) + "LA";
    if (!lemma.contains(la))
        flag += 5;
    else if (!lemma.startsWith(la))
        flag += 1;
    FApparatus += "{W" + QByteArray(1, char(flag)) + QByteArray::number(FWordNumber) + '\\';
    if (entry.W1 != entry.W2 || entry.EndLine != line)
        FPending.push_back({entry.W2, entry.EndLine, FApparatus.size() - 1});

    const QByteArray& text = entry.Text;
    const auto& bytes = FOptions.ApparatusBytes;
    const int32_t size = int32_t(text.size());
    bool normal = true;
    bool spanOpen = false;
    bool headOpen = true;
    bool blankDue = false;
    int32_t depth = 0;
    auto closeSpan = [&] {
        if (spanOpen)
            FApparatus += "\\F}";
        spanOpen = false;
    };
    for (int32_t i = 0; i < size;) {
        const auto c = uint8_t(text[i]);
        if (c == '.' && normal)
            break;
        if (c == ']' && normal && headOpen) {
            FApparatus += " \\W}";
            headOpen = false;
            ++i;
            if (i < size && uint8_t(text[i]) == vrna::CodeClose) {
                if (depth > 0)
                    --depth;
                ++i;
            }
            continue;
        }
        if (c == vrna::CodeOpen) {
            int32_t after = 0;
            QByteArray letters;
            if (vrna::TypeCodeLetters(vrna::CodeAt(text, i, after), letters)) {
                closeSpan();
                normal = letters.isEmpty();
                if (!normal) {
                    FApparatus += "{F" + letters + '\\';
                    spanOpen = true;
                }
                i = after;
            } else {
                ++depth;
                ++i;
            }
            continue;
        }
        if (c == vrna::CodeClose) {
            if (depth > 0)
                --depth;
            ++i;
            continue;
        }
        if (depth > 0) {
            ++i;
            continue;
        }
        if (FOptions.AddSpaces) {
            if (c == ' ')
                blankDue = false;
            else if (blankDue && !vrna_writer_detail::IsBlankDue(c)) {
                FApparatus += ' ';
                blankDue = false;
            }
            if (vrna_writer_detail::IsBlankDue(c))
                blankDue = true;
        }
        QByteArray token;
        // A capital that begins a word ("Arma") is no siglum.
        const bool beginsWord = i + 1 < size && text[i + 1] >= 'a' && text[i + 1] <= 'z';
        if (vrna::IsSiglumLetter(c, FOptions.GreekSigla) && !beginsWord) {
            if (const int32_t number = SiglumToken(text, i, token)) {
                FApparatus += "{V" + QByteArray::number(number) + '\\';
                // Greek sigla are codes of a Greek font, as in the sigla part.
                const auto& nameBytes = FOptions.GreekSigla ? FLatinBytes : bytes;
                for (const char t : token)
                    AppendByte(FApparatus, uint8_t(t), nameBytes);
                FApparatus += "\\V}";
                i += int32_t(token.size());
                continue;
            }
        }
        AppendByte(FApparatus, c, bytes);
        ++i;
    }
    closeSpan();
    // A head the entry never closed would swallow the apparatus after it.
    if (headOpen)
        FApparatus += " \\W}";
    FApparatus += "\r\n";
}

void TVrnaTextWriter::EndLine(const QByteArray& text)
{
    char last = 0;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const char c = text[i];
        if (c != ' ' && c != '{' && c != '}') {
            last = c;
            break;
        }
    }
    const bool paragraphEnds = last == '!' || last == '.' || last == ':' || last == '?';
    FMain += paragraphEnds ? QByteArray("\r\n") : QByteArray(" ");
    ++FWordNumber;
}

void TVrnaTextWriter::Finish()
{
    CloseSpan();
    for (; FChaptersOpen > 0; --FChaptersOpen)
        FMain += "\\C}";
    FPending.clear();
}
