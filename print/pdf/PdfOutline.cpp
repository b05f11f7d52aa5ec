// The outline is added after painting because the painter's PDF writer
// cannot write one; qpdf rewrites the file with it.
#include "print/pdf/PdfOutline.h"

#include "platform/Errors.h"
#include "print/pdf/PdfGlyphArrays.h"

// qpdf's new smart-pointer interface, without the transition warning.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>

namespace {

using TObject = QPDFObjectHandle;

// An outline entry with the entries nested under it.
struct TOutlineNode {
    const TPdfBookmark* Mark = nullptr;  // null for the outline's root
    std::vector<std::unique_ptr<TOutlineNode>> Kids;
    // An indirect object, set before any other entry refers to it: CompletePdf makes the root's,
    // LinkKids makes those of the kids.
    TObject Object;
};

// Turns the flat list into a tree by Level alone: levels 1, 2, 2, 1 give two top entries, the
// first with two kids. A jump from 1 to 3 nests just one step deeper. The nodes point into
// Bookmarks, which must outlive the tree.
std::unique_ptr<TOutlineNode> Nest(const std::vector<TPdfBookmark>& Bookmarks)
{
    auto root = std::make_unique<TOutlineNode>();
    std::vector<TOutlineNode*> open{root.get()};  // the chain of entries a new one may nest under
    for (const TPdfBookmark& mark : Bookmarks) {
        // The root has no Mark, so the size test must come first; it also keeps the root as the
        // last parent to fall back on.
        while (open.size() > 1 && open.back()->Mark->Level >= mark.Level)
            open.pop_back();
        auto node = std::make_unique<TOutlineNode>();
        node->Mark = &mark;
        open.back()->Kids.push_back(std::move(node));
        open.push_back(open.back()->Kids.back().get());
    }
    return root;
}

// Every entry is open, so the count is that of all entries below.
int32_t Descendants(const TOutlineNode& Node)
{
    int32_t n = 0;
    for (const auto& kid : Node.Kids)
        n += 1 + Descendants(*kid);
    return n;
}

TObject Number(double Value)
{
    return TObject::newReal(Value, 4);
}

// The lowest byte is red: 0x0000FF becomes [1 0 0].
TObject ColorOf(uint32_t Color)
{
    TObject rgb = TObject::newArray();
    for (int shift : {0, 8, 16})
        rgb.appendItem(Number(((Color >> shift) & 0xFF) / 255.0));
    return rgb;
}

// Indexes Pages and Tops unchecked; CompletePdf has tested each Page before. TopPt counts down
// from the page's top edge while PDF counts up, so with a top of 842 a TopPt of 100 gives 742. The
// nulls leave the viewer's horizontal position and zoom as they are.
TObject Destination(const TPdfBookmark& Mark, const std::vector<TObject>& Pages, const std::vector<double>& Tops)
{
    TObject dest = TObject::newArray();
    dest.appendItem(Pages[size_t(Mark.Page)]);
    dest.appendItem(TObject::newName("/XYZ"));
    dest.appendItem(TObject::newNull());
    dest.appendItem(Number(Tops[size_t(Mark.Page)] - Mark.TopPt));
    dest.appendItem(TObject::newNull());
    return dest;
}

void FillEntry(TOutlineNode& Node, TObject& Parent, const std::vector<TObject>& Pages, const std::vector<double>& Tops)
{
    const TPdfBookmark& mark = *Node.Mark;
    TObject& entry = Node.Object;
    entry.replaceKey("/Title", TObject::newUnicodeString(mark.Title.toStdString()));
    entry.replaceKey("/Parent", Parent);
    entry.replaceKey("/Dest", Destination(mark, Pages, Tops));
    // Black is the default of an outline entry, so 0 needs no key.
    if (mark.Color != 0)
        entry.replaceKey("/C", ColorOf(mark.Color));
    const int flags = (mark.Italic ? 1 : 0) | (mark.Bold ? 2 : 0);
    if (flags != 0)
        entry.replaceKey("/F", TObject::newInteger(flags));
}

// Node.Object must exist already. A leaf returns at once and so gets no /First, /Last or /Count.
void LinkKids(QPDF& Pdf, TOutlineNode& Node, const std::vector<TObject>& Pages, const std::vector<double>& Tops)
{
    if (Node.Kids.empty())
        return;
    // All siblings get their objects first, since /Next refers to one that is filled only in a
    // later round.
    for (auto& kid : Node.Kids)
        kid->Object = Pdf.makeIndirectObject(TObject::newDictionary());
    for (size_t i = 0; i < Node.Kids.size(); ++i) {
        TOutlineNode& kid = *Node.Kids[i];
        FillEntry(kid, Node.Object, Pages, Tops);
        if (i > 0)
            kid.Object.replaceKey("/Prev", Node.Kids[i - 1]->Object);
        if (i + 1 < Node.Kids.size())
            kid.Object.replaceKey("/Next", Node.Kids[i + 1]->Object);
        LinkKids(Pdf, kid, Pages, Tops);
    }
    Node.Object.replaceKey("/First", Node.Kids.front()->Object);
    Node.Object.replaceKey("/Last", Node.Kids.back()->Object);
    // A positive count tells the viewer that the entry is shown open.
    Node.Object.replaceKey("/Count", TObject::newInteger(Descendants(Node)));
}

// The painter's page box is [0 0 w h] in whole points with its drawing's
// top edge at h: the exact box keeps that edge. Gives the top edge.
double SetExactBox(TObject Page, QSizeF PagePt)
{
    TObject box = Page.getKey("/MediaBox");
    // Without a box of four entries the page is taken to begin at 0 0.
    const double left = box.isArray() && box.getArrayNItems() == 4 ? box.getArrayItem(0).getNumericValue() : 0;
    const double top = box.isArray() && box.getArrayNItems() == 4 ? box.getArrayItem(3).getNumericValue() : PagePt.height();
    TObject exact = TObject::newArray();
    exact.appendItem(Number(left));
    // The height is taken off at the bottom: a box [0 0 595 842] with a page of 595.28 by 841.89
    // becomes [0 0.11 595.28 842].
    exact.appendItem(Number(top - PagePt.height()));
    exact.appendItem(Number(left + PagePt.width()));
    exact.appendItem(Number(top));
    Page.replaceKey("/MediaBox", exact);
    return top;
}

QByteArray Written(QPDF& Pdf)
{
    QPDFWriter writer(Pdf);
    writer.setOutputMemory();
    // Each page brings a handful of small objects; packed into compressed
    // object streams they take a fraction of their room.
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
    std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    // Copies the bytes, as the buffer goes away on return.
    return QByteArray(reinterpret_cast<const char*>(out->getBuffer()), qsizetype(out->getSize()));
}

}  // namespace

