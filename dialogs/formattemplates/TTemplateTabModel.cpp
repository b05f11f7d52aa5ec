/*
 * Drives the "Templates" tab on the working copy of a format: it lists parts and templates,
 * describes the chosen one and carries out its buttons. CBTemplateChange turns a list position
 * into ActTyp and ActAbsID, and the Act... accessors use these to look the data up afresh on each
 * call. A typical edit calls RememberOldFormats, lets a dialog change a copy, writes the copy back
 * and ends with ApplyTemplateChange, which hands the old and the new format to TDateiFormat.
 * Adding, deleting or importing templates shifts list positions, so the entry is then chosen
 * again.
 */
#include "dialogs/formattemplates/TTemplateTabModel.h"

#include "core/GeneralProcs.h"
#include "dialogs/documentformat/TFormatDlgModel.h"
#include "dialogs/formatdescription/FormatDescription.h"
#include "dialogs/formattemplates/TTemplateTabDialogs.h"
#include "document/TDatei.h"
#include "document/container/TQRXMainFile.h"
#include "document/format/TDateiFormat.h"
#include "document/format/templates/TemplateStore.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDCFile.h"
#include "editor/popups/MessageBoxes.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <algorithm>

using TemplateStore::FindByID;

namespace {

constexpr int32_t MaxParaTemplates = 1024;
constexpr int32_t MaxFontTemplates = 2048;
constexpr int32_t MaxMargTemplates = 256;
constexpr int32_t MainTextID = -256;
constexpr int32_t HeaderID = -512;
// The id of a notes or apparatus part is the negated sum of its base and its number: notes 2 is
// -1026, apparatus 2 is -2050. Each base is a single bit, which lets BasedOnIndex split the sum
// again.
constexpr int32_t NotesBase = 1024;
constexpr int32_t AppBase = 2048;
constexpr uint32_t MarginParagraphVersion = 100300;  // margin templates' paragraph part needs it
constexpr uint8_t ReadAllItems = 3;

constexpr int32_t CaptionRecursive = 86, TextRecursive = 87;
constexpr int32_t CaptionFormat = 516, CaptionAddTemplate = 525;
constexpr int32_t CaptionDeleteUnused = 218, QuestionDeleteUnused = 219;
constexpr int32_t QuestionDelete = 520, TextNameInUse = 526, TextLimitReached = 527, PromptRename = 528;

// Parts and paragraph templates carry a full paragraph format. Font and margin templates do not,
// so ActAbs gives null for them.
bool IsParagraphEntry(TTemplateEntryType t)
{
    return t == at_Text || t == at_Header || t == at_Notes || t == at_App || t == at_Form;
}

bool IsTemplate(TTemplateEntryType t)
{
    return t == at_Form || t == at_Font || t == at_Marg;
}

void Beep()
{
    TAppContext::Current().UI().Beep();
}

}  // namespace

QString TTemplateTabModel::TFormatView::Text() const
{
    return DescribeFormat(QString(), QString(), HasAbs ? &Abs : nullptr, &Sch, false, WithMargins);
}

TTemplateTabModel::TTemplateTabModel(TFormatDlgModel& dlg, QWidget* owner) : FDlg(dlg), FOwner(owner)
{
    // The old formats stay undefined until RememberOldFormats fills them. Choosing position 0 sets
    // ActTyp and ActAbsID to the main text, so the accessors have a valid entry from the start.
    AltAbs.Undefine();
    AltSch.Undefine();
    AltMrg.Undefine();
    CBTemplateChange(0);
}

TDateiFormat& TTemplateTabModel::Frm() const
{
    return FDlg.Frm();
}

// The lists --------------------------------------------------------------------

int32_t TTemplateTabModel::PartCount() const
{
    // The main text and the header are always there, hence the 2; every position below this count
    // is a part.
    return Frm().nNotApp() + 2;
}

// The CBTemplate position of the first entry of a template list.
int32_t TTemplateTabModel::ListStart(TTemplateEntryType type) const
{
    const TDateiFormat& f = Frm();
    // With one notes part, one apparatus part, three paragraph and two font templates, the
    // paragraph templates start at 4, the fonts at 7 and the margins at 9.
    int32_t start = PartCount();
    if (type == at_Form)
        return start;
    start += f.nParaVorl();
    if (type == at_Font)
        return start;
    return start + f.nFontVorl();
}

