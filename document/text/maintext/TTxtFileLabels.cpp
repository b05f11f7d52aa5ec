#include "document/text/maintext/TTxtFile.h"

#include "core/GeneralProcs.h"
#include "core/numbers/NumberFormatting.h"
#include "document/text/maintext/TPageBreakState.h"

#include <algorithm>

namespace {

constexpr char LineSeparator = 29;  // stands between chapter caption and line number

// Cuts S to at most limit bytes without splitting a UTF-8 sequence; a limit
// of 0 or less keeps everything.
void CutLabel(QByteArray& S, int32_t limit)
{
    if (limit > 0)
        S = CutOnCharacter(S, limit);
}

// A caption as locations compare it: without "@", white space as spaces.
QString Normalized(QString S)
{
    S.remove(QLatin1Char('@'));
    for (QChar& c : S)
        if (c.isSpace())
            c = QLatin1Char(' ');
    return S;
}

// The tokens of a caption: runs of digits and single other characters.
int32_t TokenCount(const QString& S)
{
    int32_t n = 0;
    for (qsizetype i = 0; i < S.size(); ++n) {
        if (S[i].isDigit())
            while (i < S.size() && S[i].isDigit())
                ++i;
        else
            ++i;
    }
    return n;
}

QString DropTrailingTokens(QString S, int32_t n)
{
    for (; n > 0 && !S.isEmpty(); --n) {
        if (S.back().isDigit())
            while (!S.isEmpty() && S.back().isDigit())
                S.chop(1);
        else
            S.chop(1);
    }
    return S;
}

}  // namespace

// The chapter's caption without "@": how every label shows it.
QByteArray TTxtFile::ChapterCaption(int32_t tag)
{
    QByteArray caption = tag >= 0 ? GetChapterText(tag) : QByteArray();
    caption.replace("@", "");
    return caption;
}

// The chapter line number of A and the start of its line: from the
// page-break state, the line cache, or by layout. -1 when the chapter in
// force starts after the line's start and no chapter tag lies inside it.
int32_t TTxtFile::ChapterLineNumber(int32_t A, int32_t& lineStart)
{
    int32_t nKZ = 0;
    int32_t lineEnd = -1;
    TPageBreakState* state = Events().PageBreakState();
    if (state != nullptr && state->StoredChapterLine(A, nKZ, lineStart)) {
        int32_t zl1 = 0, zl3 = 0;
        state->StoredLine(A, zl1, lineEnd, zl3);
    } else if (!Pos2nKZeile(A, nKZ, &lineStart, nullptr, &lineEnd)) {
        int32_t zl3 = 0;
        LayoutLineOf(A, lineStart, lineEnd, zl3, nKZ);
    }
    const int32_t tag = Pos2ChapterPos(A);
    if (tag >= lineStart && (lineEnd <= lineStart || SearchUntil(lineStart, lineEnd - 1, "{C") < 0))
        return -1;
    return nKZ;
}

// Without a chapter in force the label is the bare line number: there is
// no caption for the separator to follow.
void TTxtFile::Pos2ChapterZeilenNr(int32_t A, QByteArray& ZN, int32_t lZN, bool Nummer, int32_t* PosNummer,
                                   int32_t* Zeile)
{
    A = std::clamp(A, 0, std::max(PosLast() - 1, 0));
    const int32_t tag = Pos2ChapterPos(A);
    const QByteArray caption = ChapterCaption(tag);
    int32_t number = -1;
    if (Nummer) {
        int32_t lineStart = 0;
        number = ChapterLineNumber(std::min(A, std::max(PosLast() - 5, 1)), lineStart);
    }
    ZN = caption;
    if (number >= 0) {
        if (tag >= 0)
            ZN += Events().KapitelBeistrich().toUtf8();
        const int32_t chapterPart = int32_t(ZN.size());
        if (caption.contains(LineSeparator) && !caption.endsWith(LineSeparator))
            ZN += LineSeparator;
        const TChapter ch = tag >= 0 ? Pos2ChapterData(A) : Events().DefaultChapter();
        ZN += FormatNumber(number, uint8_t(ch.EffNrTyp())).toUtf8();
        if (PosNummer != nullptr)
            *PosNummer = chapterPart;
    } else if (PosNummer != nullptr) {
        *PosNummer = int32_t(ZN.size());
    }
    CutLabel(ZN, lZN);
    if (PosNummer != nullptr)
        *PosNummer = std::min(*PosNummer, int32_t(ZN.size()));
    if (Zeile != nullptr)
        *Zeile = number;
}

