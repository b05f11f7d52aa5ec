#include "document/text/maintext/TAbschnittFile.h"

#include "document/text/markup/TMarkupWalker.h"
#include "platform/TAppContext.h"

namespace {

constexpr const char* SectionOpening = "{S\\";
constexpr int32_t SectionOpeningLength = 3;
constexpr const char* SectionEnd = "\\S}";
constexpr const char* DefaultSectionTag = "{S\\\\S}";
constexpr int32_t TrailBytes = 3;  // the framing 01 01 01 after the text

// The text with every section tag taken out.
QByteArray WithoutSectionTags(QByteArray s)
{
    for (int32_t i = int32_t(s.indexOf(SectionOpening)); i >= 0; i = int32_t(s.indexOf(SectionOpening, i))) {
        const int32_t end = int32_t(s.indexOf(SectionEnd, i + 3));
        s.remove(i, end < 0 ? s.size() - i : end + 3 - i);
    }
    return s;
}

}  // namespace

int32_t TAbschnittFile::ParagraphEndAfter(int32_t A)
{
    return Search(std::max(A, 0), "\r\n");
}

int32_t TAbschnittFile::LastParagraphStart()
{
    return TMarkupWalker(*this).AbsatzBeginn(PosLast() - 5);
}

int32_t TAbschnittFile::ThisAbschnitt(int32_t A)
{
    const int32_t tag = Search(std::max(A, 0), SectionOpening);
    if (tag >= 0)
        return tag;
    const int32_t paragraphTag = SearchBackUntil(PosLast() - 6, LastParagraphStart(), "{P");
    return paragraphTag >= 0 ? paragraphTag : PosLast() - 5;
}

int32_t TAbschnittFile::AbschnittBeginn(int32_t A)
{
    const int32_t paragraph = TMarkupWalker(*this).AbsatzBeginn(A);
    const int32_t tag = paragraph > 1 ? SearchBack(paragraph - 1, SectionOpening) : -1;
    if (tag < 0)
        return 1;
    const int32_t end = ParagraphEndAfter(tag);
    return end < 0 ? 1 : end + 2;
}

int32_t TAbschnittFile::Pos2PosAbschnitt(int32_t A)
{
    return Search(std::max(A, 0), SectionOpening);
}

int32_t TAbschnittFile::Pos2nAbschnitt(int32_t A)
{
    int32_t p = 0;
    int32_t count = 1;
    if (A >= nAbschnittA) {
        p = nAbschnittA;
        count = nAbschnittN;
    }
    int32_t counted = p;  // every place from here on is past the sections counted
    for (;;) {
        const int32_t tag = A - 1 >= p ? SearchUntil(p, A - 1, SectionOpening) : -1;
        if (tag < 0) {
            // No tag begins before A: the count holds from here on too. The
            // last bytes stay out, as an edit after them could complete a tag
            // that begins there.
            const int32_t clear = A - SectionOpeningLength + 1;
            if (clear > nAbschnittA + CacheStep && clear >= counted) {
                nAbschnittA = clear;
                nAbschnittN = count;
            }
            break;
        }
        const int32_t end = ParagraphEndAfter(tag);
        if (end < 0 || end + 1 >= A)
            break;
        ++count;
        counted = end + 2;
        const bool lastTagOfParagraph = SearchUntil(tag + 3, end, SectionOpening) < 0;
        if (lastTagOfParagraph && (end + 2 < nAbschnittA || end + 2 > nAbschnittA + CacheStep)) {
            nAbschnittA = end + 2;
            nAbschnittN = count;
        }
        p = tag + 3;
    }
    return count;
}

int32_t TAbschnittFile::nAbschnitt2Pos(int32_t N)
{
    if (N <= 1)
        return 1;
    int32_t tag = -3;
    for (int32_t k = 1; k < N; ++k) {
        tag = Search(tag + 3, SectionOpening);
        if (tag < 0)
            return -1;
    }
    const int32_t end = ParagraphEndAfter(tag);
    if (end < 0 || end + 2 > PosLast() - 5)
        return -1;
    return end + 2;
}

