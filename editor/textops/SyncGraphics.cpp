/*
 * Shows the picture of a graphic link near a text position in the viewer that belongs to the part.
 * The window version supplies the caret and the bounds of its paragraph; the part version looks
 * for a link and hands its file name and area to the viewer. Without a viewer the text is not
 * searched at all.
 */
#include "editor/textops/SyncGraphics.h"

#include "document/text/part/TDCFile.h"
#include "editor/fields/TFieldKind.h"
#include "editor/links/LinkFieldKinds.h"
#include "editor/links/TFacsimileServices.h"
#include "editor/links/TGraphicLink.h"
#include "editor/window/TDChild.h"

#include <memory>

namespace {

constexpr int32_t GraphicLinkType = 8;

std::unique_ptr<TGraphicLink> GraphicLinkAt(TDCFile& F, int32_t tag)
{
    std::unique_ptr<TTextField> field = TTextField::Get(F, tag);
    // Ownership passes to the returned pointer only after the cast has succeeded; a field of
    // another kind is freed here and the result is null.
    if (auto* link = dynamic_cast<TGraphicLink*>(field.get())) {
        field.release();
        return std::unique_ptr<TGraphicLink>(link);
    }
    return nullptr;
}

// Looks backwards first, so a link before AA wins even over a closer one behind it: with AA at 50
// and links at 20 and 52, the one at 20 is taken. A tag that yields no graphic link is skipped in
// both directions. The test p > N keeps the backward search from starting before its own lower
// bound.
std::unique_ptr<TGraphicLink> NearestLink(TDCFile& F, int32_t AA, int32_t N, int32_t M)
{
    const QByteArray tag = LinkFieldKinds::Kind(GraphicLinkType).OpeningTag();
    for (int32_t p = F.SearchBackUntil(AA, N, tag.constData()); p >= N && p >= 0;
         p = p > N ? F.SearchBackUntil(p - 1, N, tag.constData()) : -1) {
        if (std::unique_ptr<TGraphicLink> link = GraphicLinkAt(F, p))
            return link;
    }
    for (int32_t p = F.SearchUntil(F.Pos2LeftPos(AA), M, tag.constData()); p >= 0 && p <= M;
         p = F.SearchUntil(p + 2, M, tag.constData())) {
        if (std::unique_ptr<TGraphicLink> link = GraphicLinkAt(F, p))
            return link;
    }
    return nullptr;
}

}  // namespace

namespace SyncGraphics {

bool Sync(TDCFile& F, int32_t AA, int32_t N, int32_t M)
{
    TFacsimileServices& viewer = TFacsimileServices::Current();
    if (AA < 0 || !viewer.HasViewer(&F))
        return false;
    const std::unique_ptr<TGraphicLink> link = NearestLink(F, AA, N, M);
    if (!link)
        return false;
    viewer.AssignGraphics(&F, link->FileName(), link->Area);
    return true;
}

bool Sync(TDChild& W)
{
    if (W.File() == nullptr)
        return false;
    TDCFile& F = W.Part();
    const int32_t caret = W.GetPosCaret();
    return Sync(F, caret, F.AbsatzBeginn(caret), F.ThisAbsatz(caret));
}

}  // namespace SyncGraphics
