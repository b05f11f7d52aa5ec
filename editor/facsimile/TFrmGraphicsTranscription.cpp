// The graphics viewer's transcription: the bars "Transcribe to" and
// "Transcription:" and the run of one transcribed word.

#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/text/entries/TNotFile.h"
#include "editor/TNotifyScrollBox.h"
#include "editor/TQRXUnicodeEdit.h"
#include "editor/facsimile/FacsimileTranscription.h"
#include "editor/facsimile/TFrmGraphics.h"
#include "editor/links/TGraphicLink.h"
#include "editor/toolwindows/TWindowHost.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace graphics_transcription_detail {

void Beep()
{
    TAppContext::Current().UI().Beep();
}

QWidget* MakeBar(QWidget* owner, const QString& caption, std::initializer_list<QWidget*> controls)
{
    // Qt's parent chain owns everything here: the bar belongs to owner, and the label and the
    // controls belong to the bar.
    auto* bar = new QWidget(owner);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(4);
    row->addWidget(new QLabel(caption, bar));
    for (QWidget* control : controls) {
        control->setParent(bar);
        // Buttons get stretch 0 and keep their own width; the other controls get stretch 1 and
        // share what is left. In a bar with two boxes and a button, each box takes half of the
        // spare width.
        row->addWidget(control, qobject_cast<QPushButton*>(control) != nullptr ? 0 : 1);
    }
    // Hidden explicitly, since Transcribing() reads this state: a bar not yet shown must count as
    // no transcription.
    bar->hide();
    return bar;
}

// Enter in the transcript edit transcribes; Shift says the separator.
class TTranscriptEnter : public QObject {
public:
    // The viewer is also the QObject parent, so the filter is deleted with it and FViewer can't
    // outlive its target.
    TTranscriptEnter(TFrmGraphics* viewer) : QObject(viewer), FViewer(viewer) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return QObject::eventFilter(watched, event);
        FViewer->TranscribeWord(key->modifiers() & Qt::ShiftModifier);
        // The key is used up here, so the edit itself doesn't see Enter.
        return true;
    }

private:
    TFrmGraphics* FViewer;
};

}  // namespace graphics_transcription_detail

void TFrmGraphics::BuildTranscriptionBars()
{
    using graphics_transcription_detail::MakeBar;
    CBTranscribeDatei = new QComboBox;
    CBTranscribeWnd = new QComboBox;
    BTranscribeTo = new QPushButton(tr("OK"));
    CoolBarTranscribe = MakeBar(this, tr("Transcribe to"), {CBTranscribeDatei, CBTranscribeWnd, BTranscribeTo});
    ETranscript = new TQRXUnicodeEdit;
    ETranscript->SetWildcards(false);
    BTranscript = new QPushButton(tr("OK"));
    CoolBarTranscript = MakeBar(this, tr("Transcription:"), {ETranscript, BTranscript});
    CoolBarTranscript->setEnabled(false);
    ETranscript->installEventFilter(new graphics_transcription_detail::TTranscriptEnter(this));
    // A change of document refills the part box, whose entries belong to the document chosen.
    connect(CBTranscribeDatei, &QComboBox::currentIndexChanged, this, [this] { FillTranscribePartBox(); });
    connect(BTranscribeTo, &QPushButton::clicked, this, &TFrmGraphics::ConfirmTranscriptionTarget);
    connect(BTranscript, &QPushButton::clicked, this,
            [this] { TranscribeWord(QApplication::keyboardModifiers() & Qt::ShiftModifier); });
    // The viewer must already have its grid layout when this runs, as the cast does not check it.
    // The bars take rows 1 and 2 across both columns.
    auto* layout = static_cast<QGridLayout*>(this->layout());
    layout->addWidget(CoolBarTranscribe, 1, 0, 1, 2);
    layout->addWidget(CoolBarTranscript, 2, 0, 1, 2);
}

bool TFrmGraphics::Transcribing() const
{
    // Asks whether the bar was hidden explicitly, not whether it is on screen, so a transcription
    // goes on while the viewer itself is out of sight.
    return !CoolBarTranscript->isHidden();
}

TNotFile* TFrmGraphics::TranscriptionTarget() const
{
    // Worked out from the two boxes at each call and not stored, so callers have to test for null
    // each time.
    return FacsimileTranscription::Target(CBTranscribeDatei->currentText(), CBTranscribeWnd->currentIndex());
}

void TFrmGraphics::FillTranscribePartBox()
{
    CBTranscribeWnd->clear();
    CBTranscribeWnd->addItems(
        FacsimileTranscription::NotesCaptions(Dateien().DateiFromCaption(CBTranscribeDatei->currentText())));
    // The first part is chosen; a document without notes parts leaves -1, meaning no choice.
    CBTranscribeWnd->setCurrentIndex(CBTranscribeWnd->count() > 0 ? 0 : -1);
}