QByteArray CompletePdf(const QByteArray& Pdf, QSizeF PagePt, const std::vector<TPdfBookmark>& Bookmarks,
                       const std::vector<TPdfFaceGlyphs>& Faces, const std::vector<TActualTextSpan>& Spans)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // qpdf reads from this memory without copying it, so Pdf must stay unchanged until the
        // result is written.
        pdf.processMemoryFile("painted pages", Pdf.constData(), size_t(Pdf.size()));
        std::vector<TObject> pages;
        std::vector<double> tops;
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            pages.push_back(page.getObjectHandle());
            tops.push_back(SetExactBox(page.getObjectHandle(), PagePt));
        }
        // Tested before the outline is built, because Destination relies on it.
        for (const TPdfBookmark& mark : Bookmarks)
            if (mark.Page < 0 || size_t(mark.Page) >= pages.size())
                throw EQrxError("a bookmark names a page the file does not have");
        if (!Bookmarks.empty()) {
            auto root = Nest(Bookmarks);
            root->Object = pdf.makeIndirectObject(TObject::newDictionary());
            root->Object.replaceKey("/Type", TObject::newName("/Outlines"));
            LinkKids(pdf, *root, pages, tops);
            pdf.getRoot().replaceKey("/Outlines", root->Object);
        }
        CompleteToUnicode(pdf, Faces);
        if (!Spans.empty())
            MarkActualTexts(pdf, Faces, Spans);
        // Comes last: it just attaches filters, which run when Written pipes the page contents.
        // Attached earlier, they would be lost on pages whose /Contents MarkActualTexts replaces.
        JoinPlacedGlyphs(pdf);
        return Written(pdf);
    } catch (const EQrxError&) {
        // Passed on as it is, so that its message does not get the prefix below.
        throw;
    } catch (const std::exception& e) {
        throw EQrxError(std::string("cannot complete the PDF file: ") + e.what());
    }
}
