/*
 * Finds the places where words may break, using a trie of TeX patterns, a table of exception words
 * or a separate dictionary engine. Initialize fixes the file, macro file and byte map, then links
 * to a hyphenator with equal settings or loads its own table. LoadTable pulls symbols from a
 * TParser and hands tokens to AddPattern or AddException, depending on the group they stand in.
 * Hyphenate follows Link if set, otherwise loads a missing table, cuts the phrase into words and
 * passes them to HyphenateWord, which asks the exceptions first and ApplyPatterns otherwise.
 * Unload keeps the settings, from which LoadTable can rebuild the table.
 */
#include "layout/hyphenation/TTeXHyphenator.h"

#include "core/text/TTextFile.h"
#include "layout/hyphenation/HyphenationClock.h"
#include "layout/hyphenation/HyphenationText.h"
#include "layout/hyphenation/TTeXHyphenatorList.h"

#include <QByteArray>
#include <algorithm>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unorm2.h>

namespace {

// ASCII digits only; AddPattern takes any other digit character as a letter.
bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// One byte through an ICU converter, composed; -1 when it does not give
// exactly one UTF-16 unit.
int32_t ConvertByte(UConverter* converter, uint8_t byte)
{
    UErrorCode status = U_ZERO_ERROR;
    UChar decoded[8];
    const char source = char(byte);
    ucnv_reset(converter);
    int32_t length = ucnv_toUChars(converter, decoded, 8, &source, 1, &status);
    if (U_FAILURE(status) || length < 1)
        return -1;
    UChar composed[8];
    // The conversion may have left a warning in status, so composing starts from a clear one.
    status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_SUCCESS(status))
        length = unorm2_normalize(nfc, decoded, length, composed, 8, &status);
    if (U_FAILURE(status) || length != 1 || U16_IS_SURROGATE(composed[0]))
        return -1;
    return composed[0];
}

}  // namespace

TTeXHyphenator::TTeXHyphenator(TTeXHyphenatorList& list) : FList(list), FTimeStamp(HyphenationTicks())
{
    for (size_t b = 0; b < CodeList.size(); ++b)
        CodeList[b] = char16_t(b);
}

TTeXHyphenator::~TTeXHyphenator()
{
    Unload();
}

bool TTeXHyphenator::Initialize(int32_t ALangID, const QString& AFileName, int32_t Codepage,
                                const QString& ADefinitionFile)
{
    if (Loaded() && AFileName == FileName && ADefinitionFile == DefinitionFile)
        return true;
    Unload();
    FileName = AFileName;
    DefinitionFile = ADefinitionFile;
    FLangID = ALangID;
    // Must precede both the search and the load: FindTableToShare compares CodeList, and the
    // parser maps bytes through it.
    MakeCodeList(Codepage);
    Link = nullptr;
    if (DefinitionFile.isEmpty()) {
        Link = FindTableToShare();
        // Nothing is opened here; the target loads its own table when a Hyphenate call reaches it.
        if (Link != nullptr)
            return true;
    }
    return LoadTable();
}

// Rebuilt from the identity each time, so that equal settings give equal
// lists whatever was bound before: the lists decide which tables are shared.
void TTeXHyphenator::MakeCodeList(int32_t codePage)
{
    for (size_t b = 0; b < CodeList.size(); ++b)
        CodeList[b] = char16_t(b);
    // A negative code page, an empty name or a converter that fails to open leaves the identity,
    // where byte 0xE9 stays U+00E9.
    if (codePage < 0)
        return;
    const QByteArray name = CodePageConverterName(codePage).toLatin1();
    if (name.isEmpty())
        return;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name.constData(), &status);
    if (U_FAILURE(status))
        return;
    for (size_t b = 0; b < CodeList.size(); ++b)
        if (const int32_t c = ConvertByte(converter, uint8_t(b)); c >= 0)
            CodeList[b] = char16_t(c);
    ucnv_close(converter);
}

// Only a hyphenator with its own table is shared, and only one read without
// macros: chains and cycles of links cannot arise.
TTeXHyphenator* TTeXHyphenator::FindTableToShare() const
{
    // The other table need not be loaded. The code lists must agree because the same bytes read
    // through another list give other letters.
    for (const auto& other : FList.Items())
        if (other.get() != this && other->Link == nullptr && other->FileName == FileName &&
            other->DefinitionFile.isEmpty() && other->CodeList == CodeList)
            return other.get();
    return nullptr;
}