bool TAbschnittFile::HasFinalSection()
{
    return SearchUntil(LastParagraphStart(), PosLast() - 6, SectionOpening) >= 0;
}

// A cached count past the change may no longer hold; the start always does.
void TAbschnittFile::NotifyBeforeInsert(int32_t N, int32_t M, int32_t lPC, const char* PC)
{
    if (nAbschnittA >= N) {
        nAbschnittA = 0;
        nAbschnittN = 1;
    }
    TDocumentDCFile::NotifyBeforeInsert(N, M, lPC, PC);
}

bool TAbschnittFile::CleanUpDue(int32_t n) const
{
    if ((Events().CleanUpOnSaving() & 1) != 0)
        return true;
    return TAppContext::Current().Random().Next(uint32_t(n)) == 0;
}

void TAbschnittFile::CleanUp(int32_t Flags)
{
    TDocumentDCFile::CleanUp(Flags);
    if (CleanUpDue(10)) {
        DropDoubleSectionTags();
        MoveTextBeforeSectionTags();
    }
    EnsureFinalSection();
}

// Of two section tags in one paragraph the later one governs.
void TAbschnittFile::DropDoubleSectionTags()
{
    for (int32_t end = Search(0, SectionEnd); end >= 0; end = Search(end + 3, SectionEnd)) {
        const int32_t paragraphEnd = ParagraphEndAfter(end);
        if (paragraphEnd < 0 || SearchUntil(end + 3, paragraphEnd, SectionOpening) < 0)
            continue;
        const int32_t opening = SearchBack(end, SectionOpening);
        if (opening < 0)
            continue;
        Insert(opening - 1, end + 3, "");
        end = opening - 3;
    }
}

// A section tag ends its paragraph: text after it belongs in front of it.
void TAbschnittFile::MoveTextBeforeSectionTags()
{
    for (int32_t end = Search(0, SectionEnd); end >= 0; end = Search(end + 3, SectionEnd)) {
        const int32_t paragraphEnd = ParagraphEndAfter(end);
        const int32_t opening = SearchBack(end, SectionOpening);
        if (paragraphEnd < 0 || opening < 0)
            continue;
        const int32_t paragraphTag = SearchUntil(end + 3, paragraphEnd - 1, "{P");
        const int32_t stop = paragraphTag >= 0 ? paragraphTag : paragraphEnd;
        if (stop <= end + 3)
            continue;
        const QByteArray moved = WithoutSectionTags(GetAnsiString(end + 3, stop - 1));
        const QByteArray tag = GetAnsiString(opening, end + 2);
        Insert(opening - 1, stop, (moved + tag).constData());
        end = opening + int32_t(moved.size()) + int32_t(tag.size()) - 3;
    }
}

// A text written elsewhere, damaged or imported may end without its
// paragraph end; the end goes after the last byte (a lone CR is completed),
// so that the tag placed before it cannot land inside the last word, a
// multi-byte character or a closing tag.
void TAbschnittFile::EnsureFinalParagraphEnd()
{
    const int32_t end = PosLast() - TrailBytes;  // one past the last text byte
    if (end >= 3 && GetChar(end - 2) == '\r' && GetChar(end - 1) == '\n')
        return;
    if (end >= 2 && GetChar(end - 1) == '\r')
        Insert(end - 1, end, "\n");
    else
        Insert(end - 1, end, "\r\n");
}

void TAbschnittFile::EnsureFinalSection()
{
    EnsureFinalParagraphEnd();
    const int32_t from = TMarkupWalker(*this).Pos2LeftPos(PosLast() - 5);
    if (Search(from, SectionOpening) < 0)
        Insert(from - 1, from, DefaultSectionTag);
}