// The order of these rows is a contract with ListStart, ItemKinds, IndexToTemplateID and
// CBTemplateChange. A kind added or moved in one of them has to change in all, or a row would
// select another entry than it shows.
QStringList TTemplateTabModel::Items() const
{
    TDateiFormat& f = Frm();
    QStringList items{LoadStr(532), LoadStr(535)};
    const auto withTitle = [](int32_t captionId, int32_t n, const QString& title) {
        QString item = LoadStr(captionId) + u' ' + QString::number(n);
        return title.isEmpty() ? item : item + QStringLiteral(": ") + title;
    };
    for (int32_t n = 1; n <= f.nNot(); ++n)
        items << withTitle(536, n, f.NotFile(n)->Bezeichnung);
    for (int32_t n = 1; n <= f.nApp(); ++n)
        items << withTitle(537, n, f.AppFile(n)->Bezeichnung);
    for (const TParaVorl& v : f.ParaVorl)
        items << v.Name;
    for (const TFontVorl& v : f.FontVorl)
        items << v.Name;
    for (const TMargVorl& v : f.MargVorl)
        items << v.Name;
    return items;
}

// Gives one number for each row of Items: 1 for parts and paragraph templates, 2 for fonts, 3 for
// margins. Both lists must keep the same length.
std::vector<int32_t> TTemplateTabModel::ItemKinds() const
{
    const TDateiFormat& f = Frm();
    std::vector<int32_t> kinds(size_t(PartCount() + f.nParaVorl()), 1);
    kinds.insert(kinds.end(), size_t(f.nFontVorl()), 2);
    kinds.insert(kinds.end(), size_t(f.nMargVorl()), 3);
    return kinds;
}

int32_t TTemplateTabModel::IndexToTemplateID(int32_t basedOnIndex) const
{
    const TDateiFormat& f = Frm();
    // The "based on" list has an extra first row for "none", so its rows lie one above the
    // CBTemplate positions. With two notes parts and one apparatus part, row 3 becomes position 2
    // and id -1025, and row 5 becomes position 4 and id -2049.
    const int32_t i = basedOnIndex - 1;
    if (i < 0)
        return 0;
    if (i == 0)
        return MainTextID;
    if (i == 1)
        return HeaderID;
    if (i < 2 + f.nNot())
        return -(NotesBase + i - 1);
    if (i < PartCount())
        return -(AppBase + i - 1 - f.nNot());
    // From here on the position is turned into a number counting from 1 within each template list
    // in turn. A number beyond the end of one list falls through to the next, and past the last
    // list the answer is 0, no parent.
    const int32_t para = i - ListStart(at_Form) + 1;
    if (para <= f.nParaVorl())
        return f.ParaVorlageNrToID(para);
    const int32_t font = i - ListStart(at_Font) + 1;
    if (font <= f.nFontVorl())
        return f.FontVorlageNrToID(font);
    const int32_t marg = i - ListStart(at_Marg) + 1;
    return marg <= f.nMargVorl() ? f.MargVorlageNrToID(marg) : 0;
}

// The reverse of IndexToTemplateID for the parent of the chosen entry; 0 is the row for "none",
// also used when the parent cannot be found.
int32_t TTemplateTabModel::BasedOnIndex() const
{
    const int32_t* basedOn = ActBasedOn();
    const int32_t id = basedOn != nullptr ? *basedOn : 0;
    TDateiFormat& f = Frm();
    if (id == MainTextID)
        return 1;
    if (id == HeaderID)
        return 2;
    if (id < 0) {
        const TDCFile* part = f.PartOfID(id);
        if (part == nullptr)
            return 0;
        // Clearing both base bits leaves the number of the part. With three notes parts, -1026
        // gives number 2 and row 4, while -2050 gives number 2 and row 2 + 3 + 2 = 7.
        const int32_t n = -id & ~NotesBase & ~AppBase;
        return (-id & NotesBase) ? 2 + n : 2 + f.nNot() + n;
    }
    if (id == 0)
        return 0;
    int32_t nr = -1;
    // A positive id does not tell which list it belongs to; the kind of the chosen entry does.
    // Fonts are based on fonts and margins on margins, while parts and paragraph templates look
    // among the paragraph templates.
    TTemplateEntryType list = at_Form;
    if (ActTyp == at_Font) {
        nr = f.FontVorlageIDToNr(id);
        list = at_Font;
    } else if (ActTyp == at_Marg) {
        nr = f.MargVorlageIDToNr(id);
        list = at_Marg;
    } else {
        nr = f.ParaVorlageIDToNr(id);
    }
    // ListStart counts from 0 and nr from 1, so the sum already includes the extra row for "none".
    return nr >= 1 ? ListStart(list) + nr : 0;
}

// The chosen entry --------------------------------------------------------------