bool TTeXHyphenator::LoadTable()
{
    if (Loaded())
        return true;
    Unload();
    if (IsDictionary()) {
        FDictionary = TDictionaryHyphenator::Load(FileName);
        return FDictionary != nullptr;
    }
    std::unique_ptr<TParser> parser;
    try {
        parser = std::make_unique<TParser>(FileName, CodeList, DefinitionFile);
    } catch (const std::exception&) {
        return false;
    }
    // Made even for a file without exceptions, since Loaded() tests this pointer and HyphenateWord
    // dereferences it. It follows the opening of the file, so a failed open leaves the hyphenator
    // unloaded and a later call tries again.
    Exceptions = std::make_unique<std::unordered_map<std::u16string, std::vector<uint8_t>>>();
    enum { Outside = 0, InExceptions = 1, InPatterns = 2 } state = Outside;
    for (;;) {
        switch (parser->GetSym()) {
        case TParser::SymEnd:
            return true;
        case TParser::SymOpen:
            // A brace group nested in a list is skipped up to the next closing brace and the state
            // stays. Outside a list the brace itself means nothing.
            if (state != Outside) {
                int16_t sym;
                do
                    sym = parser->GetSym();
                while (sym != TParser::SymClose && sym != TParser::SymEnd);
                if (sym == TParser::SymEnd)
                    return true;
            }
            break;
        case TParser::SymClose:
            state = Outside;
            break;
        case TParser::SymPatterns:
            // Takes the opening brace after the control word. Left in the input, it would reach
            // the SymOpen case with the state already set, and the whole list would be skipped.
            parser->GetSym();
            state = InPatterns;
            break;
        case TParser::SymHyphenation:
            parser->GetSym();
            state = InExceptions;
            break;
        case TParser::SymToken:
            if (state == InExceptions)
                AddException(*parser);
            else if (state == InPatterns)
                AddPattern(*parser);
            break;
        default:
            break;
        }
    }
}

// Dictionaries are named "hyph_*.dic"; their lines, levels and charset are
// their engine's, not TeX's.
bool TTeXHyphenator::IsDictionary() const
{
    return FileName.endsWith(QLatin1String(".dic"));
}

void TTeXHyphenator::Unload()
{
    Exceptions.reset();
    FDictionary.reset();
    // clear() alone would keep the capacity; the shrink requests give the memory back while the
    // table is idle.
    FEntrytab.clear();
    FEntrytab.shrink_to_fit();
    FNodes.clear();
    FNodes.shrink_to_fit();
    FValues.clear();
    FValues.shrink_to_fit();
}

// Gives the first entry not below character, which may be the end or a greater letter, so callers
// compare before using it. EntryList also inserts there, which keeps the table ascending.
std::vector<std::pair<char16_t, int32_t>>::const_iterator TTeXHyphenator::EntryAt(char16_t character) const
{
    return std::lower_bound(FEntrytab.begin(), FEntrytab.end(), character,
                            [](const auto& entry, char16_t c) { return entry.first < c; });
}

int32_t TTeXHyphenator::FindChild(int32_t node, char16_t letter) const
{
    for (int32_t c = FNodes[size_t(node)].FirstChild; c >= 0; c = FNodes[size_t(c)].Next)
        if (FNodes[size_t(c)].Letter == letter)
            return c;
    return -1;
}

// The node of a first letter; -1 when there is none and create is off.
int32_t TTeXHyphenator::EntryList(char16_t character, bool create)
{
    const auto at = EntryAt(character);
    if (at != FEntrytab.end() && at->first == character)
        return at->second;
    if (!create)
        return -1;
    const int32_t node = int32_t(FNodes.size());
    FNodes.push_back(TNode{character, 1});
    FEntrytab.insert(at, {character, node});
    return node;
}

int32_t TTeXHyphenator::Child(int32_t node, char16_t letter, bool create)
{
    if (const int32_t found = FindChild(node, letter); found >= 0 || !create)
        return found;
    const int32_t child = int32_t(FNodes.size());
    // The append may move the nodes, so the reference to the parent is taken after it. Links
    // between nodes are indexes for the same reason.
    FNodes.push_back(TNode{letter, uint16_t(FNodes[size_t(node)].Depth + 1)});
    TNode& parent = FNodes[size_t(node)];
    if (parent.LastChild >= 0)
        FNodes[size_t(parent.LastChild)].Next = child;
    else
        parent.FirstChild = child;
    parent.LastChild = child;
    return child;
}

// "1ba" gives the letters "ba" with the values 1 0 0: a digit is the value
// before the next letter, a missing digit 0.
void TTeXHyphenator::AddPattern(const TParser& parser)
{
    std::u16string letters;
    // There is one more value than letters: one before each letter and one after the last.
    std::vector<uint8_t> values(1, 0);
    for (const char16_t c : parser.Pattern) {
        if (IsDigit(c)) {
            values.back() = uint8_t(c - u'0');
        } else {
            letters.push_back(c);
            values.push_back(0);
        }
    }
    if (letters.empty())
        return;
    int32_t node = EntryList(letters.front(), true);
    for (size_t i = 1; i < letters.size(); ++i)
        node = Child(node, letters[i], true);
    TNode& target = FNodes[size_t(node)];
    // A repeated letter path overwrites the earlier values in place. They fit, because the same
    // path has the same number of letters.
    if (target.Values < 0) {
        target.Values = int32_t(FValues.size());
        FValues.insert(FValues.end(), values.begin(), values.end());
    } else {
        std::copy(values.begin(), values.end(), FValues.begin() + target.Values);
    }
}

