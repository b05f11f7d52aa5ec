/*
 * Streams and compares the chapter state of a page and builds such states from chapter commands
 * found in a text. CollectKapitel searches a range for commands, and for each one takes the word
 * number from WordAt and the chapter fields from the text's own parser.
 */
#include "print/pagestate/TKapitel.h"

#include "core/files/TypedStream.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDCFile.h"

#include <algorithm>

namespace {

constexpr int32_t ChapterLineUndefined = int32_t(0x80000001);

// Word numbers are counted in the main text only; another part has none.
int32_t WordAt(TDCFile& Txt, int32_t A)
{
    auto* main = dynamic_cast<TTxtFile*>(&Txt);
    return main != nullptr ? main->Pos2Wort(A) : 0;
}

}  // namespace

void TKapitel::WriteToStream(QIODevice& s) const
{
    StreamWriteInteger(s, Pos);
    StreamWriteInteger(s, Wort);
    StreamWriteInteger(s, nKZeile);
    StreamWriteInteger(s, Chapter.LineNumber);
    StreamWriteInteger(s, Chapter.ChapterAndLine);
    StreamWriteInteger(s, Chapter.PageInitial);
    StreamWriteInteger(s, Chapter.NrTyp);
}

void TKapitel::ReadFromStream(QIODevice& s)
{
    Pos = StreamReadInteger(s);
    Wort = StreamReadInteger(s);
    nKZeile = StreamReadInteger(s);
    Chapter.LineNumber = StreamReadInteger(s);
    Chapter.ChapterAndLine = StreamReadInteger(s);
    Chapter.PageInitial = StreamReadInteger(s);
    Chapter.NrTyp = StreamReadInteger(s);
}

// Compares the same seven fields that WriteToStream writes, so equal states give equal bytes.
bool operator==(const TKapitel& a, const TKapitel& b)
{
    return a.Pos == b.Pos && a.Wort == b.Wort && a.nKZeile == b.nKZeile
        && a.Chapter.LineNumber == b.Chapter.LineNumber && a.Chapter.ChapterAndLine == b.Chapter.ChapterAndLine
        && a.Chapter.PageInitial == b.Chapter.PageInitial && a.Chapter.NrTyp == b.Chapter.NrTyp;
}

void InitKapitel(TKapitel& K, const TChapter& Chapter)
{
    K.Pos = -1;
    K.Wort = 0;
    K.nKZeile = 0;
    K.Chapter.ChapterAndLine = Chapter.ChapterAndLine;
    K.Chapter.PageInitial = Chapter.PageInitial;
    K.Chapter.NrTyp = Chapter.NrTyp;
}

void CollectKapitel(TDCFile& Txt, int32_t A, int32_t B, std::vector<TKapitel>& List)
{
    // Starting at A + 1 leaves out a command at A itself, and the lower bound of 0 lets A be -1 or
    // less. Going on from tag + 2 steps over the found "{C", so the loop cannot find it again.
    for (int32_t tag = Txt.SearchUntil(std::max(A + 1, 0), B, "{C"); tag >= 0; tag = Txt.SearchUntil(tag + 2, B, "{C")) {
        TKapitel K;
        K.Pos = tag;
        K.Wort = std::max(WordAt(Txt, tag), 0);
        K.Chapter.Undefine();
        Txt.GetChapterData(tag + 2, K.Chapter);
        K.nKZeile = K.Chapter.LineNumber == ChapterLineUndefined ? 1 : K.Chapter.LineNumber;
        List.push_back(K);
    }
}