void TFrmGraphics::EndTranscription()
{
    // Also called when a start fails, to take the check marks off the two actions again. The
    // activity is left alone; ToggleTranscription sets it back to Move itself.
    CoolBarTranscribe->hide();
    CoolBarTranscript->hide();
    FTranscribeAction->setChecked(false);
    FTranscribeActivityAction->setChecked(false);
}

void TFrmGraphics::ToggleTranscription()
{
    if (Transcribing()) {
        EndTranscription();
        SetActivity(Move);
        return;
    }
    // With no document open a new one is offered first. An abort there is swallowed, and the count
    // is tested again below to see whether a document came of it. The viewer is activated again in
    // either case.
    if (Dateien().Count() == 0) {
        try {
            TDatei::M_New(true);
        } catch (const ESilentAbort&) {
        }
        if (TWindowHost* host = TWindowHost::Current())
            host->ActivateMDIChild(this);
    }
    if (Dateien().Count() == 0) {
        graphics_transcription_detail::Beep();
        EndTranscription();
        return;
    }
    {
        // Clearing and filling the box would each fire currentIndexChanged and refill the part box
        // from a half-built list. The blocker ends with this scope, and the part box is then
        // filled once.
        const QSignalBlocker blocker(CBTranscribeDatei);
        CBTranscribeDatei->clear();
        CBTranscribeDatei->addItems(FacsimileTranscription::DocumentCaptions());
        CBTranscribeDatei->setCurrentIndex(0);
    }
    FillTranscribePartBox();
    const auto choice = FacsimileTranscription::StartChoice(Dateien().DateiFromCaption(CBTranscribeDatei->currentText()));
    // An index beyond the list is dropped, which leaves the first part chosen by
    // FillTranscribePartBox.
    if (choice.PartIndex < CBTranscribeWnd->count())
        CBTranscribeWnd->setCurrentIndex(choice.PartIndex);
    CoolBarTranscribe->setVisible(choice.ShowTargetBar);
    CoolBarTranscript->show();
    // Shown but disabled: the edit opens only once the user accepts a marked word with Enter.
    CoolBarTranscript->setEnabled(false);
    FTranscribeAction->setChecked(true);
    FTranscribeActivityAction->setChecked(true);
    SetActivity(MarkRectangles);
    ProposeNextWord();
}

void TFrmGraphics::ConfirmTranscriptionTarget()
{
    // Hiding the bar does not lose the choice, because TranscriptionTarget() goes on reading its
    // boxes.
    if (TranscriptionTarget() != nullptr)
        CoolBarTranscribe->hide();
    else
        graphics_transcription_detail::Beep();
}

void TFrmGraphics::SetTranscriptEditColour(bool active)
{
    QPalette pal = ETranscript->palette();
    // While inactive the edit takes the bar's window colour, so it doesn't look ready for typing.
    pal.setColor(QPalette::Base, active ? palette().color(QPalette::Base) : CoolBarTranscript->palette().color(QPalette::Window));
    ETranscript->setPalette(pal);
}

void TFrmGraphics::OpenTranscriptEdit()
{
    if (TranscriptionTarget() == nullptr) {
        graphics_transcription_detail::Beep();
        EndTranscription();
        return;
    }
    CoolBarTranscript->setEnabled(true);
    SetTranscriptEditColour(true);
    ETranscript->selectAll();
    ETranscript->setFocus();
}

void TFrmGraphics::TranscribeWord(bool groupSeparator)
{
    // One round of the transcription: Enter on the marked word leads through HandleMarkingKey to
    // OpenTranscriptEdit, Enter in the edit leads here, and the next word is proposed at the end.
    // The target is looked up anew, and if it is gone the transcription ends.
    TNotFile* target = TranscriptionTarget();
    if (target == nullptr) {
        graphics_transcription_detail::Beep();
        EndTranscription();
        return;
    }
    std::unique_ptr<TGraphicLink> link = MakeLink(target);
    // Ownership of the link passes on even if this fails; a second try makes a new one. The typed
    // text and the enabled bar stay, so the user can correct the word.
    if (!FacsimileTranscription::TranscribeWord(*target, std::move(link), ETranscript->text(), groupSeparator)) {
        graphics_transcription_detail::Beep();
        ETranscript->setFocus();
        return;
    }
    CoolBarTranscript->setEnabled(false);
    ETranscript->clear();
    SetTranscriptEditColour(false);
    // The keyboard returns to the picture before the next word is proposed.
    FScrollBox->setFocus();
    ProposeNextWord();
}