void TTemplateTabModel::CBTemplateChange(int32_t index)
{
    TDateiFormat& f = Frm();
    const int32_t count = PartCount() + f.nParaVorl() + f.nFontVorl() + f.nMargVorl();
    // A position outside the list is moved to the nearest end, so -1 chooses the main text. The
    // upper limit cannot fall below the lower one, as two entries always exist.
    FIndex = std::clamp(index, 0, count - 1);
    // Begins with the default buttons each time; the branches below then state only what differs
    // for their kind, and nothing is left over from the entry chosen before.
    FButtons = TButtons();
    if (FIndex == 0) {
        ActTyp = at_Text;
        ActAbsID = MainTextID;
        FButtons.Section = true;
    } else if (FIndex == 1) {
        ActTyp = at_Header;
        ActAbsID = HeaderID;
        FButtons.Settings = false;
    } else if (FIndex < 2 + f.nNot()) {
        ActTyp = at_Notes;
        ActAbsID = -(NotesBase + FIndex - 1);
        FButtons.Section = true;
    } else if (FIndex < PartCount()) {
        ActTyp = at_App;
        ActAbsID = -(AppBase + FIndex - 1 - f.nNot());
        FButtons.Section = true;
    } else if (FIndex < ListStart(at_Font)) {
        ActTyp = at_Form;
        ActAbsID = f.ParaVorlageNrToID(FIndex - ListStart(at_Form) + 1);
        FButtons.Settings = false;
    } else if (FIndex < ListStart(at_Marg)) {
        ActTyp = at_Font;
        ActAbsID = f.FontVorlageNrToID(FIndex - ListStart(at_Font) + 1);
        FButtons.Paragraph = FButtons.Tabs = FButtons.Settings = false;
    } else {
        ActTyp = at_Marg;
        ActAbsID = f.MargVorlageNrToID(FIndex - ListStart(at_Marg) + 1);
        FButtons.Tabs = false;
    }
    FButtons.Delete = FButtons.Rename = IsTemplate(ActTyp);
}

// Only keeps the position inside the list. ActTyp and ActAbsID stay as they are, so code that adds
// or removes templates must call CBTemplateChange as well.
void TTemplateTabModel::Refresh()
{
    const TDateiFormat& f = Frm();
    const int32_t count = PartCount() + f.nParaVorl() + f.nFontVorl() + f.nMargVorl();
    FIndex = std::min(FIndex, count - 1);
}

// The pointer leads into the format itself, not to a copy, so writing through it changes the
// working copy at once. Look it up again after templates were added or deleted. Null means that
// the entry has no paragraph format or was not found.
TAbsatz* TTemplateTabModel::ActAbs() const
{
    if (ActTyp == at_Form) {
        TParaVorl* v = FindByID(Frm().ParaVorl, ActAbsID);
        return v != nullptr ? &v->A : nullptr;
    }
    if (!IsParagraphEntry(ActTyp))
        return nullptr;
    TDCFile* part = Frm().PartOfID(ActAbsID);
    return part != nullptr ? &part->Ab : nullptr;
}

// Each kind keeps its character format elsewhere: a font template directly, a margin template in
// its paragraph part, the others in the first of the three formats of their paragraph.
TSchrift* TTemplateTabModel::ActSch() const
{
    if (ActTyp == at_Font) {
        TFontVorl* v = FindByID(Frm().FontVorl, ActAbsID);
        return v != nullptr ? &v->S : nullptr;
    }
    if (TMargin* m = ActMrg())
        return &m->Absatz.Schrift;
    TAbsatz* abs = ActAbs();
    return abs != nullptr ? &abs->A[0].Schrift : nullptr;
}

TMargin* TTemplateTabModel::ActMrg() const
{
    if (ActTyp != at_Marg)
        return nullptr;
    TMargVorl* v = FindByID(Frm().MargVorl, ActAbsID);
    return v != nullptr ? &v->M : nullptr;
}

// Gives the address of the field, so that CBBasedOnChange can set a new parent through it. A 0 in
// the field means no parent; a null pointer means there is no entry to ask.
int32_t* TTemplateTabModel::ActBasedOn() const
{
    TDateiFormat& f = Frm();
    switch (ActTyp) {
    case at_None:
        return nullptr;
    case at_Form: {
        TParaVorl* v = FindByID(f.ParaVorl, ActAbsID);
        return v != nullptr ? &v->BasedOn : nullptr;
    }
    case at_Font: {
        TFontVorl* v = FindByID(f.FontVorl, ActAbsID);
        return v != nullptr ? &v->BasedOn : nullptr;
    }
    case at_Marg: {
        TMargVorl* v = FindByID(f.MargVorl, ActAbsID);
        return v != nullptr ? &v->BasedOn : nullptr;
    }
    default: {
        TDCFile* part = f.PartOfID(ActAbsID);
        return part != nullptr ? &part->BasedOn : nullptr;
    }
    }
}

TAbschnitt* TTemplateTabModel::ActAbschnitt() const
{
    // The header is left out although its part has an Abschnitt too, so BAbschnittClick does
    // nothing for it.
    if (ActTyp != at_Text && ActTyp != at_Notes && ActTyp != at_App)
        return nullptr;
    TDCFile* part = Frm().PartOfID(ActAbsID);
    return part != nullptr ? &part->Abschnitt : nullptr;
}

TDCFile* TTemplateTabModel::ActDCF() const
{
    // Relies on the order of the enumeration: the four kinds of parts must stay together, from
    // at_Text to at_App.
    return ActTyp >= at_Text && ActTyp <= at_App ? Frm().PartOfID(ActAbsID) : nullptr;
}

