/*
 * Finds and serves the marked areas of the text other than references: sigla, commands, header
 * references, chapters, margins and embedded objects. Each kind has a static class object that
 * decides whether a text range means such an area and creates the object for it. The object then
 * answers hints, double clicks and its menu. A command chosen there comes back through Perform,
 * where 1 means taken and 0 leaves it to the window. Much of the editing is handed to
 * TTextObjectHost, with the area's position A telling it which tag is meant.
 */
#include "editor/intext/TTOTAreas.h"

#include "core/format/TMargin.h"
#include "core/markup/TTextFlags.h"
#include "core/witnesses/TSiglum.h"
#include "core/witnesses/WitnessLists.h"
#include "document/objects/TQRXObject.h"
#include "document/objects/TQRXObjects.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/part/TDocumentEvents.h"
#include "core/TDateiFormatBasic.h"
#include "document/text/references/TPartRefresh.h"
#include "editor/intext/ObjectMenuCommands.h"
#include "editor/intext/TObjPopupMenu.h"
#include "editor/intext/TTOTReferences.h"
#include "editor/intext/TTOTag.h"
#include "editor/intext/TTextObjectHost.h"
#include "editor/window/TDChild.h"
#include "platform/Errors.h"

namespace mc = ObjectMenuCommands;

namespace {

bool InMainTextWindow(TDCFile& F)
{
    return F.Wnd && F.Wnd->WindowClass() == TWindowClass::TxtWnd;
}

class TSiglumClass : public TTagClassOf<TTOTSiglum, TArrowTagClass> {
public:
    TSiglumClass() : TTagClassOf("{V") {}
    // The character after "{V" must begin an id: "{V12" is accepted, "{V\" is not.
    bool Accepts(TDCFile& AF, int32_t A) const override { return AF.GetChar(A + 2) != '\\'; }
    bool CanHover() const override { return true; }
};

class TObjectClass : public TTagClassOf<TTOTObject, TArrowTagClass> {
public:
    TObjectClass() : TTagClassOf("{L") {}
    bool CanHover() const override { return true; }
};

// The chapter and margin kinds find their area through GetPos.
template <class TObject>
class TPosClass : public TTextObjectClass {
public:
    std::unique_ptr<TTextObject> Get(TDCFile& AF, int32_t A1, int32_t A2) const override
    {
        const int32_t p = TObject::GetPos(AF, A1, A2);
        return p >= MinPos ? Create(&AF, p) : nullptr;
    }
    bool Test(TDCFile& AF, int32_t A1, int32_t A2) const override { return TObject::GetPos(AF, A1, A2) > 0; }
    std::unique_ptr<TTextObject> Create(TDCFile* AF, int32_t AA) const override
    {
        return std::make_unique<TObject>(AF, AA);
    }
    // The lowest position Get accepts. 0 lets a tag at the very start count and still refuses the
    // -1 of GetPos; the chapters raise it to 1.
    int32_t MinPos = 0;
};

// The command kind looks back from the range's end when it lies inside a command.
class TCommandClass : public TTagClassOf<TTOTCommand, TArrowTagClass> {
public:
    TCommandClass() : TTagClassOf("{Q") {}
    std::unique_ptr<TTextObject> Get(TDCFile& AF, int32_t A1, int32_t A2) const override
    {
        // A range ending inside a command means the command around it, so its tag is sought
        // backwards from A2. Otherwise the first command tag within the range counts.
        const int32_t b = InnermostKind(AF, A2) == TTextFlags::KindCommand ? LastTagAtOrBefore(AF, "{Q", A2)
                                                                           : FirstTagIn(AF, "{Q", A1, A2 - 1);
        // A closing tag before the range's end means the range reaches beyond the command. With
        // tags at 10 and 20, the range 12 to 15 yields the command at 10, but 5 to 30 yields
        // nothing.
        if (b < 0 || FirstTagIn(AF, "\\Q}", b + 1, A2 - 1) >= 0)
            return nullptr;
        return Create(&AF, b);
    }
};

}  // namespace

// ---- sigla ----

const TTextObjectClass& TTOTSiglum::StaticClass()
{
    static const TSiglumClass cls;
    return cls;
}

