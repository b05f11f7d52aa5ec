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

// The entry's kind in its head: whether its lemma names a range and
// whether, and where, it holds the code "LA".
QByteArray EntryFlag(const QByteArray& lemma)
{
    int flag = 32;
    if (!lemma.contains('-'))
        flag += 2;
    const QByteArray la = QByteArray(1, char(vrna::CodeOpen)) + "LA";
    if (!lemma.contains(la))
        flag += 5;
    else if (!lemma.startsWith(la))
        flag += 1;
    return QByteArray(1, char(flag));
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

// Backslash, braces and code brackets: written or switched here, and never
// a word's start. False for every other byte.
bool TVrnaTextWriter::WriteMarkupByte(const QByteArray& text, int32_t& i, int32_t& codeDepth)
{
    const auto c = uint8_t(text[i]);
    auto blankAt = [&text](int32_t k) { return k >= 0 && k < text.size() && text[k] == ' '; };
    if (c == '\\') {
        FMain += "^/";
        ++i;
    } else if (c == '{' || c == '}') {
        CloseSpan();
        if (c == '{')
            OpenSpan(FOptions.QuotationLetters);
        const bool swallow = blankAt(i - 1) && blankAt(i + 1);
        i += swallow ? 2 : 1;
    } else if (c == vrna::CodeOpen) {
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
    } else if (c == vrna::CodeClose) {
        if (codeDepth > 0)
            --codeDepth;
        ++i;
    } else
        return false;
    return true;
}

// Parentheses, double ones as chapters, and the other bytes of the text.
void TVrnaTextWriter::WriteTextByteAt(const QByteArray& text, int32_t& i, int32_t codeDepth, int32_t& parenDepth)
{
    const auto c = uint8_t(text[i]);
    const auto next = i + 1 < text.size() ? uint8_t(text[i + 1]) : uint8_t(0);
    if (c == '(' && next == '(') {
        if (codeDepth == 0) {
            FMain += "{C\\";
            ++FChaptersOpen;
        }
        parenDepth += 2;
        i += 2;
        return;
    }
    if (c == ')' && next == ')') {
        // A close without its open would break the markup.
        if (codeDepth == 0 && FChaptersOpen > 0) {
            FMain += "\\C}";
            --FChaptersOpen;
        }
        parenDepth = std::max(0, parenDepth - 2);
        i += 2;
        return;
    }
    if (c == '(')
        ++parenDepth;
    else if (c == ')' && parenDepth > 0)
        --parenDepth;
    if (codeDepth == 0)
        WriteTextByte(c);
    ++i;
}

void TVrnaTextWriter::WriteLine(int32_t number, const QByteArray& text, const std::vector<TVrnaEntry>& entries)
{
    FWordPosition = 0;
    int32_t codeDepth = 0;
    int32_t parenDepth = 0;
    bool wordOpen = false;
    for (int32_t i = 0; i < text.size();) {
        if (WriteMarkupByte(text, i, codeDepth))
            continue;
        const auto c = uint8_t(text[i]);
        WriteTextByteAt(text, i, codeDepth, parenDepth);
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
    // Numbers rise from line to line: an end on this line or an earlier one
    // that was not met never will be, and every word would look at it again.
    std::erase_if(FPending, [number](const TPendingEnd& end) { return end.EndLine <= number; });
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

// A siglum reference for the siglum named at text[i]; i moves past its name.
bool TVrnaTextWriter::WriteSiglumAt(const QByteArray& text, int32_t& i)
{
    // A capital that begins a word ("Arma") is no siglum.
    const bool beginsWord = i + 1 < text.size() && text[i + 1] >= 'a' && text[i + 1] <= 'z';
    if (!vrna::IsSiglumLetter(uint8_t(text[i]), FOptions.GreekSigla) || beginsWord)
        return false;
    QByteArray token;
    const int32_t number = SiglumToken(text, i, token);
    if (number == 0)
        return false;
    FApparatus += "{V" + QByteArray::number(number) + '\\';
    // Greek sigla are codes of a Greek font, as in the sigla part.
    const auto& nameBytes = FOptions.GreekSigla ? FLatinBytes : FOptions.ApparatusBytes;
    for (const char t : token)
        vrna_writer_detail::AppendByte(FApparatus, uint8_t(t), nameBytes);
    FApparatus += "\\V}";
    i += int32_t(token.size());
    return true;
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

void TVrnaTextWriter::CloseEntrySpan(TEntryState& state)
{
    if (state.SpanOpen)
        FApparatus += "\\F}";
    state.SpanOpen = false;
}

// "]" closing the head, and code brackets: they apply inside other codes
// too. False for every other byte.
bool TVrnaTextWriter::WriteEntryMarkup(const QByteArray& text, int32_t& i, TEntryState& state)
{
    const auto c = uint8_t(text[i]);
    if (c == ']' && state.Normal && state.HeadOpen) {
        FApparatus += " \\W}";
        state.HeadOpen = false;
        ++i;
        if (i < text.size() && uint8_t(text[i]) == vrna::CodeClose) {
            if (state.Depth > 0)
                --state.Depth;
            ++i;
        }
    } else if (c == vrna::CodeOpen) {
        int32_t after = 0;
        QByteArray letters;
        if (vrna::TypeCodeLetters(vrna::CodeAt(text, i, after), letters)) {
            CloseEntrySpan(state);
            state.Normal = letters.isEmpty();
            if (!state.Normal) {
                FApparatus += "{F" + letters + '\\';
                state.SpanOpen = true;
            }
            i = after;
        } else {
            ++state.Depth;
            ++i;
        }
    } else if (c == vrna::CodeClose) {
        if (state.Depth > 0)
            --state.Depth;
        ++i;
    } else if (state.Depth > 0)
        ++i;  // inside another code nothing is written
    else
        return false;
    return true;
}

// With AddSpaces, punctuation owes a blank to the next character that is
// neither punctuation nor a blank.
void TVrnaTextWriter::AddDueBlank(uint8_t c, TEntryState& state)
{
    if (!FOptions.AddSpaces)
        return;
    if (c == ' ')
        state.BlankDue = false;
    else if (state.BlankDue && !vrna_writer_detail::IsBlankDue(c)) {
        FApparatus += ' ';
        state.BlankDue = false;
    }
    if (vrna_writer_detail::IsBlankDue(c))
        state.BlankDue = true;
}

void TVrnaTextWriter::WriteEntry(int32_t line, const TVrnaEntry& entry)
{
    FApparatus += "{W" + vrna_writer_detail::EntryFlag(entry.Lemma) + QByteArray::number(FWordNumber) + '\\';
    if (entry.W1 != entry.W2 || entry.EndLine != line)
        FPending.push_back({entry.W2, entry.EndLine, FApparatus.size() - 1});

    const QByteArray& text = entry.Text;
    TEntryState state;
    for (int32_t i = 0; i < text.size();) {
        const auto c = uint8_t(text[i]);
        if (c == '.' && state.Normal)
            break;
        if (WriteEntryMarkup(text, i, state))
            continue;
        AddDueBlank(c, state);
        if (WriteSiglumAt(text, i))
            continue;
        vrna_writer_detail::AppendByte(FApparatus, c, FOptions.ApparatusBytes);
        ++i;
    }
    CloseEntrySpan(state);
    // A head the entry never closed would swallow the apparatus after it.
    if (state.HeadOpen)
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