bool TTemplateTabModel::HasParent() const
{
    const int32_t* basedOn = ActBasedOn();
    return basedOn != nullptr && *basedOn != 0;
}

// Showing the format -----------------------------------------------------------

// The texts relative to a parent are built in growable strings: a long
// format (all tab stops, three fonts, a drop capital) must come back whole.
TTemplateTabModel::TFormatView TTemplateTabModel::ShowTemplateFormat(bool showAll) const
{
    TFormatView view;
    view.Sch.Undefine();
    view.Abs.Undefine();
    TSchrift* sch = ActSch();
    if (sch == nullptr)
        return view;
    // Without a parent nothing is inherited, so the format is shown as it stands. A margin
    // template has no ActAbs and therefore normally takes the way through the text below, where
    // its paragraph part is picked up.
    if (showAll || (!HasParent() && ActTyp != at_Marg)) {
        if (const TAbsatz* abs = ActAbs()) {
            view.HasAbs = true;
            view.Abs = *abs;
        }
        view.Sch = *sch;
        return view;
    }
    // The text holds just what differs from the parent. Reading it into undefined formats leaves
    // the inherited fields undefined, and so the view describes only what the entry sets itself.
    const QByteArray own = OwnFieldsText();
    TDateiFormat& f = Frm();
    if (ActTyp == at_Font) {
        view.Sch.FromString(own, &f, nullptr, false);
        return view;
    }
    view.HasAbs = true;
    if (ActTyp == at_Marg) {
        TMargin m;
        m.Undefine();
        m.FromString(own, nullptr, &f);
        // A margin template has a single paragraph part, which is put in the first slot so that
        // the same view can carry it.
        view.Abs.A[0] = m.Absatz;
        view.WithMargins = false;
    } else {
        view.Abs.FromString(own, true, &f, nullptr);
    }
    view.Sch = view.Abs.A[0].Schrift;
    return view;
}

// The entry's own fields as text relative to its parent's format; with no
// parent every field it sets is its own.
QByteArray TTemplateTabModel::OwnFieldsText() const
{
    TDateiFormat& f = Frm();
    const int32_t* basedOn = ActBasedOn();
    const int32_t parent = basedOn != nullptr ? *basedOn : 0;
    QByteArray text;
    if (ActTyp == at_Font) {
        TSchrift p = TSchrift::UndefinedInstance();
        if (parent != 0)
            f.GetParentFontVorl(parent, p);
        // The pointer is used without a test here and in the margin branch below. Both callers
        // make sure beforehand that ActSch is not null, which for a margin template means that
        // ActMrg is not null either.
        ActSch()->ToString(&f, &p, 0, text);
    } else if (ActTyp == at_Marg) {
        TMargin p;
        p.Undefine();
        if (parent != 0)
            f.GetParentMargVorl(parent, p);
        ActMrg()->ToString(&f, &p, 0, text);
    } else if (TAbsatz* abs = ActAbs()) {
        TAbsatz p;
        p.Undefine();
        if (parent != 0)
            f.GetParentParaVorl(parent, p);
        abs->ToString(&f, &p, 0, text, true, false);
    }
    return text;
}

// Changes ------------------------------------------------------------------------

void TTemplateTabModel::RememberOldFormats()
{
    if (const TAbsatz* abs = ActAbs())
        AltAbs = *abs;
    if (const TSchrift* sch = ActSch())
        AltSch = *sch;
    if (const TMargin* mrg = ActMrg())
        AltMrg = *mrg;
}

void TTemplateTabModel::ApplyTemplateChange()
{
    // At most one branch runs: ActAbs is null for fonts and margins, and ActMrg is null for all
    // but margins. The format gets the new state, the id and the remembered old state together.
    TDateiFormat& f = Frm();
    if (const TAbsatz* abs = ActAbs())
        f.ChangeParaVorl(*abs, ActAbsID, AltAbs);
    else if (ActTyp == at_Font && ActSch() != nullptr)
        f.ChangeFontVorl(*ActSch(), ActAbsID, AltSch);
    else if (const TMargin* mrg = ActMrg())
        f.ChangeMargVorl(*mrg, ActAbsID, AltMrg, ActSch());
    Refresh();
}

// Asks whether the wished parent is itself based on this entry. If B is based on A, then A must
// not be based on B, since following the parents would never end.
bool TTemplateTabModel::ParentWouldLoop(int32_t id) const
{
    TDateiFormat& f = Frm();
    if (ActTyp == at_Font)
        return f.FontVorlIsBasedOn(id, ActAbsID);
    if (ActTyp == at_Marg)
        return f.MargVorlIsBasedOn(id, ActAbsID);
    return f.ParaVorlIsBasedOn(id, ActAbsID);
}