QString TTOTSiglum::Hint()
{
    int32_t b = 0;
    // The index counts from 1, hence the - 1 below; 0 or less means no siglum. An index beyond the
    // list, or no list at all, gives an empty hint.
    const int32_t index = F->GetSiglumIndex(A, b);
    const std::vector<TSiglum>* sigla = PartRefresh::Events(*F).SiglaList();
    if (index <= 0 || sigla == nullptr || index > int32_t(sigla->size()))
        return QString();
    const TSiglum& s = (*sigla)[size_t(index - 1)];
    const QString list = BlockMsArrayToText(MsArrayToBlockMs(s.Mss));
    if (s.Comments.isEmpty())
        return list;
    // The comment "first hand" with the witnesses "B C" gives "first hand" and, on the next line,
    // "(B C)".
    return s.Comments + QStringLiteral("\r\n(") + list + QLatin1Char(')');
}

bool TTOTSiglum::DblClick()
{
    // Without a window nothing can show the groups, so the click is reported as not handled.
    if (F->Wnd == nullptr)
        return false;
    TTextObjectHost::Current().PassCommand(*F, mc::ShowVariantGroups);
    return true;
}

bool TTOTSiglum::Popup(TDChild&, QPoint MousePos)
{
    std::vector<int32_t> items{mc::ShowSiglaGroups};
    AppendEditTail(items);
    return ShowActionMenu(MousePos, items);
}

// ---- commands ----

const TTextObjectClass& TTOTCommand::StaticClass()
{
    static const TCommandClass cls;
    return cls;
}

int32_t TTOTCommand::Perform(int32_t Msg)
{
    if (Msg != mc::DeleteCommand)
        return 0;
    // 1 is returned whatever the user answers, so a declined deletion is not offered to the window
    // again.
    ConfirmDelete(Msg, QStringLiteral("Do you really want to delete this command?"), QStringLiteral("Delete Command"));
    return 1;
}

bool TTOTCommand::Popup(TDChild&, QPoint MousePos)
{
    std::vector<int32_t> items{mc::DeleteCommand};
    AppendEditTail(items);
    return ShowActionMenu(MousePos, items);
}

// ---- header references ----

const TTextObjectClass& TTOTHeaderReference::StaticClass()
{
    static const TTagClassOf<TTOTHeaderReference, TArrowTagClass> cls("{N");
    return cls;
}

bool TTOTHeaderReference::DblClick()
{
    if (F->Wnd == nullptr)
        return false;
    // The command needs the start of the reference alone; -1 fills the place of the end position.
    TTextObjectHost::Current().WindowCommand(*F, mc::FormatHeaderRef, A, -1);
    return true;
}

int32_t TTOTHeaderReference::Perform(int32_t Msg)
{
    if (Msg != mc::FormatHeaderRef)
        return 0;
    // The menu item does what a double click does. Its result is dropped, so the command counts as
    // taken even without a window.
    DblClick();
    return 1;
}

bool TTOTHeaderReference::Popup(TDChild&, QPoint MousePos)
{
    std::vector<int32_t> items{mc::FormatHeaderRef};
    AppendEditTail(items);
    return ShowActionMenu(MousePos, items);
}

// ---- chapters ----

const TTextObjectClass& TTOTChapter::StaticClass()
{
    // The lambda sets MinPos before the object becomes const.
    static const TPosClass<TTOTChapter> cls = [] {
        TPosClass<TTOTChapter> c;
        c.MinPos = 1;
        return c;
    }();
    return cls;
}

int32_t TTOTChapter::GetPos(TDCFile& AF, int32_t A1, int32_t A2)
{
    // Chapters exist in the main text alone, so the tag search is spared for other parts.
    if (dynamic_cast<TTxtFile*>(&AF) == nullptr)
        return -1;
    const int32_t c = InnermostKind(AF, A2) == TTextFlags::KindChapter ? LastTagAtOrBefore(AF, "{C", A2)
                                                                       : FirstTagIn(AF, "{C", A1, A2 - 1);
    // A second chapter tag in the range makes it unclear which one is meant. With tags at 10 and
    // 40, the range 5 to 50 gives -1, while 5 to 15 gives 10.
    if (c < 0 || FirstTagIn(AF, "{C", c + 1, A2 - 1) >= 0)
        return -1;
    return c;
}

