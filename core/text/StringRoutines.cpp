/*
 * Cuts, searches, counts and replaces in strings, and judges how alike two of them are. The shared
 * work is done by templates in the unnamed namespace, which the QString and QByteArray functions
 * call with their own type. Searches inside work with Qt's 0-based indexes and -1; the functions
 * that return a position add 1, which also turns "not found" into 0.
 */
#include "core/text/StringRoutines.h"

#include "core/compare/Levenshtein.h"

#include <algorithm>

namespace {

// QString and QByteArray share these operations, so one body serves both.
template <class TText>
qsizetype IndexOf(const TText& s, const TText& sub, qsizetype from = 0)
{
    // Qt finds an empty string at the very place where the search starts; without this test
    // CountStr would step by 0 and never end.
    return sub.isEmpty() ? -1 : s.indexOf(sub, from);
}

template <class TText>
TText SplitOffText(TText& s, const TText& sep, bool remove)
{
    const qsizetype at = IndexOf(s, sep);
    // Taken before s is changed. With remove, "a,b,c" returns "a" and leaves "b,c"; once no
    // separator is left the last piece empties s, so a loop until s is empty comes to its end.
    TText part = at < 0 ? s : s.left(at);
    if (remove) {
        if (at < 0)
            s.clear();
        else
            s.remove(0, at + sep.size());
    }
    return part;
}

template <class TText>
TText CopyUpToText(const TText& s, const TText& sep)
{
    const qsizetype at = IndexOf(s, sep);
    return at < 0 ? s : s.left(at);
}

template <class TText>
int32_t RPosText(const TText& sub, const TText& s)
{
    if (sub.isEmpty() || sub.size() > s.size())
        return 0;
    return int32_t(s.lastIndexOf(sub)) + 1;
}

template <class TText, class TList>
TText ReplaceMulti(const TText& s, const TList& oldPatterns, const TList& newPatterns)
{
    TText result = s;
    const qsizetype pairs = std::min(oldPatterns.size(), newPatterns.size());
    // Later pairs also see what earlier ones put in: "a" to "b" followed by "b" to "c" turns "a"
    // into "c".
    for (qsizetype i = 0; i < pairs; ++i) {
        // An empty pattern would insert the replacement between all characters.
        if (!oldPatterns[i].isEmpty())
            result.replace(oldPatterns[i], newPatterns[i]);
    }
    return result;
}

}  // namespace

QString SplitOff(QString& s, const QString& sep, bool remove)
{
    return SplitOffText(s, sep, remove);
}

QByteArray SplitOffA(QByteArray& s, const QByteArray& sep, bool remove)
{
    return SplitOffText(s, sep, remove);
}

QString CopyUpTo(const QString& s, const QString& sep)
{
    return CopyUpToText(s, sep);
}

QByteArray CopyUpToA(const QByteArray& s, const QByteArray& sep)
{
    return CopyUpToText(s, sep);
}

QString GetField(const QString& s, const QString& sep, int32_t n)
{
    const int32_t pos = n > 0 ? PosOfNth(s, sep, n) : 0;
    if (pos == 0)
        return CopyUpTo(s, sep);
    // The 1-based position of the separator is also the 0-based index of the character after it:
    // in "a;b;c" with n = 1 it is 2, mid(2) is "b;c", and the field is "b".
    return CopyUpTo(s.mid(pos), sep);
}

void SplitToList(const QString& s, const QString& sep, QStringList& list)
{
    // Qt's split would cut at an empty separator between the characters, so the text is added here
    // as one piece.
    if (sep.isEmpty()) {
        if (!s.isEmpty())
            list.append(s);
        return;
    }
    for (const QString& piece : s.split(sep, Qt::SkipEmptyParts))
        list.append(piece);
}

bool ContainsAll(const QStringList& list, const QString& s)
{
    return std::all_of(list.begin(), list.end(), [&](const QString& item) { return s.contains(item); });
}

int32_t RPosStr(const QString& sub, const QString& s)
{
    return RPosText(sub, s);
}

int32_t RPosA(const QByteArray& sub, const QByteArray& s)
{
    return RPosText(sub, s);
}

int32_t CountStr(const QString& s, const QString& sub)
{
    int32_t count = 0;
    // Moving on by the length of sub keeps matches apart: "aa" counts once in "aaa", while
    // PosOfNth also finds a second one at position 2.
    for (qsizetype at = IndexOf(s, sub); at >= 0; at = IndexOf(s, sub, at + sub.size()))
        ++count;
    return count;
}

int32_t PosOfNth(const QString& s, const QString& sub, int32_t count)
{
    if (count <= 0)
        return 0;
    qsizetype at = -1;
    for (int32_t found = 0; found < count; ++found) {
        at = IndexOf(s, sub, at + 1);
        if (at < 0)
            return 0;
    }
    return int32_t(at) + 1;
}

int32_t CountCharsA(const QByteArray& buf, const QByteArray& chars)
{
    int32_t total = 0;
    // A byte that stands twice in chars is counted twice.
    for (const char ch : chars)
        total += int32_t(buf.count(ch));
    return total;
}

QString StringReplaceMulti(const QString& s, const QStringList& oldPatterns, const QStringList& newPatterns)
{
    return ReplaceMulti(s, oldPatterns, newPatterns);
}

QByteArray AnsiStringReplaceMulti(const QByteArray& s, const QList<QByteArray>& oldPatterns,
    const QList<QByteArray>& newPatterns)
{
    return ReplaceMulti(s, oldPatterns, newPatterns);
}

QByteArray AnsiStringReplaceAll(const QByteArray& s, const QByteArray& oldText, const QByteArray& newText)
{
    if (oldText.isEmpty())
        return s;
    return QByteArray(s).replace(oldText, newText);
}

void DeleteThroughA(QByteArray& s, int32_t start, const QByteArray& sub)
{
    if (start < 1 || start > s.size())
        return;
    // The 1-based start, used as a 0-based index, begins the search one byte further on. In
    // "abcabc" with start 1 and sub "c" the match is at index 2, three bytes go and "abc" remains.
    const qsizetype at = IndexOf(s, sub, start);
    if (at >= 0)
        s.remove(start - 1, at + sub.size() - (start - 1));
}

void DeleteLast(QString& s, int32_t n)
{
    if (n > 0)
        s.chop(std::min<qsizetype>(n, s.size()));
}

QString LeftStr(const QString& s, int32_t n)
{
    return n > 0 ? s.left(n) : QString();
}

QString RightStr(const QString& s, int32_t n)
{
    return n > 0 ? s.right(n) : QString();
}

int32_t SimilarDistance(const QString& a, const QString& b)
{
    const auto shorter = int32_t(std::min(a.size(), b.size()));
    if (shorter < 2)
        return -1;
    const int32_t distance = LevenshteinDistance(a, b);
    // Whole-number division: lengths 6 and 4 allow a distance of 3. For "abc" and "abcde" the
    // limit would be 2, but the stricter rule for short strings refuses their distance of 2.
    const auto limit = int32_t((a.size() + b.size()) / 3);
    if ((shorter <= 3 && distance > 1) || distance > limit)
        return -1;
    return distance;
}