// Loads the parent's format into the entry. CBBasedOnChange calls ParseOwnFields right after it,
// so that the entry's own fields win over the parent's.
void TTemplateTabModel::TakeParentFormat(int32_t id)
{
    TDateiFormat& f = Frm();
    if (ActTyp == at_Font)
        f.GetParentFontVorl(id, *ActSch());
    else if (ActTyp == at_Marg)
        f.GetParentMargVorl(id, *ActMrg());
    else
        f.GetParentParaVorl(id, *ActAbs());
}

void TTemplateTabModel::ParseOwnFields(const QByteArray& text)
{
    TDateiFormat& f = Frm();
    if (ActTyp == at_Font)
        ActSch()->FromString(text, &f, nullptr, false);
    else if (ActTyp == at_Marg)
        ActMrg()->FromString(text, nullptr, &f);
    else
        ActAbs()->FromString(text, true, &f, nullptr);
}

bool TTemplateTabModel::CBBasedOnChange(int32_t basedOnIndex, bool keepFormats)
{
    int32_t* basedOn = ActBasedOn();
    if (basedOn == nullptr || ActSch() == nullptr)
        return true;
    // The old formats and the entry's own fields have to be taken before the parent changes, since
    // OwnFieldsText reads the current parent through ActBasedOn.
    RememberOldFormats();
    const int32_t id = IndexToTemplateID(basedOnIndex);
    const QByteArray own = keepFormats ? QByteArray() : OwnFieldsText();
    if (id != 0 && ParentWouldLoop(id)) {
        ResMessageBoxWnd(FOwner, TextRecursive, CaptionRecursive, MsgBox::IconWarning);
        Refresh();
        // The only way to a false answer: the choice was refused and the old parent still stands.
        return false;
    }
    *basedOn = id;
    // Here only the link changes. The entry looks the same as before, and whatever differs from
    // the new parent counts as its own from now on.
    if (keepFormats) {
        Refresh();
        return true;
    }
    // An entry that sets only its size and moves from parent A to parent B thus takes B's font and
    // keeps its own size.
    if (id != 0)
        TakeParentFormat(id);
    ParseOwnFields(own);
    ApplyTemplateChange();
    return true;
}

int32_t TTemplateTabModel::OpenTypeMode() const
{
    return Frm().OpenType() ? 1 : 0;
}

void TTemplateTabModel::BParagraphClick()
{
    TTemplateTabDialogs& dialogs = TemplateTabDialogs();
    TDateiFormat& f = Frm();
    RememberOldFormats();
    // With a parent and ShowAll off, the dialog sees only the entry's own fields. The parent's are
    // subtracted before it opens and filled in again after OK, so a field left blank returns to
    // the parent's value.
    const bool inherit = HasParent() && !ShowAll;
    if (ActTyp == at_Marg) {
        // The paragraph part of a margin template needs a minimum version of the format; if the
        // request is refused, the click ends with nothing changed.
        if (ActMrg() == nullptr || !f.RequestVersion(MarginParagraphVersion))
            return;
        TMargin parent;
        parent.Undefine();
        TAbsatz copy;
        copy.Undefine();
        // The dialog edits a whole TAbsatz, so the margin's single part is lent to its first slot
        // and only that slot is read back.
        copy.A[0] = ActMrg()->Absatz;
        if (inherit) {
            f.GetParentMargVorl(*ActBasedOn(), parent);
            copy.A[0].Subtract(parent.Absatz);
        }
        if (!dialogs.Absatz(FOwner, copy, -1, false, OpenTypeMode()))
            return;
        if (inherit)
            copy.A[0].NoUndefined(parent.Absatz);
        ActMrg()->Absatz = copy.A[0];
        ApplyTemplateChange();
        return;
    }
    if (ActAbs() == nullptr)
        return;
    TAbsatz parent;
    parent.Undefine();
    TAbsatz copy = *ActAbs();
    if (inherit) {
        f.GetParentParaVorl(*ActBasedOn(), parent);
        copy.Subtract(parent, true);
        copy.IncludeBasicTabs(parent, true);
    }
    // The dialog works on a copy, so Cancel leaves the entry untouched.
    if (!dialogs.Absatz(FOwner, copy, 0, true, OpenTypeMode()))
        return;
    if (inherit)
        copy.NoUndefined(parent, true);
    // Negative ids belong to parts; templates have positive ones and skip this step. It runs on
    // the copy, before the format is written back.
    if (ActAbsID < 0)
        ConfirmDoubtfulFormat(copy);
    *ActAbs() = copy;
    ApplyTemplateChange();
}