// "ab-cde": the word "abcde" with a break after its second letter.
void TTeXHyphenator::AddException(const TParser& parser)
{
    std::u16string_view token(parser.Pattern);
    while (!token.empty() && token.front() == u'-')
        token.remove_prefix(1);
    while (!token.empty() && token.back() == u'-')
        token.remove_suffix(1);
    std::u16string word;
    // Sized by the token, hyphens included, so it is at least as long as the word. "ab-cde" gives
    // six flags with entry 1 set.
    std::vector<uint8_t> flags(token.size(), 0);
    for (const char16_t c : token) {
        if (c != u'-')
            word.push_back(c);
        else if (!word.empty())
            flags[word.size() - 1] = 1;
    }
    // A word listed again replaces its earlier flags. One without inner hyphens is stored with all
    // flags zero and so gets no breaks.
    if (!word.empty())
        Exceptions->insert_or_assign(std::move(word), std::move(flags));
}

void TTeXHyphenator::Hyphenate(const char16_t* phrase, int32_t lphrase, uint8_t* HyphPattern)
{
    Hyphenate(phrase, lphrase, 1, 1, HyphPattern);
}

void TTeXHyphenator::Hyphenate(const char16_t* phrase, int32_t lphrase, int32_t remain_count,
                               int32_t push_count, uint8_t* HyphPattern)
{
    // Stamped before following Link, so a shared call refreshes both this hyphenator and the
    // target.
    FTimeStamp = HyphenationTicks();
    if (Link != nullptr) {
        Link->Hyphenate(phrase, lphrase, remain_count, push_count, HyphPattern);
        return;
    }
    if (!LoadTable())
        return;
    if (FDictionary != nullptr) {
        FDictionary->Hyphenate(phrase, lphrase, remain_count, push_count, HyphPattern);
        return;
    }
    // Raised only for TeX tables; the dictionary engine above receives the counts as given.
    remain_count = std::max(remain_count, 2);
    push_count = std::max(push_count, 2);
    if (lphrase < remain_count + push_count)
        return;
    for (int32_t b = 0; b < lphrase;) {
        if (!IsLetterOrDigit(phrase[b])) {
            ++b;
            continue;
        }
        int32_t e = b;
        while (e < lphrase && IsLetterOrDigit(phrase[e]))
            ++e;
        HyphenateWord(phrase + b, e - b, remain_count, push_count, HyphPattern + b);
        b = e;
    }
}

// HyphPattern points at the word's own first entry. The values are sized from n, so this relies on
// folding keeping the word's length.
void TTeXHyphenator::HyphenateWord(const char16_t* word, int32_t n, int32_t remain_count, int32_t push_count,
                                   uint8_t* HyphPattern) const
{
    std::u16string w(word, size_t(n));
    FoldToLowerCase(w);
    std::vector<uint8_t> flags;
    if (const auto found = Exceptions->find(w); found != Exceptions->end()) {
        flags = found->second;
    } else {
        std::vector<uint8_t> values(size_t(n) + 3, 0);
        ApplyPatterns(u"." + w + u".", values);
        // values[i] stands before dotted[i], and the leading dot shifts letters by one, so the
        // break after letter q is values[q + 2]. With "1ba", the word "taba" becomes ".taba."; the
        // match at 3 sets values[3], hence flags[1], and HyphPattern[2] marks "ta-ba".
        flags.assign(values.begin() + 2, values.begin() + 2 + n);
    }
    // The bounds leave at least remain_count letters before the break and push_count after it; a
    // word too short gives an empty range. Odd values allow a break, even ones forbid it.
    for (int32_t q = remain_count - 1; q <= n - push_count - 1; ++q)
        if (q >= 0 && size_t(q) < flags.size() && flags[size_t(q)] % 2 == 1)
            HyphPattern[q + 1] = 1;
}

// Each pattern that matches at start j raises the values from j on.
void TTeXHyphenator::ApplyPatterns(const std::u16string& dotted, std::vector<uint8_t>& values) const
{
    // The word's length without its dots. Starts at the last letter or the closing dot are left
    // out: they could raise values from n on, while HyphenateWord, with push_count at least 2,
    // reads none beyond n - 1.
    const int32_t n = int32_t(dotted.size()) - 2;
    for (int32_t j = 0; j < n; ++j) {
        const auto at = EntryAt(dotted[size_t(j)]);
        int32_t node = at != FEntrytab.end() && at->first == dotted[size_t(j)] ? at->second : -1;
        for (size_t k = size_t(j) + 1; node >= 0;) {
            const TNode& match = FNodes[size_t(node)];
            // Every node passed on the way down may end a pattern, so shorter matches count along
            // with longer ones. The maximum lets a higher even value override a lower odd one,
            // whatever the order of matches.
            if (match.Values >= 0)
                for (size_t l = 0; l <= match.Depth; ++l)
                    values[size_t(j) + l] = std::max(values[size_t(j) + l], FValues[size_t(match.Values) + l]);
            node = k < dotted.size() ? FindChild(node, dotted[k]) : -1;
            ++k;
        }
    }
}
