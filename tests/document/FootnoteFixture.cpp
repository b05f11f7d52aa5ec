/*
 * Builds main texts with numbered footnote marks and apparatus entries to go with them, and opens
 * them as a document with a recording status line. MarkedText writes the marks and MarkWords
 * computes their word numbers from the same list; FootnoteEntries can take those numbers, and
 * EntryWords reads back where the entries stand.
 */
#include "FootnoteFixture.h"

#include "ReferenceFixture.h"

#include "document/TDatei.h"
#include "document/undo/TDocUndos.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "text/TFakeLineLayout.h"

#include <algorithm>

QByteArray AppMark(int32_t number)
{
    const QByteArray n = QByteArray::number(number);
    return "{ A1|I" + n + "|Z1\\{F\\" + n + "\\F}\\ }";
}

QByteArray MarkedText(int32_t words, const std::vector<int32_t>& markedWords)
{
    QByteArray text;
    int32_t marks = 0;
    for (int32_t k = 0; k < words; ++k) {
        if (k > 0)
            text += ' ';
        text += 'w' + QByteArray::number(k);
        // Marks are numbered in text order. A word listed twice gets one mark here but two numbers
        // from MarkWords, so the list must be free of duplicates.
        if (std::find(markedWords.begin(), markedWords.end(), k) != markedWords.end())
            text += AppMark(++marks);
    }
    return text + "\r\n";
}

std::vector<int32_t> MarkWords(const std::vector<int32_t>& markedWords)
{
    std::vector<int32_t> words;
    // For words 2 and 5 this gives 2 + 0 + 1 = 3 and 5 + 2 + 1 = 8.
    for (size_t m = 0; m < markedWords.size(); ++m)
        words.push_back(markedWords[m] + 2 * int32_t(m) + 1);
    return words;
}

QByteArray FootnoteEntries(const std::vector<int32_t>& W1s)
{
    QByteArray entries;
    for (size_t k = 0; k < W1s.size(); ++k)
        entries += "{W\xC2\x81" + QByteArray::number(W1s[k]) + "\\#\\W} note " + QByteArray::number(k) + "\r\n";
    return entries;
}

// The window environment goes in before the document, so it outlives it.
TFootnoteDoc::TFootnoteDoc(const QByteArray& text, const QByteArray& apparatus, const QByteArray& notes)
{
    InstallFakeLineLayout(40);
    TPartEnvironment::Install(std::make_unique<TUndoEnvironment>());
    auto shell = std::make_unique<TStatusShell>();
    // Taken before the move, which gives the shell away; the pointer holds as long as that shell
    // stays installed.
    FShell = shell.get();
    SetDateiShell(std::move(shell));
    // The container takes the notes before the apparatus, the reverse of this constructor's order.
    FD = TDatei::Open(FTest.Write("footnotes.qrx", ReferenceContainer(text, notes, apparatus)), nullptr, true);
    FD->Undos->Clear();
    App().FootnoteStyle = 1;
}

TTxtFile& TFootnoteDoc::Text()
{
    return *FD->Format->TxtFile;
}

TAppFile& TFootnoteDoc::App()
{
    return *FD->Format->AppFile(1);
}

QByteArray EntryWords(TDCFile& part)
{
    QByteArray all;
    TAppEintrag e;
    for (int32_t p = part.Search(0, "{W"); p >= 0; p = part.Search(p + 2, "{W")) {
        // An entry that cannot be read is left out, and the search still moves on past its tag.
        if (!part.ReadEintrag(p, e, nullptr))
            continue;
        all += (all.isEmpty() ? "" : " ") + QByteArray::number(e.W1);
        if (e.W2 != e.W1)
            all += '-' + QByteArray::number(e.W2);
    }
    return all;
}