void TTemplateTabModel::BFontClick()
{
    TDateiFormat& f = Frm();
    RememberOldFormats();
    if (ActSch() == nullptr)
        return;
    // Font and margin templates, and entries with a parent, may leave fields undefined, so the
    // dialog is told to allow that state.
    const bool grayed = ActTyp == at_Font || ActTyp == at_Marg || HasParent();
    const bool inherit = HasParent() && !ShowAll;
    TSchrift parent = TSchrift::UndefinedInstance();
    if (inherit) {
        if (ActTyp == at_Font) {
            f.GetParentFontVorl(*ActBasedOn(), parent);
        } else if (ActTyp == at_Marg) {
            // Margin and paragraph parents are fetched whole, although only the character format
            // inside them is wanted.
            TMargin m;
            m.Undefine();
            f.GetParentMargVorl(*ActBasedOn(), m);
            parent = m.Absatz.Schrift;
        } else {
            TAbsatz p;
            p.Undefine();
            f.GetParentParaVorl(*ActBasedOn(), p);
            parent = p.A[0].Schrift;
        }
    }
    TSchrift copy = *ActSch();
    if (inherit)
        copy.Subtract(parent);
    if (!TemplateTabDialogs().Schrift(FOwner, copy, OpenTypeMode(), grayed ? 2 : 0))
        return;
    if (inherit)
        copy.NoUndefined(parent);
    if (TAbsatz* abs = ActAbs()) {
        // The dialog edits only the first of the three character formats. The other two follow to
        // the new font if they shared the old one: fonts 5, 5, 8 with 7 chosen become 7, 7, 8.
        // This has to happen before ActSch is overwritten, since that is the first format itself
        // and the old font would be lost.
        const int16_t oldFont = abs->A[0].Schrift.NID;
        for (int32_t i = 1; i < 3; ++i)
            if (abs->A[i].Schrift.NID == oldFont)
                abs->A[i].Schrift.NID = copy.NID;
    }
    *ActSch() = copy;
    ApplyTemplateChange();
}

void TTemplateTabModel::BTabsClick()
{
    RememberOldFormats();
    if (ActAbs() == nullptr)
        return;
    // Tab stops are edited on the full format, without subtracting the parent as BParagraphClick
    // does.
    TAbsatz copy = *ActAbs();
    if (!TemplateTabDialogs().Tabs(FOwner, copy, true))
        return;
    *ActAbs() = copy;
    ApplyTemplateChange();
}

// The parts based on the entry take over what the dialog changed in its
// section, except where they set their own.
void TTemplateTabModel::BAbschnittClick()
{
    TAbschnitt* section = ActAbschnitt();
    if (section == nullptr)
        return;
    TDateiFormat& f = Frm();
    // The dialog edits the section in place, so a copy from before is needed to find out
    // afterwards what changed.
    const TAbschnitt old(*section);
    if (!TemplateTabDialogs().Abschnitt(FOwner, *section, f, ActDCF()))
        return;
    Refresh();
    for (int32_t i = 0; i < f.DCFileCount(); ++i) {
        TDCFile& part = *f.DCFile(i);
        // The edited section already holds the result and is skipped; the others are reached
        // through the template their part is based on, directly or further up.
        if (&part.Abschnitt != section && f.ParaVorlIsBasedOn(part.StandardTemplateID(), ActAbsID))
            part.Abschnitt.TransferChanges(old, *section);
    }
}

void TTemplateTabModel::BSettingsClick()
{
    TTemplateTabDialogs& dialogs = TemplateTabDialogs();
    // Parts are edited in place by their own dialog and need no old format passed on. Margin
    // templates go the usual way below, through a copy and ApplyTemplateChange.
    if (ActTyp == at_Text || ActTyp == at_Notes || ActTyp == at_App) {
        if (TDCFile* part = ActDCF(); part != nullptr && dialogs.PartSettings(FOwner, *part, Frm()))
            Refresh();
        return;
    }
    if (ActTyp != at_Marg || ActMrg() == nullptr)
        return;
    RememberOldFormats();
    TMargin copy = *ActMrg();
    if (!dialogs.MarginData(FOwner, FDlg.Document(), copy))
        return;
    *ActMrg() = copy;
    ApplyTemplateChange();
}

void TTemplateTabModel::BCopyFromClick()
{
    RememberOldFormats();
    TemplateTabDialogs().CopySettings(FOwner, Frm(), ActAbs(), ActAbschnitt(), ActDCF());
    // The dialog writes straight into the entry and gives no answer, so this runs after Cancel
    // too; the old and the new format are then the same.
    ApplyTemplateChange();
}

// Adding and removing templates --------------------------------------------------

void TTemplateTabModel::BAddClick()
{
    QString name;
    int32_t kind = 0;
    if (TemplateTabDialogs().NewTemplate(FOwner, name, kind))
        AddTemplate(kind, name);
}