void TTxtFile::Pos2ZeilenNr(int32_t A, QByteArray& ZN, int32_t lZN, bool Nummer, int32_t* PosNummer, int32_t* Zeile)
{
    Pos2ChapterZeilenNr(A, ZN, lZN, Nummer, PosNummer, Zeile);
}

void TTxtFile::Pos2PageZeilenNr(int32_t A, QByteArray& ZN, int32_t lZN, bool Nummer, int32_t* PosNummer,
                                int32_t* Zeile, int32_t* Seite)
{
    const QByteArray separator = Events().KapitelBeistrich().toUtf8();
    int32_t page = -1;
    int32_t line = -1;
    QString pageText;
    TPageBreakState* state = Events().PageBreakState();
    if (state != nullptr && state->StoredPageLine(A, page, pageText, line)) {
        ZN = pageText.toUtf8();
        if (PosNummer != nullptr)
            *PosNummer = int32_t(ZN.size());
        if (Nummer)
            ZN += separator + FormatNumber(line, uint8_t(Events().DefaultChapter().EffNrTyp())).toUtf8();
    } else {
        page = line = -1;
        ZN = "##";
        if (PosNummer != nullptr)
            *PosNummer = 2;
        if (Nummer)
            ZN += separator + "##";
    }
    CutLabel(ZN, lZN);
    if (PosNummer != nullptr)
        *PosNummer = std::min(*PosNummer, int32_t(ZN.size()));
    if (Seite != nullptr)
        *Seite = page;
    if (Zeile != nullptr)
        *Zeile = line;
}

// The start of line Z of the chapter at tag, or the chapter's last
// position when it has fewer lines.
int32_t TTxtFile::ChapterLineStart(int32_t tag, int32_t Z)
{
    const int32_t next = SearchUntil(tag + 2, PosLast() - 1, "{C");
    const int32_t chapterEnd = next >= 0 ? next : PosLast() - 5;
    TTextStatus s;
    int32_t start = tag;
    SetTextStatus(start, s, false);
    TLineLayout& layout = TLineLayout::Current();
    while (s.ActPos < chapterEnd && s.ActPos <= PosLast() - 5) {
        const int32_t lineStart = s.ActPos;
        layout.NextLine(*this, s);
        if (s.ActPos <= lineStart)
            s.ActPos = lineStart + 1;
        if (s.ActPos <= tag)
            continue;  // a line of the paragraph before the tag
        if (s.nKZeile - 1 == Z)
            return std::max(lineStart, tag);
    }
    return std::max(chapterEnd - 1, tag);
}

int32_t TTxtFile::FindLocation(int32_t N, const QString& Cap, int32_t Z)
{
    QString wanted = Normalized(Cap);
    if (wanted.startsWith(QLatin1Char('*'))) {
        const QString tail = wanted.mid(1);
        const QString here = Normalized(QString::fromUtf8(ChapterCaption(Pos2ChapterPos(N))));
        wanted = DropTrailingTokens(here, TokenCount(tail)) + tail;
    }
    for (int32_t tag = Search(0, "{C"); tag >= 0; tag = Search(tag + 2, "{C")) {
        if (Normalized(QString::fromUtf8(ChapterCaption(tag))) != wanted)
            continue;
        if (Z < 0)
            return tag;
        const int32_t found = ChapterLineStart(tag, Z);
        if (found >= 0)
            return found;
    }
    return -1;
}