bool TTOTChapter::DblClick()
{
    if (!InMainTextWindow(*F))
        return false;
    // The end passed is the brace of the closing tag: with "\C}" at 30 it is 32.
    TTextObjectHost::Current().WindowCommand(*F, mc::FormatChapter, A, F->Search(A, "\\C}") + 2);
    return true;
}

int32_t TTOTChapter::Perform(int32_t Msg)
{
    switch (Msg) {
    case mc::FormatChapter: DblClick(); return 1;
    case mc::DeleteChapter:
        ConfirmDelete(Msg, QStringLiteral("Do you really want to delete this chapter identifier?"),
                      QStringLiteral("Delete Chapter Identifier"));
        return 1;
    // NormalText from the menu ends here too; the 0 sends it on to the window.
    default: return 0;
    }
}

bool TTOTChapter::Popup(TDChild&, QPoint MousePos)
{
    std::vector<int32_t> items{mc::FormatChapter, mc::DeleteChapter, mc::NormalText};
    AppendEditTail(items);
    return ShowActionMenu(MousePos, items);
}

// ---- margins ----

TTOTMargin::TTOTMargin(TDCFile* AF, int32_t AA) : TTextObject(AF, AA)
{
    // -1 marks an object without a file or position; Popup reads it, like 0, as no template.
    FMrg.ID = -1;
    if (F != nullptr && A >= 0) {
        TMargin mrg;
        // Reading starts behind the opening brace. The margin data is copied in last, so FMrg.M
        // holds what stands in the text, whatever the call left there.
        F->ReadMarginData(A + 1, mrg, &FMrg);
        FMrg.M = mrg;
    }
}

const TTextObjectClass& TTOTMargin::StaticClass()
{
    static const TPosClass<TTOTMargin> cls;
    return cls;
}

int32_t TTOTMargin::GetPos(TDCFile& AF, int32_t A1, int32_t A2)
{
    // The kind is taken one character after A1, so a range that starts on the opening brace is
    // judged by what follows the brace.
    const uint8_t kind = InnermostKind(AF, A1 + 1);
    if (kind != TTextFlags::KindInnerMargin && kind != TTextFlags::KindOuterMargin)
        return -1;
    const char* tag = kind == TTextFlags::KindInnerMargin ? "{I" : "{O";
    const int32_t m = FirstTagIn(AF, tag, A1, A2 - 1);
    // A tag inside the range wins. Failing that, the search goes back from A2 with a limit 1000
    // characters before A1, so a margin that began further back is not found.
    return m >= 0 ? m : LastTagAtOrBefore(AF, tag, A2, A1 - 1000);
}

void TTOTMargin::Assign(const TTextObject& AT)
{
    TTextObject::Assign(AT);
    // An object of another kind passes on its base part alone, and FMrg keeps its value.
    if (const auto* m = dynamic_cast<const TTOTMargin*>(&AT))
        FMrg = m->FMrg;
}

int32_t TTOTMargin::Perform(int32_t Msg)
{
    if (Msg == mc::DeleteMargin) {
        ConfirmDelete(Msg, QStringLiteral("Do you really want to delete this margin text entry?"),
                      QStringLiteral("Delete Margin Text"));
        return 1;
    }
    // Everything from MarginTemplate upwards is read as a template choice, with no upper bound, so
    // other commands must keep ids below it or be tested before this line. 43015 means template 7,
    // and 43008 means id 0, the "No Template" item.
    if (Msg < mc::MarginTemplate)
        return 0;
    const int32_t id = Msg - mc::MarginTemplate;
    F->ChangeMargin(A, nullptr, id);
    if (F->Datei())
        F->Datei()->SetUndo(mc::UndoChangeMarginTemplate, false);
    TTextObjectHost::Current().RecordCommand(mc::MarginTemplateRecorded, id);
    return 1;
}