void TTemplateTabModel::AddTemplate(int32_t kind, const QString& typed)
{
    if (typed.isEmpty())
        return;
    TDateiFormat& f = Frm();
    const QString name = SanitizeTemplateName(typed).left(TemplateStore::MaxNameLength);
    // The chosen entry is offered as the parent. Adding 1 turns its position into a row of the
    // "based on" list: position 0 becomes row 1, the main text.
    const int32_t parent = IndexToTemplateID(FIndex + 1);
    const int32_t counts[] = {f.nParaVorl(), f.nFontVorl(), f.nMargVorl()};
    const int32_t limits[] = {MaxParaTemplates, MaxFontTemplates, MaxMargTemplates};
    // Has to come before kind is used as an index into the two arrays.
    if (kind < 0 || kind > 2)
        return;
    if (counts[kind] >= limits[kind]) {
        ResMessageBoxWnd(FOwner, TextLimitReached, CaptionAddTemplate, MsgBox::IconWarning);
        return;
    }
    int32_t nr = 0;
    TTemplateEntryType list = at_Form;
    // The chosen entry becomes parent and starting format only if it fits the new kind. Otherwise
    // the template has no parent: a paragraph template starts from the main text's format, a font
    // or margin template with everything undefined.
    if (kind == 0) {
        const TAbsatz* abs = ActAbs();
        nr = abs != nullptr ? f.NeueParaVorlage(name, 1, parent, *abs, false)
                            : f.NeueParaVorlage(name, 1, 0, f.TxtFile->Ab, false);
    } else if (kind == 1) {
        list = at_Font;
        nr = ActTyp == at_Font && ActSch() != nullptr
                 ? f.NeueFontVorlage(name, 1, parent, *ActSch(), false)
                 : f.NeueFontVorlage(name, 1, 0, TSchrift::UndefinedInstance(), false);
    } else {
        list = at_Marg;
        TMargin none;
        none.Undefine();
        nr = ActMrg() != nullptr ? f.NeueMargVorlage(name, 1, parent, *ActMrg(), false)
                                 : f.NeueMargVorlage(name, 1, 0, none, false);
    }
    if (nr <= 0) {
        Beep();
        ResMessageBoxWnd(FOwner, TextNameInUse, CaptionAddTemplate, MsgBox::IconWarning);
        return;
    }
    // The number counts from 1, so number 2 in a list starting at 4 is position 5. The new
    // template must be chosen first, because the edit that follows works on the chosen entry.
    // Cancelling that edit keeps the template.
    CBTemplateChange(ListStart(list) + nr - 1);
    EditNewTemplate(kind);
}

void TTemplateTabModel::EditNewTemplate(int32_t kind)
{
    if (kind == 0)
        BParagraphClick();
    else if (kind == 1)
        BFontClick();
    else
        BSettingsClick();
}

void TTemplateTabModel::BDeleteClick()
{
    if (!IsTemplate(ActTyp))
        return;
    if (ResMessageBoxWnd(FOwner, QuestionDelete, CaptionFormat, MsgBox::IconQuestion | MsgBox::OkCancel) !=
        MsgBox::IdOk)
        return;
    TDateiFormat& f = Frm();
    if (ActTyp == at_Form)
        f.DelParaVorlage(ActAbsID);
    else if (ActTyp == at_Font)
        f.DelFontVorlage(ActAbsID);
    else
        f.DelMargVorlage(ActAbsID);
    FDlg.TempDel = true;
    // Moves to the row above and so replaces ActAbsID, which still names the deleted template.
    // Templates come after at least two parts, so the position cannot become negative.
    CBTemplateChange(FIndex - 1);
}

void TTemplateTabModel::BDeleteUnusedClick()
{
    if (ResMessageBoxWnd(FOwner, QuestionDeleteUnused, CaptionDeleteUnused, MsgBox::IconQuestion | MsgBox::YesNo) !=
        MsgBox::IdYes)
        return;
    for (const TTemplateEntryType type : {at_Form, at_Font, at_Marg})
        DeleteUnusedOf(type);
    Refresh();
    // The position may now hold another entry, or lie beyond the old end, so type and id are read
    // anew.
    CBTemplateChange(FIndex);
}

// A template stays when a text uses it or another template of its list is
// based on it.
void TTemplateTabModel::DeleteUnusedOf(TTemplateEntryType type)
{
    TDateiFormat& f = Frm();
    // Gathered once, before anything is deleted. If unused B is based on unused A, this run
    // removes B and keeps A; a second run would remove A. A parent of 0 is collected too but
    // matches no template.
    std::vector<int32_t> kept;
    TDatei* D = FDlg.Document();
    if (type == at_Form) {
        if (D != nullptr)
            D->GetUsedTemplates(kept);
        for (const TParaVorl& v : f.ParaVorl)
            kept.push_back(v.BasedOn);
    } else if (type == at_Font) {
        if (D != nullptr)
            D->GetUsedFontTemplates(kept);
        for (const TFontVorl& v : f.FontVorl)
            kept.push_back(v.BasedOn);
    } else {
        if (D != nullptr)
            D->GetUsedMargTemplates(kept);
        for (const TMargVorl& v : f.MargVorl)
            kept.push_back(v.BasedOn);
    }
    const auto isKept = [&](int32_t id) { return std::find(kept.begin(), kept.end(), id) != kept.end(); };
    const int32_t count = type == at_Form ? f.nParaVorl() : type == at_Font ? f.nFontVorl() : f.nMargVorl();
    // Runs backwards because a deletion shifts the numbers behind it; the lower ones still to be
    // visited stay valid.
    for (int32_t nr = count; nr >= 1; --nr) {
        if (type == at_Form && !isKept(f.ParaVorlageNrToID(nr)))
            f.DelParaVorlage(f.ParaVorlageNrToID(nr));
        else if (type == at_Font && !isKept(f.FontVorlageNrToID(nr)))
            f.DelFontVorlage(f.FontVorlageNrToID(nr));
        else if (type == at_Marg && !isKept(f.MargVorlageNrToID(nr)))
            f.DelMargVorlage(f.MargVorlageNrToID(nr));
    }
}

