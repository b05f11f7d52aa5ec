/*
 * Makes graphic links, and finds the link field whose area holds or lies nearest to a point of a
 * picture. One search record passes through successive part scans and carries the best distance so
 * far; its Inside flag ends the loops as soon as an area holds the point. The result is a part
 * pointer and a text position, so it is good only while that part exists and its text stays as it
 * was. ShowFoundGraphicLink turns such a result into a caret position and a choice of windows.
 */
#include "editor/facsimile/FacsimileLinks.h"

#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDCFile.h"
#include "editor/links/TGraphicLink.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"
#include "platform/TBusyCursor.h"

#include <limits>

namespace facsimile_links_detail {

struct TLinkSearch {
    QString Address;
    TPoint P;
    // Starts at the largest double, so the first link with a smaller distance is taken, however
    // far off it lies.
    double Best = std::numeric_limits<double>::max();
    std::optional<TFoundGraphicLink> Found;
    bool Inside = false;
};

// Every field of the part is read as a graphic link; fields of other
// kinds name no picture and drop out with the file name.
void SearchPart(TLinkSearch& search, TDCFile& part)
{
    // Going on at p + 2 steps over the "{T" just read, so each place is tried once.
    for (int32_t p = part.Search(0, "{T"); p >= 0 && !search.Inside; p = part.Search(p + 2, "{T")) {
        std::unique_ptr<TTextField> field = TTextField::Get(part, p);
        auto* link = dynamic_cast<TGraphicLink*>(field.get());
        if (link == nullptr || !SameLinkedPicture(link->FileName(), search.Address))
            continue;
        search.Inside = PointInPolygons(link->Area, search.P);
        const double d = search.Inside ? 0 : DistanceToPolygons(link->Area, search.P);
        // The strict < keeps the earlier link at a tie: distances 7, 4, 4 end with the second
        // link.
        if (search.Inside || d < search.Best) {
            search.Best = d;
            search.Found = TFoundGraphicLink{&part, p, link->Area};
        }
    }
}

bool IsEntryPart(TDCFile& part)
{
    return dynamic_cast<TAppNotFile*>(&part) != nullptr;
}

}  // namespace facsimile_links_detail

std::unique_ptr<TGraphicLink> MakeGraphicLink(TDCFile* part, const QString& address, const TPolygonArray& area,
                                              const QString& viewParams)
{
    auto link = std::make_unique<TGraphicLink>(part, -1);
    link->SetFileName(address);
    link->Area = CopyPolygons(area);
    link->ViewParams = viewParams;
    return link;
}

bool SameLinkedPicture(const QString& linkFile, const QString& address)
{
    // Only the link's side is rewritten, on a copy: "C:\pics\a.png" matches the address
    // "C:/pics/a.png". Callers pass the address with "/". An empty address matches nothing, not
    // even a link without a file name.
    return !address.isEmpty() && QString(linkFile).replace(u'\\', u'/') == address;
}

std::optional<TFoundGraphicLink> FindGraphicLinkAt(const QString& address, TPoint p, TDCFile* lastTarget)
{
    const TBusyCursor busy;
    facsimile_links_detail::TLinkSearch search{address, p};
    // The part may have been closed since its last use, so it is checked before it is
    // dereferenced. The loop below reaches it again, but its links cannot displace themselves, as
    // an equal distance does not win.
    if (lastTarget != nullptr && Dateien().IsAvailable(lastTarget))
        facsimile_links_detail::SearchPart(search, *lastTarget);
    for (TDatei* D : Dateien().GetAll()) {
        // DCFile order: the main text, header and footer, the apparatus
        // parts, the notes parts.
        for (int32_t i = 0; D->Format && i < D->Format->DCFileCount() && !search.Inside; ++i)
            if (TDCFile* part = D->Format->DCFile(i))
                facsimile_links_detail::SearchPart(search, *part);
        if (search.Inside)
            break;
    }
    return search.Found;
}

void ShowFoundGraphicLink(const TFoundGraphicLink& found, QWidget* viewer)
{
    TDCFile& part = *found.Part;
    const bool entryPart = facsimile_links_detail::IsEntryPart(part);
    // An entry part that has a window already is not opened again.
    if (part.Wnd == nullptr || !entryPart)
        part.OpenWindow();
    auto* window = dynamic_cast<TDChild*>(part.Wnd);
    if (window == nullptr)
        return;
    window->GotoPos(found.Pos, -1);
    if (!entryPart)
        return;
    auto* D = dynamic_cast<TDatei*>(part.Datei());
    if (D == nullptr || !D->Format)
        return;
    int32_t W1 = 0, W2 = 0;
    part.GetSynchronize(found.Pos, -1, W1, W2);
    D->Synchronize(part.Wnd, W1, false, W2);
    // Activation comes last, so that opening and synchronizing windows cannot change which one
    // ends up in front.
    TWindowHost* host = TWindowHost::Current();
    auto* mainWindow = dynamic_cast<QWidget*>(D->Format->TxtFile->Wnd);
    QWidget* front = mainWindow != nullptr ? mainWindow : viewer;
    if (host != nullptr && front != nullptr)
        host->ActivateMDIChild(front);
}