bool TTOTMargin::Popup(TDChild&, QPoint MousePos)
{
    // The pending list is shared with the other menus and may still hold their items.
    TObjPopupMenu::ClearActions();
    TDateiFormatBasic* format = F->DateiFormat();
    if (format != nullptr && format->nMargVorl() > 0) {
        TObjPopupMenu::AddAction(QStringLiteral("- No Template -"), mc::MarginTemplate, FMrg.ID <= 0);
        // The item carries the template's id, not its place in the list, so the order of the
        // templates does not matter to Perform. Long names are cut to 32 characters.
        for (const TMargVorl& v : format->MargVorl)
            TObjPopupMenu::AddAction(v.Name.left(32), mc::MarginTemplate + v.ID, v.ID == FMrg.ID);
    }
    std::vector<int32_t> items{mc::Separator, mc::SwapMargin, mc::DeleteMargin, mc::NormalText};
    AppendEditTail(items);
    TObjPopupMenu::AddActions(items);
    // The empty list asks for the pending items, which carry the captions and check marks that
    // plain ids cannot.
    return ShowActionMenu(MousePos, {});
}

// ---- embedded objects ----

TTOTObject::TTOTObject(TDCFile* AF, int32_t AA) : TTextObject(AF, AA)
{
    // Obj stays null here, which is why the methods below test it before use.
    if (F == nullptr || A < 0)
        return;
    const QByteArray digits = F->GetAnsiString(A + 2, A + 15);
    int32_t n = 0;
    int32_t id = 0;
    // Reads the leading digits behind "{L" and stops at the first other character: "42\" gives 4,
    // then 4 * 10 + 2 = 42.
    while (n < digits.size() && digits.at(n) >= '0' && digits.at(n) <= '9')
        id = id * 10 + (digits.at(n++) - '0');
    auto* objects = F->Datei() ? dynamic_cast<TQRXObjects*>(F->Datei()->Objects()) : nullptr;
    // A missing number leaves id at 0, so it is refused in the same way as a document without an
    // object list.
    if (id <= 0 || objects == nullptr)
        throw ESilentAbort();
    // Points to the object the document's list returned; Assign copies the pointer, so several
    // text objects may share it.
    Obj = &objects->ObjectFromID(id);
}

const TTextObjectClass& TTOTObject::StaticClass()
{
    static const TObjectClass cls;
    return cls;
}

void TTOTObject::Assign(const TTextObject& AT)
{
    TTextObject::Assign(AT);
    if (const auto* o = dynamic_cast<const TTOTObject*>(&AT))
        Obj = o->Obj;
}

QString TTOTObject::Hint()
{
    return Obj ? Obj->Hint() : QString();
}

bool TTOTObject::DblClick()
{
    if (Obj)
        Obj->DoubleClick();
    return true;
}

int32_t TTOTObject::Perform(int32_t Msg)
{
    if (Msg == mc::ObjectScale) {
        TTextObjectHost::Current().WindowCommand(*F, Msg, A + 1, -1);
        return 1;
    }
    if (Msg == mc::ObjectCopy) {
        if (Obj)
            Obj->Copy();
        return 1;
    }
    // Turns the ten ids into the numbers 0 to 9, the same index under which Popup listed the name.
    if (Msg >= mc::ObjectDo1 && Msg <= mc::ObjectDo0) {
        if (Obj)
            Obj->ExecuteMenu(Msg - mc::ObjectDo1);
        return 1;
    }
    return 0;
}

bool TTOTObject::Popup(TDChild&, QPoint MousePos)
{
    // The object names its own entries first; the ten actions take them.
    const QStringList names = Obj ? Obj->InitMenu() : QStringList();
    TObjPopupMenu::ClearActions();
    // The index stays tied to the name's place even when names are skipped: with "Open", an empty
    // name and "Rotate", the items get 41140 and 41142, and ExecuteMenu receives 0 or 2. Names
    // after the tenth are not shown.
    for (int32_t i = 0; i < 10 && i < names.size(); ++i)
        if (!names.at(i).isEmpty())  // an empty name leaves its action disabled, so hidden
            TObjPopupMenu::AddAction(names.at(i), mc::ObjectDo1 + i, false);
    std::vector<int32_t> items{mc::Separator, mc::ObjectCopy, mc::ObjectScale};
    AppendEditTail(items);
    TObjPopupMenu::AddActions(items);
    return ShowActionMenu(MousePos, {});
}