void TTemplateTabModel::BRenameClick()
{
    if (!IsTemplate(ActTyp))
        return;
    TDateiFormat& f = Frm();
    const QString old = ActTyp == at_Form   ? f.ParaVorlageFromID(ActAbsID)
                        : ActTyp == at_Font ? f.FontVorlageFromID(ActAbsID)
                                            : f.MargVorlageFromID(ActAbsID);
    const QString typed = SanitizeTemplateName(ResInputBox(CaptionFormat, PromptRename, old));
    // The same name again is no rename: it must not mark associated
    // documents changed.
    if (typed.isEmpty() || typed.left(TemplateStore::MaxNameLength) == old)
        return;
    bool renamed = false;
    if (ActTyp == at_Form)
        renamed = f.RenameParaVorl(ActAbsID, typed);
    else if (ActTyp == at_Font)
        renamed = f.RenameFontVorl(ActAbsID, typed);
    else
        renamed = f.RenameMargVorl(ActAbsID, typed);
    if (!renamed) {
        Beep();
        return;
    }
    const QString now = typed.left(TemplateStore::MaxNameLength);
    // Each kind has its own list of old and new names on the dialog's model, with the new name cut
    // to the same length as in the comparison above.
    TFormatDlgModel::TRenames& log = ActTyp == at_Form ? FDlg.ParaRen : ActTyp == at_Font ? FDlg.FontRen : FDlg.MargRen;
    log.emplace_back(old, now);
    // Chosen again by id, because the id still names the template even if its position in the list
    // has changed.
    SelectTemplate(ActTyp, ActAbsID);
}

// The type must be one of the three template kinds, as everything except at_Form and at_Font is
// looked up among the margins. An id that is not found leaves the position where it is.
void TTemplateTabModel::SelectTemplate(TTemplateEntryType type, int32_t id)
{
    const TDateiFormat& f = Frm();
    const int32_t nr = type == at_Form   ? f.ParaVorlageIDToNr(id)
                       : type == at_Font ? f.FontVorlageIDToNr(id)
                                         : f.MargVorlageIDToNr(id);
    CBTemplateChange(nr >= 1 ? ListStart(type) + nr - 1 : FIndex);
}

// The organize menu ----------------------------------------------------------------

void TTemplateTabModel::MIImportTemplatesClick()
{
    const QString fileName = TemplateTabDialogs().ImportFileName(FOwner);
    if (!fileName.isEmpty())
        ImportTemplatesFrom(fileName);
}

void TTemplateTabModel::ImportTemplatesFrom(const QString& fileName)
{
    std::unique_ptr<TQRXMainFile> source = TDateiFormat::OpenImportSource(fileName);
    if (!source)
        return;
    TDateiFormat imported(nullptr, false);
    try {
        imported.ReadFonts(*source);
        imported.ReadFromFile(*source, ReadAllItems, false, nullptr);
    } catch (const std::exception&) {
        // A failure while reading ends the import here, before the working copy has been touched.
        return;
    }
    // All that is needed has been read into imported, so the file is released before the dialog
    // opens.
    source.reset();
    RememberOldFormats();
    try {
        TemplateTabDialogs().ImportTemplates(FOwner, Frm(), imported);
    } catch (...) {
        // Part of the import may already be in the working copy when an exception arrives, so the
        // same follow-up runs as after success before the exception goes on.
        ApplyTemplateChange();
        CBTemplateChange(FIndex);
        throw;
    }
    // This comes first, while ActTyp and ActAbsID still name the entry whose old formats were
    // saved. Only then is the position read again, since an added paragraph template moves the
    // fonts and margins down.
    ApplyTemplateChange();
    CBTemplateChange(FIndex);
}

void TTemplateTabModel::MITemplateSpacingClick()
{
    TemplateTabDialogs().TemplateSpacing(FOwner, Frm());
}

void TTemplateTabModel::MIReplaceFontClick()
{
    // The list of old fonts is drawn from OFrm, while the replacement is made in the working copy.
    TemplateTabDialogs().ReplaceFont(FOwner, FDlg.OFrm(), Frm());
    Refresh();
}

void TTemplateTabModel::MIParaVrlHierarchyClick()
{
    TemplateTabDialogs().Hierarchy(FOwner, Frm());
}
