/*
 * Stores an address, its type and a description, and opens, edits, copies and exports the link.
 * Address joins Typ and Ref into the full address used for opening, RTF and XML, while copying
 * takes Ref alone. SetParam and GetParam carry the values as sections marked H, L and D.
 * FindTarget can throw, so the double click and the menu command reach it through Follow, which
 * shows the error.
 */
#include "editor/links/THyperLink.h"

#include "core/GeneralProcs.h"
#include "core/files/ClipboardBlocks.h"
#include "core/files/TXMLFile.h"
#include "core/format/FormatFields.h"
#include "core/markup/MarkupEscapes.h"
#include "core/text/UrlText.h"
#include "editor/intext/ObjectMenuCommands.h"
#include "editor/intext/TTOTReferences.h"
#include "editor/links/HyperlinkAddress.h"
#include "editor/links/LinkFieldKinds.h"
#include "editor/links/TLinkDialogs.h"
#include "convert/tei/TTEIServices.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TClipboard.h"
#include "resources/StringTable.h"

namespace {

namespace mc = ObjectMenuCommands;

constexpr int32_t CannotOpen = 70;
constexpr uint8_t HyperLinkRefLevel = 4;

}  // namespace

const TFieldKind& THyperLink::Kind() const
{
    return LinkFieldKinds::Kind(6);
}

void THyperLink::Assign(const TTextObject& AT)
{
    TExternalLink::Assign(AT);
    if (const auto* s = dynamic_cast<const THyperLink*>(&AT)) {
        Typ = s->Typ;
        Ref = s->Ref;
        Description = s->Description;
    }
}

void THyperLink::SetParam(const QByteArray& P)
{
    if (P.startsWith('H'))
        Typ = P.mid(1).toInt();
    else if (P.startsWith('L'))
        Ref = ReadStrField(QByteArrayView(P).sliced(1));
    else if (P.startsWith('D'))
        Description = ReadStrField(QByteArrayView(P).sliced(1));
}

QByteArray THyperLink::GetParam() const
{
    return TExternalLink::GetParam() + "|H" + QByteArray::number(Typ) + "|L" + StrField(Ref) + "|D" +
           StrField(Description);
}

QString THyperLink::Address() const
{
    // With Typ 1 a Ref of "name" becomes "mailto:name". A type other than 0 and 1 has no address,
    // and ToXML then writes no tag.
    switch (Typ) {
    case 0: return Ref;
    case 1: return QStringLiteral("mailto:") + Ref;
    default: return QString();
    }
}

std::unique_ptr<THyperLink> THyperLink::Get(TDCFile* F, const QString& S)
{
    auto link = std::make_unique<THyperLink>(F, -1);
    // The prefix is compared with its case, and its 7 characters are cut off because Address adds
    // them again. A web address keeps the default Typ 0 and is stored whole.
    if (S.startsWith(QLatin1String("mailto:"))) {
        link->Typ = 1;
        link->Ref = S.mid(7);
    } else if (HyperlinkAddress::IsWebAddress(S)) {
        link->Ref = S;
    } else {
        return nullptr;
    }
    return link;
}

// Only addresses of the web and of mail reach the desktop: a link in a
// received document must not start a local program.
bool THyperLink::FindTarget()
{
    // A type above 1 ends quietly with false, whereas a refused address raises an error that
    // Follow shows to the user.
    if (Typ > 1)
        return false;
    const QString address = Address();
    if (!HyperlinkAddress::MayOpen(address))
        throw EQrxError(LoadStr(CannotOpen).toStdString());
    return OpenURL(address, CannotOpen);
}

bool THyperLink::DblClick()
{
    Follow();
    return true;
}

int32_t THyperLink::Perform(int32_t Msg)
{
    if (Msg == mc::EditReference) {
        Edit();
        return 1;
    }
    if (Msg == mc::CopyLink) {
        TClipboard& clipboard = TAppContext::Current().Clipboard();
        if (clipboard.Open()) {
            clipboard.Empty();
            // Ref is copied as it stands, so a mail link gives the bare address without "mailto:".
            // The clipboard is emptied, filled and closed only if it could be opened, but the
            // command counts as handled in either case.
            clipboard.SetData(PlainTextFormat, Ref.toUtf8(), false);
            clipboard.Close();
        }
        return 1;
    }
    return TExternalLink::Perform(Msg);
}

bool THyperLink::Popup(TDChild&, QPoint MousePos)
{
    std::vector<int32_t> items{mc::FindCrossReference, mc::EditReference, mc::CopyLink};
    AppendEditTail(items);
    return ShowActionMenu(MousePos, items);
}

bool THyperLink::Dialog(QString* Content)
{
    return TLinkDialogs::Current().Hyperlink(*this, Content);
}

QByteArray THyperLink::ToRTF1() const
{
    // Two groups are left open here, the field and its result. The visible text goes between this
    // string and the "}}" of ToRTF2, which closes both.
    QByteArray s = "{\\field {\\*\\fldinst HYPERLINK \"" + RtfEncodeText(Address()) + "\" ";
    if (!Description.isEmpty())
        s += "\\\\ o " + RtfEncodeText(Description) + ' ';
    return s + "}{\\fldrslt ";
}

bool THyperLink::ToXML(TXMLFile& Export)
{
    QString address = Address();
    if (address.isEmpty())
        return true;
    // The target stands between double quotes, so an address that contains one is encoded first;
    // otherwise the quote would end the value early. Other addresses skip this step.
    if (address.contains(u'"'))
        address = UrlEncode(address);
    Export.ATag("ref target=\"" + TTEIServices::Current().WideToSgml(address) + '"', XmlTag::Opening,
                HyperLinkRefLevel);
    return true;
}
