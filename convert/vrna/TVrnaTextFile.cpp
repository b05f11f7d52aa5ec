/*
 * Cuts the bytes of a text file once, in the constructor, into records of a numbered text line and
 * the apparatus line below it, then answers lookups by line number from that list. Beside the
 * records it keeps the running maximum of their numbers, which never falls even where the numbers
 * do, so Lookup can search it by halving. The two vectors grow together, and an index into one is
 * an index into the other.
 */
#include "convert/vrna/TVrnaTextFile.h"

#include <algorithm>

namespace vrna_textfile_detail {

// The line starting at pos up to and without its line end; pos moves past it.
QByteArray NextLine(const QByteArray& bytes, int32_t& pos)
{
    const qsizetype end = bytes.indexOf('\n', pos);
    const int32_t stop = end < 0 ? int32_t(bytes.size()) : int32_t(end);
    QByteArray line = bytes.mid(pos, stop - pos);
    pos = end < 0 ? stop : stop + 1;
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

bool IsDecimal(const QByteArray& s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace vrna_textfile_detail

TVrnaTextFile::TVrnaTextFile(const QByteArray& bytes, const QByteArray& marker, int32_t digits)
{
    using vrna_textfile_detail::IsDecimal;
    using vrna_textfile_detail::NextLine;
    const int32_t lines = int32_t(bytes.count('\n')) + (bytes.isEmpty() || bytes.endsWith('\n') ? 0 : 1);
    FRecordCount = lines == 1 ? 1 : lines / 2;
    if (marker.isEmpty())
        return;
    int32_t pos = 0;
    // The search goes on after the apparatus line, so a marker character inside a record's two
    // lines starts no new record. With marker "Z" and 5 digits, "Z00012 arma" gives number 12 and
    // text "arma".
    while (pos < bytes.size()) {
        const qsizetype found = bytes.indexOf(marker[0], pos);
        if (found < 0)
            break;
        pos = int32_t(found) + int32_t(marker.size());
        const QByteArray number = bytes.mid(pos, digits);
        // A marker at the very end can carry pos past the bytes; this brings it back before
        // NextLine takes its slices.
        pos = std::min(int32_t(bytes.size()), pos + digits);
        TRecord record;
        record.Text = NextLine(bytes, pos);
        if (record.Text.startsWith(' '))
            record.Text.remove(0, 1);
        record.Apparatus = NextLine(bytes, pos);
        record.Apparatus.replace('\t', QByteArray());
        // toInt gives 0 for a number too large, so that record is dropped like one numbered 0. Its
        // two lines are already behind pos.
        if (!IsDecimal(number) || number.toInt() == 0)
            continue;
        record.Number = number.toInt();
        FHighest.push_back(FHighest.empty() ? record.Number : std::max(FHighest.back(), record.Number));
        FRecords.push_back(std::move(record));
    }
}

TVrnaTextFile::TLine TVrnaTextFile::Lookup(int32_t w) const
{
    TLine line;
    if (FRecords.empty())
        return line;
    // With records 3, 7 and 9, w = 4 finds 7, and w = 12 finds the end and steps back to 9.
    const auto first = std::lower_bound(FHighest.begin(), FHighest.end(), w);
    auto it = FRecords.begin() + (first - FHighest.begin());
    if (it == FRecords.end())
        it = std::prev(FRecords.end());
    line.Number = it->Number;
    line.Text = it->Text;
    line.Apparatus = it->Apparatus;
    const auto next = std::next(it);
    line.Next = next == FRecords.end() ? it->Number : next->Number;
    if (next != FRecords.end())
        line.FollowingText = next->Text;
    return line;
}
