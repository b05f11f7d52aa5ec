/*
 * Ties a field to one footnote of the target's main text by the note's numeric id, and takes the
 * note's plain text as the field's content. FindMark does the search for both uses: GetUpdate asks
 * it for the text in a document that is already open, FindTarget only for the position after
 * opening the document. Doc and Ref travel through SetParam and GetParam, or come from a TEI
 * element through FromTEI.
 */
#include "editor/links/TCrossDocFootnoteReference.h"

#include "core/files/TXMLFile.h"
#include "core/files/XmlText.h"
#include "core/sections/TFootnote.h"
#include "core/tables/UniqueIds.h"
#include "core/text/UrlText.h"
#include "document/TDatei.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDChildBas.h"
#include "editor/intext/ObjectMenuCommands.h"
#include "editor/intext/TTOTReferences.h"
#include "editor/links/LinkFieldKinds.h"
#include "convert/tei/TTEIServices.h"

namespace {

constexpr int32_t PlainForReference = 4096;
constexpr uint8_t CrossDocFootnoteReferenceRefLevel = 4;

}  // namespace

const TFieldKind& TCrossDocFootnoteReference::Kind() const
{
    return LinkFieldKinds::Kind(2);
}

void TCrossDocFootnoteReference::Assign(const TTextObject& AT)
{
    TCrossDocReference::Assign(AT);
    if (const auto* s = dynamic_cast<const TCrossDocFootnoteReference*>(&AT))
        Ref = s->Ref;
}

// Older fields wrote the id in decimal.
void TCrossDocFootnoteReference::SetParam(const QByteArray& P)
{
    if (P.startsWith('D')) {
        Doc = P.mid(1).toInt();
    } else if (P.startsWith('R')) {
        const QByteArray v = P.mid(1);
        // A leading digit marks the decimal form, so "R12" gives 12; other values are read as
        // letters, the form GetParam writes.
        Ref = !v.isEmpty() && v[0] >= '0' && v[0] <= '9' ? v.toLongLong() : PLettersToId(v);
    }
}

QByteArray TCrossDocFootnoteReference::GetParam() const
{
    return TCrossDocReference::GetParam() + "|D" + QByteArray::number(Doc) + "|R" + IdToLetters(Ref);
}

int32_t TCrossDocFootnoteReference::FindMark(TTxtFile& Text, QByteArray* Content) const
{
    for (int32_t at = Text.Search(0, "{ "); at >= 0; at = Text.Search(at + 2, "{ ")) {
        TFootnote note;
        // Marks with IsRef set are passed over even when their id matches, so the search goes on
        // to the note itself.
        if (!Text.ReadFootnote(at + 1, note) || note.IsRef != 0 || note.Ref != Ref)
            continue;
        if (Content != nullptr) {
            const int32_t b = Text.Search(at, "\\");
            const int32_t e = Text.Search(at, "\\ }");
            if (b >= 0 && e > b + 1)
                *Content = Text.GetPlainString(b + 1, e - 1, PlainForReference);
        }
        return at;
    }
    return -1;
}

void TCrossDocFootnoteReference::GetUpdate(bool, QByteArray& S)
{
    // S stays empty when the target is not open or has no such note; GetCopyHandle then uses the
    // placeholder.
    S.clear();
    if (TTxtFile* text = MainTextOf(TargetDatei()))
        FindMark(*text, &S);
}

bool TCrossDocFootnoteReference::FindTarget()
{
    TDatei* D = OpenTarget();
    TTxtFile* text = MainTextOf(D);
    const int32_t at = text ? FindMark(*text, nullptr) : -1;
    if (at < 0)
        return false;
    // The main text window is opened before Wnd is read. The result is true once the mark is
    // found, even if there is no window to move the caret in.
    D->M_TxtWnd();
    if (text->Wnd != nullptr)
        text->Wnd->GotoPos(at, -1);
    return true;
}

int32_t TCrossDocFootnoteReference::Perform(int32_t Msg)
{
    if (Msg != ObjectMenuCommands::FindCrossReference)
        return TCrossDocReference::Perform(Msg);
    // The result is dropped: the message counts as handled whether or not the note was found.
    FindTarget();
    return 1;
}

bool TCrossDocFootnoteReference::Popup(TDChild&, QPoint MousePos)
{
    std::vector<int32_t> items{ObjectMenuCommands::FindCrossReference};
    AppendEditTail(items);
    return ShowActionMenu(MousePos, items);
}

bool TCrossDocFootnoteReference::ToXML(TXMLFile& Export)
{
    const QString target = UrlEncode(TEIFileRef()) + QStringLiteral("#fr") + QString::number(Ref);
    Export.ATag("ref target=\"" + TTEIServices::Current().WideToSgml(target) + "\" rend=\"footnote\"",
                XmlTag::Opening, CrossDocFootnoteReferenceRefLevel);
    return true;
}

bool TCrossDocFootnoteReference::FromTEI(const QByteArray& Element)
{
    const QString element = QString::fromUtf8(Element);
    if (GetXmlAttr(element, QStringLiteral("rend")) != QLatin1String("footnote"))
        return false;
    QString t = GetXmlAttr(element, QStringLiteral("target")).simplified();
    t = t.left(t.indexOf(u' ') < 0 ? t.size() : t.indexOf(u' '));
    // Only the first address is used. "b.xml#fn12" gives the file part "b.xml" and the id 12.
    const qsizetype h = t.indexOf(QLatin1String("#fn"));
    if (h < 0)
        return false;
    const int64_t number = t.mid(h + 3).toLongLong();
    // toLongLong gives 0 for text that is not a number, so "#fnx" is refused here along with
    // "#fn0", before any field has changed.
    if (number <= 0)
        return false;
    A = -1;
    SetDocFromTEI(t.left(h));
    Ref = number;
    return true;
}
