/*
 * Opens a document from three texts wrapped in a container of one constant shape, and reads
 * positions and contents back out of its parts. Tests usually take line starts from LineStarts,
 * group them into pages for SetPages, trigger an update and compare ReferenceText. Positions
 * belong to the text as it stands, so they have to be fetched again after a change.
 */
#include "ReferenceFixture.h"

#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/format/TDateiFormat.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"

TReferenceDoc::TReferenceDoc(const QByteArray& text, const QByteArray& notes, const QByteArray& apparatus,
                             int32_t lineWidth)
{
    FLayout = &InstallFakeLineLayout(lineWidth);
    FD = TDatei::Open(FTest.Write("refs.qrx", ReferenceContainer(text, notes, apparatus)), nullptr, true);
}

QByteArray ReferenceContainer(const QByteArray& text, const QByteArray& notes, const QByteArray& apparatus)
{
    return TextContainer({
        {"Fonts", "|1|Gentium|"},
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Sigla", "N|I1|TA|l0|S0|H0|P100|M|N|I2|TB|l0|S0|H0|P100|M"},
        {"Text", text},
        {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
        {"Notes1", notes},
        {"Apparatus1", apparatus},
    });
}

TTxtFile& TReferenceDoc::Text()
{
    return *FD->Format->TxtFile;
}

TNotFile& TReferenceDoc::Notes()
{
    return *FD->Format->NotFile(1);
}

TAppFile& TReferenceDoc::App()
{
    return *FD->Format->AppFile(1);
}

TUmbruch& TReferenceDoc::SetPages(const std::vector<std::vector<int32_t>>& pages)
{
    // Replaces an earlier page-break state as a whole, so a reference returned by a previous call
    // is no longer valid.
    FD->Umbruch = std::make_unique<TUmbruch>(FD);
    for (size_t k = 0; k < pages.size(); ++k) {
        TUmbruchPage& page = FD->Umbruch->GetPages(int32_t(k) + 1);
        page.Page = int32_t(k) + 1;
        for (int32_t a : pages[k])
            page.Zeilen.push_back({a, 0, 0});
        // The end is inclusive: with pages {1, 10} and {25}, page 1 ends at 24 and page 2 at
        // PosLast() - 1. A page without lines is not allowed, because front() needs an element.
        page.A = k + 1 < pages.size() ? pages[k + 1].front() - 1 : Text().PosLast() - 1;
        page.CatA = page.A;
    }
    return *FD->Umbruch;
}

std::vector<int32_t> LineStarts(TTxtFile& text)
{
    std::vector<int32_t> starts{1};
    // The bound keeps a line break close to the end of the text from adding a start with no line
    // behind it.
    for (int32_t p = text.Search(0, "\r\n"); p >= 0 && p + 2 < text.PosLast() - 4; p = text.Search(p + 2, "\r\n"))
        starts.push_back(p + 2);
    return starts;
}

std::vector<int32_t> EntryTags(TDCFile& part)
{
    std::vector<int32_t> tags;
    for (int32_t p = part.Search(0, "{W"); p >= 0; p = part.Search(p + 2, "{W"))
        tags.push_back(p);
    return tags;
}

QByteArray ReferenceText(TDCFile& part, int32_t A)
{
    // Both bounds given to GetAnsiString are inclusive, so the + 1 and - 1 leave out the opening
    // and the closing tag.
    const int32_t c1 = AreaScan::OpeningEnd(part, A);
    const int32_t c2 = AreaScan::ClosingOf(part, A);
    return part.GetAnsiString(c1 + 1, c2 - 1);
}

QByteArray AllParts(TDatei& D)
{
    QByteArray all;
    // Indexes without a part are skipped. The separator makes text that moves from one part to
    // another show up as a difference.
    for (int32_t i = 0; i < D.GetDCFileCount(); ++i)
        if (TDCFile* part = D.GetDCFile(i))
            all += part->GetAnsiString(0, part->PosLast() - 1) + "\n----\n";
    return all;
}
