/*
 * Redefines, edits or creates font and paragraph templates from the text at the caret. Perform
 * picks the operation; each one reads the format found there, then asks or opens a dialog, and
 * only after the last answer starts a TFormatChange. Between its construction and Done the
 * template is stored and the text using it is adapted, so that one undo step covers both. Template
 * ids of 0 or less mean that the text has no template of its own.
 */
#include "editor/formatting/TTemplateOperations.h"

#include "core/GeneralProcs.h"
#include "core/format/TFontVorl.h"
#include "core/format/TParaVorl.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "document/undo/TUndoDocumentFormat.h"
#include "editor/formatting/TFormatCommands.h"
#include "editor/formatting/TFormatDialogs.h"
#include "editor/popups/MessageBoxes.h"
#include "editor/window/TDChild.h"
#include "platform/TUserInteraction.h"

#include <memory>

namespace {

constexpr int32_t EditParagraphTemplateStep = 1115;
constexpr int32_t EditFontTemplateStep = 1116;
constexpr int32_t NewParagraphTemplateStep = 1109;
constexpr int32_t NewFontTemplateStep = 1112;

// One change of the document format as one undo step: the record takes the
// format before the change and completes itself when the change is done.
class TFormatChange {
public:
    // Must be constructed before the first change to the format, since Prepare1 records the state
    // that undo returns to.
    explicit TFormatChange(TDateiFormat& Format) : FFormat(Format), FUndo(std::make_unique<TUndoDocumentFormat>())
    {
        FUndo->Prepare1(FFormat, -1, -1);
    }
    void Done(TDatei& D, int32_t step)
    {
        // The record has to see the finished format before it is handed over. AddUndo takes
        // ownership and leaves FUndo empty, so Done may be called only once.
        FUndo->Prepare2(FFormat, true);
        D.AddUndo(std::move(FUndo), step);
        D.OnFormatChange();
    }

private:
    TDateiFormat& FFormat;
    std::unique_ptr<TUndoDocumentFormat> FUndo;
};

bool Confirmed(TDChild& W, int32_t text, int32_t caption)
{
    // Any answer other than Yes counts as No.
    return ResMessageBoxWnd(&W, text, caption, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
}

void Tell(TDChild& W, int32_t text, int32_t caption, uint32_t icon)
{
    ResMessageBoxWnd(&W, text, caption, MsgBox::Ok | icon);
}

}  // namespace

TTemplateOperations::TTemplateOperations(TDChild& AW)
    : W(AW), F(AW.Part()), D(AW.Document()), Format(D != nullptr ? D->Format.get() : nullptr)
{
}

bool TTemplateOperations::Takes(int32_t id)
{
    return id == 41302 || id == 41303 || (id >= 41309 && id <= 41312);
}

void TTemplateOperations::Perform(int32_t id)
{
    // The operations use Format and D without testing them, so this check protects them all;
    // calling one directly requires a document.
    if (Format == nullptr)
        return;
    const int32_t caret = W.GetPosCaret();
    switch (id) {
    case 41302: RedefineParaVorl(caret); break;
    case 41303: EditParaVorl(caret); break;
    case 41309: NewParaVorl(caret); break;
    case 41310: RedefineFontVorl(caret); break;
    case 41311: EditFontVorl(caret); break;
    case 41312: NewFontVorl(caret, W.GetPosMark()); break;
    default: break;
    }
}

int32_t TTemplateOperations::OpenTypeSetting() const
{
    return Format->OpenType() ? 1 : 0;
}

TSchrift TTemplateOperations::AreaFont(int32_t A)
{
    TAbsatz absatz;
    TParaVorl vorlage;
    // The area flag of A selects the paragraph part, and its values are read from part 0 of the
    // result.
    W.GetParagraphFormat(A, uint8_t(F.Pos2BerFlag(A)), absatz, vorlage);
    return absatz.A[0].Schrift;
}

// A paragraph without a template of its own is formatted by its part's
// standard template, which may be the part's own format (a negative id).
int32_t TTemplateOperations::ParagraphTemplateAt(int32_t A, TAbsatz& Format_)
{
    TParaVorl vorlage;
    F.Pos2AbsatzFormat(A, Format_, &vorlage);
    return vorlage.ID > 0 ? vorlage.ID : F.StandardTemplateID();
}

bool TTemplateOperations::AskNewTemplateName(QString& Name)
{
    Name.clear();
    // Confirming an empty name is treated like a cancel.
    return ResInputQuery(355, 356, Name) && !Name.isEmpty();
}

// ---- font templates ----

void TTemplateOperations::RedefineFontVorl(int32_t A)
{
    TSchrift schrift;
    TFontVorl vorlage;
    F.Pos2Schrift(A, schrift, &vorlage);
    if (vorlage.ID <= 0) {
        Tell(W, 360, 359, MsgBox::IconWarning);
        return;
    }
    TFontVorl definition;
    Format->GetFontVorlage(vorlage.ID, &definition);
    // Kept because ChangeFontVorl runs after the new definition is stored and still needs the
    // former one.
    const TSchrift old = definition.S;
    TSchrift neu = schrift;
    // The template should hold only what differs from the paragraph's own font. If the size comes
    // from the paragraph and bold from the text, only bold remains.
    neu.Subtract(AreaFont(A));
    if (neu.IsEqual(definition.S)) {
        Tell(W, 331, 330, MsgBox::IconInformation);
        return;
    }
    if (!Confirmed(W, 332, 330))
        return;
    TFormatChange change(*Format);
    Format->SetFontTemplate(vorlage.ID, neu);
    Format->ChangeFontVorl(neu, vorlage.ID, old);
    change.Done(*D, EditFontTemplateStep);
    W.Update1(-1);
}

void TTemplateOperations::EditFontVorl(int32_t A)
{
    TSchrift schrift;
    TFontVorl vorlage;
    F.Pos2Schrift(A, schrift, &vorlage);
    if (vorlage.ID <= 0) {
        Tell(W, 360, 359, MsgBox::IconInformation);
        return;
    }
    const TSchrift old = Format->GetFontTemplate(vorlage.ID);
    // The dialog works on a copy, so a cancel leaves the stored template as it was.
    TSchrift edited = old;
    if (!TFormatDialogs::Current().FontDialog(&W, edited, OpenTypeSetting(), 2))
        return;
    TFormatChange change(*Format);
    Format->SetFontTemplate(vorlage.ID, edited);
    Format->ChangeFontVorl(edited, vorlage.ID, old);
    change.Done(*D, EditFontTemplateStep);
    D->IsDirty = true;
    W.Update1(-1);
}

void TTemplateOperations::NewFontVorl(int32_t A, int32_t B)
{
    TAbsatz common;
    W.GetAbsatz(A, B, common, nullptr);
    TSchrift schrift;
    TFontVorl vorlage;
    F.Pos2Schrift(A, schrift, &vorlage);
    TSchrift font = schrift;
    // With a selection the new template takes what the range has in common, while the template it
    // is based on is still the one at A.
    if (B >= 0)
        F.GetCommonSchrift(A, B, font, false);
    const int32_t base = vorlage.ID;
    const TSchrift area = common.A[AreaToAbsatzPart(F.Pos2BerFlag(A))].Schrift;
    // If the font equals the area's font, the subtraction below leaves nothing for the template to
    // set, hence the question.
    if (font.IsEqual(area) && !Confirmed(W, 361, 353))
        return;
    QString name;
    if (!AskNewTemplateName(name))
        return;
    if (Format->FontVorlageToID(name) > 0 && !Confirmed(W, 358, 357))
        return;
    // Done after the comparison above, which needs the full font.
    font.Subtract(area);
    TFormatChange change(*Format);
    // Creating returns a number, not an id; the text refers to templates by id, so it is converted
    // before ChangeSchrift.
    const int32_t nr = Format->NeueFontVorlage(name, 1, base, font, false);
    const int32_t id = Format->FontVorlageNrToID(nr);
    F.ChangeSchrift(A, B < 0 ? A : B, font, id, false);
    change.Done(*D, NewFontTemplateStep);
}

// ---- paragraph templates ----

void TTemplateOperations::RedefineParaVorl(int32_t A)
{
    TAbsatz format;
    const int32_t id = ParagraphTemplateAt(A, format);
    // In normal text the character font at the caret becomes part of the paragraph template, so
    // directly applied font settings are taken over too.
    if (F.Pos2Flag(A).IsNormalText())
        F.Pos2Schrift(A, format.A[0].Schrift);
    // id may be negative here, meaning the part's own format; it is read and stored through the
    // same calls as a numbered template.
    const TAbsatz old = Format->GetParagraphTemplate(id);
    if (id < 0)
        ConfirmDoubtfulFormat(format);
    if (format.IsEqual(old, true)) {
        Tell(W, 331, 330, MsgBox::IconInformation);
        return;
    }
    if (!Confirmed(W, 332, 330))
        return;
    TFormatChange change(*Format);
    Format->SetParagraphTemplate(id, format);
    Format->ChangeParaVorl(format, id, old);
    change.Done(*D, EditParagraphTemplateStep);
}

void TTemplateOperations::EditParaVorl(int32_t A)
{
    TAbsatz format;
    const int32_t id = ParagraphTemplateAt(A, format);
    const TAbsatz old = Format->GetParagraphTemplate(id);
    TAbsatz edited = old;
    if (!TFormatDialogs::Current().ParagraphDialog(&W, edited, 0, true, OpenTypeSetting()))
        return;
    TFormatChange change(*Format);
    Format->SetParagraphTemplate(id, edited);
    Format->ChangeParaVorl(edited, id, old);
    change.Done(*D, EditParagraphTemplateStep);
    D->IsDirty = true;
    W.Update1(-1);
}

void TTemplateOperations::NewParaVorl(int32_t A)
{
    TAbsatz format;
    TParaVorl vorlage;
    F.Pos2AbsatzFormat(A, format, &vorlage);
    // The format the new template builds on: the part's default with its standard template, unless
    // the paragraph has a template, whose definition and id then replace both.
    TAbsatz base = F.Ab;
    int32_t baseId = F.StandardTemplateID();
    if (vorlage.ID > 0) {
        TParaVorl definition;
        Format->GetParaVorlage(vorlage.ID, &definition);
        base = definition.A;
        baseId = vorlage.ID;
    }
    // An equal format would make the new template a duplicate of its base, so the user is asked
    // first.
    if (format.IsEqual(base, true) && !Confirmed(W, 354, 353))
        return;
    QString name;
    if (!AskNewTemplateName(name))
        return;
    if (Format->ParaVorlageToID(name) >= 1 && !Confirmed(W, 358, 357))
        return;
    TFormatChange change(*Format);
    const int32_t nr = Format->NeueParaVorlage(name, 1, baseId, format, false);
    const int32_t id = Format->ParaVorlageNrToID(nr);
    // Both ends at A limit the run to this one paragraph. It must come before Done to belong to
    // the same undo step, and it refreshes the window itself.
    TFormatCommands(W).ChangeAbsatz(A, A, format, id, false);
    change.Done(*D, NewParagraphTemplateStep);
}
