/*
 * Keeps a generated table of contents in a field whose own setting is the deepest heading level to
 * list. The dialog changes that setting and WriteParam then stores it, but the entries are rebuilt
 * only by Update. Update needs the page breaks and the assembled main text, has BuildTocEntries
 * produce the lines and puts them in place of the old content. If something it needs is missing,
 * it returns and leaves the old entries standing.
 */
#include "editor/links/TTableOfContents.h"

#include "core/files/TXMLFile.h"
#include "core/files/XmlText.h"
#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "editor/fields/TFieldKind.h"
#include "editor/intext/ObjectMenuCommands.h"
#include "editor/intext/TTOTReferences.h"
#include "editor/intext/TTextObjectHost.h"
#include "editor/links/LinkFieldKinds.h"
#include "editor/links/TLinkDialogs.h"
#include "editor/links/TLinkLayoutServices.h"
#include "editor/links/TocEntries.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

namespace {

constexpr uint32_t NeedPages = 8;
constexpr int32_t UndoReferenceFormat = 1138;
constexpr int32_t UndoChangeToText = 1142;
constexpr int32_t UndoUpdateIndex = 1161;
constexpr int32_t UndoFormatIndex = 1162;
constexpr int32_t AskCaption = 392;
constexpr int32_t AskText = 393;
constexpr int32_t DefaultLevels = 3;
constexpr uint8_t DivLevel = 2;

}  // namespace

const TFieldKind& TTableOfContents::Kind() const
{
    return LinkFieldKinds::Kind(9);
}

void TTableOfContents::Assign(const TTextObject& AT)
{
    TTextField::Assign(AT);
    if (const auto* s = dynamic_cast<const TTableOfContents*>(&AT))
        FLevels = s->FLevels;
}

void TTableOfContents::SetParam(const QByteArray& P)
{
    // Text that is no number gives 0, which still lists headings of level 0 because the limit is
    // inclusive.
    if (P.startsWith('L'))
        FLevels = P.mid(1).toInt();
}

QByteArray TTableOfContents::GetParam() const
{
    return TTextField::GetParam() + "|L" + QByteArray::number(FLevels);
}

void TTableOfContents::SetNeedUmbruch()
{
    auto* D = dynamic_cast<TDatei*>(GetDatei());
    // A document without a pagination object is passed over, so this call does not create one.
    if (D != nullptr && D->Umbruch)
        D->Umbruch->SetNeed(NeedPages);
}

bool TTableOfContents::Dialog(QString*)
{
    return TLinkDialogs::Current().TableOfContents(*this);
}

bool TTableOfContents::DblClick()
{
    // Cancelling stores nothing and makes no undo step, yet the double click counts as handled. On
    // OK only the parameters are written; the entries keep their old depth until the next Update.
    if (Dialog(nullptr)) {
        WriteParam();
        if (GetDatei())
            GetDatei()->SetUndo(UndoReferenceFormat, false);
    }
    return true;
}

int32_t TTableOfContents::Perform(int32_t Msg)
{
    // D is read once before the switch, so the undo step after MakeNormalText does not have to ask
    // the converted field for its document. It may be null, hence the test before each SetUndo.
    TDateiBasic* D = GetDatei();
    switch (Msg) {
    case ObjectMenuCommands::FormatIndex:
        if (Dialog(nullptr)) {
            WriteParam();
            if (D)
                D->SetUndo(UndoFormatIndex, false);
        }
        return 1;
    case ObjectMenuCommands::UpdateIndex:
        Update(nullptr, false);
        if (D)
            D->SetUndo(UndoUpdateIndex, false);
        return 1;
    case ObjectMenuCommands::MakeEditable:
        // Nothing is converted unless the user answers Yes; the command counts as handled with
        // either answer.
        if (TAppContext::Current().UI().MessageBox(LoadStr(AskText), LoadStr(AskCaption),
                                                   MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes) {
            MakeNormalText();
            if (D)
                D->SetUndo(UndoChangeToText, false);
        }
        return 1;
    default: return TTextField::Perform(Msg);
    }
}

bool TTableOfContents::Popup(TDChild&, QPoint MousePos)
{
    std::vector<int32_t> items{ObjectMenuCommands::FormatIndex, ObjectMenuCommands::UpdateIndex,
                               ObjectMenuCommands::MakeEditable};
    AppendEditTail(items);
    return ShowActionMenu(MousePos, items);
}

// The whole content is the system's: everything between the parameters and
// the closing tag is replaced.
void TTableOfContents::Update(::TLocation*, bool)
{
    auto* D = dynamic_cast<TDatei*>(GetDatei());
    // Update needs a part, a position in it, and a document with both pagination and formats,
    // since all of them are used below without further tests.
    if (F == nullptr || A < 0 || D == nullptr || !D->Umbruch || !D->Format)
        return;
    if (TTextObjectHost::Current().BackgroundActivity())
        return;
    // The backslash at a ends the parameters, and b is the closing tag after it. If either is not
    // found, b is negative and the text stays untouched.
    const int32_t a = F->Search(A, "\\");
    const int32_t b = a < 0 ? -1 : F->Search(a, Kind().ClosingTag().constData());
    if (b < 0)
        return;
    // The need is registered before Get is called, so that Get works towards the page data wanted
    // here. If it fails, the old entries stay rather than being replaced by ones without valid
    // page numbers.
    D->Umbruch->SetNeed(NeedPages);
    if (!D->Umbruch->Get())
        return;
    TTxtFile* laidOut = TLinkLayoutServices::Current().CatTxtFile(*D);
    if (laidOut == nullptr)
        return;
    QByteArray entries = BuildTocEntries(*laidOut, *D->Umbruch, *D->Format, a, FLevels);
    F->ExpAndInsString(a, b, entries, 0, true);
}

bool TTableOfContents::ToXML(TXMLFile& Export)
{
    // FromTEI looks for this same type and reads the depth back from "levels", so the two must be
    // changed together.
    Export.ATag("divGen type=\"toc\" levels=\"" + QByteArray::number(FLevels) + '"', XmlTag::Opening, DivLevel);
    return true;
}

bool TTableOfContents::FromTEI(const QByteArray& Element)
{
    const QString element = QString::fromUtf8(Element);
    if (GetXmlAttr(element, QStringLiteral("type")) != QLatin1String("toc"))
        return false;
    // A missing or unreadable "levels" gives the default of 3; a number is taken as it is, without
    // a range check.
    bool ok = false;
    const int32_t levels = GetXmlAttr(element, QStringLiteral("levels")).toInt(&ok);
    FLevels = ok ? levels : DefaultLevels;
    return true;
}
