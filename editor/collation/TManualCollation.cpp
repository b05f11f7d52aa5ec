/*
 * Turns short keys into caret moves in a document's main text and records the span between caret
 * and mark there as a variant of the chosen witness. Panel buttons and shortcuts share the same
 * actions, which are enabled by one test, a non-empty Identification(). FSelectSpan goes along
 * with each move to choose its keys, and recording resets it. A list at file scope keeps the open
 * windows, so Open hands out the existing one before building another. D becomes null when the
 * document signs off, and code that can run after that tests it first.
 */
#include "editor/collation/TManualCollation.h"

#include "core/SystemHelpers.h"
#include "core/files/TQRXIniFile.h"
#include "dialogs/collation/TCollationSiglumDelegate.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/collation/TEnterVariantText.h"
#include "editor/popups/MessageBoxes.h"
#include "editor/popups/TZKForm.h"
#include "editor/search/TFindReplaceWnd.h"
#include "editor/window/KeyCodes.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"
#include "witnesses/collation/TCollationChoices.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

// String table numbers. The caption serves both the resource message boxes and the error box in
// Record, which loads it with LoadStr.
constexpr int32_t ManualCollationCaption = 403;
constexpr int32_t ManualCollationNoCritical = 404;
constexpr int32_t ManualCollationNoWitness = 405;
// Passed to SetUndo after a finished recording and after a failed one, so both end as the same
// kind of undo step.
constexpr int32_t ManualCollationUndoStep = 1168;
constexpr int ManualCollationSiglaRows = 32;
// Room at the right of the variant panel for the base's help and opacity
// buttons, in pixels beyond their own widths.
constexpr int ManualCollationButtonsRoom = 16;
constexpr int ManualCollationGap = 4;  // pixels between the main text's window and this one

// The pointers are not owned. An entry must be gone before its window is, because Of dereferences
// every one of them.
std::vector<TManualCollation*>& ManualCollationWindows()
{
    static std::vector<TManualCollation*> windows;
    return windows;
}

void ForgetManualCollationWindow(TManualCollation* window)
{
    auto& windows = ManualCollationWindows();
    // A window that is not in the list changes nothing, which matters because signing off, closing
    // and destruction each call this for the same window.
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

QToolButton* ManualCollationButton(QWidget* parent, QAction* action)
{
    // The default action gives the button its caption, its enabled state and its effect, so
    // enabling or disabling the action is enough for these buttons.
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

}  // namespace

// ---- one window per document ----

TManualCollation* TManualCollation::Of(const TDatei& ADatei)
{
    // Documents are compared by address. A window whose D is already null matches no document.
    for (TManualCollation* window : ManualCollationWindows())
        if (window->D == &ADatei)
            return window;
    return nullptr;
}

TManualCollation* TManualCollation::Open(QWidget* AOwner, TDatei& ADatei)
{
    // An existing window is returned before the apparatus check, so it comes back even if the
    // document has no critical part any more.
    if (TManualCollation* window = Of(ADatei))
        return window;
    if (CriticalApparatusParts(ADatei).empty()) {
        ResMessageBoxWnd(AOwner, ManualCollationNoCritical, ManualCollationCaption,
                         MsgBox::Ok | MsgBox::IconWarning);
        return nullptr;
    }
    // The constructor enters the window in the list, so the next Open for this document finds it.
    return new TManualCollation(AOwner, ADatei);
}

void TManualCollation::DateiAbmelden(const TDatei& ADatei)
{
    if (TManualCollation* window = Of(ADatei)) {
        // D is cleared before close(), because closing raises further events, and their handlers
        // then see that there is no document to ask. The window leaves the list first too;
        // closeEvent repeats that without effect.
        window->D = nullptr;
        ForgetManualCollationWindow(window);
        window->close();
    }
}

QWidget* ShowManualCollation(QWidget* Owner, TDatei& D)
{
    // For a window that was already open, the calls below bring it to the front and activate it,
    // which its shortcuts need.
    TManualCollation* window = TManualCollation::Open(Owner, D);
    if (window == nullptr)
        return nullptr;
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// ---- building ----

TManualCollation::TManualCollation(QWidget* AOwner, TDatei& ADatei) : TFrmDesigner(AOwner), D(&ADatei)
{
    setObjectName(QStringLiteral("ManualCollation"));
    setWindowTitle(tr("Manual Collation"));
    HelpContext = ManualCollationHelp;
    ManualCollationWindows().push_back(this);
    // The actions come first: the panels wrap them in buttons and take captions from them.
    BuildActions();
    BuildVariantPanel();
    BuildSettingsPanel();
    BuildAppPanel();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(PApp);
    layout->addWidget(PSettings);
    layout->addWidget(PVariant);
    // The window keeps to the size its layout asks for, so it shrinks when PApp is hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Filled before the signals are connected, so adding entries does not run UpdateActions each
    // time. The call at the end of the constructor sets the first state.
    FillLists();
    // The tab, the siglum list and the number field together decide the witness, so a change in
    // any of the three re-evaluates the actions.
    connect(PCSource, &QTabWidget::currentChanged, this, [this] { UpdateActions(); });
    connect(CBSrc, &QComboBox::currentIndexChanged, this, [this] { UpdateActions(); });
    connect(ESrc, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
    // The hook is a callable that may be unset, and calling an empty one would throw.
    connect(this, &TFrmDesigner::HelpRequested, this, [](int context) {
        if (FindWindowHooks().ShowHelp)
            FindWindowHooks().ShowHelp(context);
    });
    UpdateActions();
}

TManualCollation::~TManualCollation()
{
    // A window deleted along with its owner gets no close event. Without this the list would keep
    // a dangling pointer.
    ForgetManualCollationWindow(this);
}

QAction* TManualCollation::MakeAction(const QString& caption, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(caption, this);
    action->setShortcuts(keys);
    // Window shortcuts: the keys act only while this window is active.
    action->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only for an action that belongs to a widget. Adding it to the window itself
    // also serves the paging, Home and End actions, which have no button.
    addAction(action);
    // UpdateActions and DisableActions go through this list, so an action made in any other way
    // would miss their switching.
    Actions.push_back(action);
    return action;
}

void TManualCollation::BuildActions()
{
    AOm = MakeAction(tr("&Om."), {Qt::Key_O});
    AAdd = MakeAction(tr("&Add."), {Qt::Key_A});
    APraem = MakeAction(tr("&Praem."), {Qt::Key_P});
    ATrans = MakeAction(tr("&Trans."), {Qt::Key_T});
    AIter = MakeAction(tr("&Iter."), {Qt::Key_I});
    AVariant = MakeAction(tr("&Variant"), {Qt::Key_V, Qt::Key_Space});
    // Return and Enter are two keys in Qt, the second being the one on the numeric keypad.
    AVarStart = MakeAction(tr("&Variant Start"), {Qt::Key_Return, Qt::Key_Enter});
    AClearSelection = MakeAction(tr("&Clear Selection"), {Qt::Key_Escape});
    ALeft = MakeAction(QStringLiteral("\u2190"), {Qt::Key_Left});
    ARight = MakeAction(QStringLiteral("\u2192"), {Qt::Key_Right});
    AUp = MakeAction(QStringLiteral("\u2191"), {Qt::Key_Up});
    ADown = MakeAction(QStringLiteral("\u2193"), {Qt::Key_Down});
    APageUp = MakeAction(tr("Page Up"), {Qt::Key_PageUp});
    APageDown = MakeAction(tr("Page Down"), {Qt::Key_PageDown});
    AHome = MakeAction(tr("Home"), {Qt::Key_Home});
    AEnd = MakeAction(tr("End"), {Qt::Key_End});

    // The second argument tells Record whether to ask for text. Add, Praem and the plain variant
    // need a reading typed; Om, Trans and Iter are recorded with empty text.
    connect(AOm, &QAction::triggered, this, [this] { Record(TManualKeyword::Om, false); });
    connect(AAdd, &QAction::triggered, this, [this] { Record(TManualKeyword::Add, true); });
    connect(APraem, &QAction::triggered, this, [this] { Record(TManualKeyword::Praem, true); });
    connect(ATrans, &QAction::triggered, this, [this] { Record(TManualKeyword::Trans, false); });
    connect(AIter, &QAction::triggered, this, [this] { Record(TManualKeyword::Iter, false); });
    connect(AVariant, &QAction::triggered, this, [this] { Record(TManualKeyword::None, true); });
    connect(AVarStart, &QAction::triggered, this, [this] { VariantStart(); });
    connect(AClearSelection, &QAction::triggered, this, [this] { ClearSelection(); });
    const std::pair<QAction*, TCollationMove> moves[] = {
        {ALeft, TCollationMove::Left},         {ARight, TCollationMove::Right},
        {AUp, TCollationMove::Up},             {ADown, TCollationMove::Down},
        {APageUp, TCollationMove::PageUp},     {APageDown, TCollationMove::PageDown},
        {AHome, TCollationMove::Home},         {AEnd, TCollationMove::End},
    };
    // The move is copied into the lambda, which outlives the local table. The init capture is
    // needed because a structured binding cannot be captured by name before C++20.
    for (const auto& [action, move] : moves)
        connect(action, &QAction::triggered, this, [this, move = move] { Move(move); });
}

void TManualCollation::BuildVariantPanel()
{
    PVariant = new QWidget(this);
    PVariant->setObjectName(QStringLiteral("PVariant"));
    auto* row = new QHBoxLayout(PVariant);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (QAction* action : {AOm, AAdd, APraem, ATrans, AIter, AVariant})
        row->addWidget(ManualCollationButton(PVariant, action));
    // The space counts in the row's width, so the fixed-size window becomes wide enough for the
    // base's buttons.
    row->addSpacing(BHelp->sizeHint().width() + BOpaque->sizeHint().width() + ManualCollationButtonsRoom);
}

void TManualCollation::BuildSettingsPanel()
{
    PSettings = new QWidget(this);
    PSettings->setObjectName(QStringLiteral("PSettings"));
    auto* grid = new QGridLayout(PSettings);
    grid->setContentsMargins(0, 0, 0, 0);
    // The arrows as on a keyboard: up above, left, down and right below.
    auto* arrows = new QGridLayout;
    arrows->setSpacing(0);
    arrows->addWidget(ManualCollationButton(PSettings, AUp), 0, 1);
    arrows->addWidget(ManualCollationButton(PSettings, ALeft), 1, 0);
    arrows->addWidget(ManualCollationButton(PSettings, ADown), 1, 1);
    arrows->addWidget(ManualCollationButton(PSettings, ARight), 1, 2);
    grid->addLayout(arrows, 0, 0, 2, 1, Qt::AlignTop);

    auto* witness = new QGroupBox(tr("&Witness"), PSettings);
    auto* witnessLayout = new QVBoxLayout(witness);
    PCSource = new QTabWidget(witness);
    PCSource->setObjectName(QStringLiteral("PCSource"));
    PCSource->setDocumentMode(true);
    // Made without a parent, like ESrc below; addTab gives both to the tab widget.
    CBSrc = new QComboBox;
    CBSrc->setObjectName(QStringLiteral("CBSrc"));
    CBSrc->setMaxVisibleItems(ManualCollationSiglaRows);
    CBSrc->setItemDelegate(new TCollationSiglumDelegate(CBSrc, *D->Format));
    ESrc = new QLineEdit;
    ESrc->setObjectName(QStringLiteral("ESrc"));
    // The order of the tabs is fixed: Identification takes page 1 as the ID number and any other
    // as the siglum.
    PCSource->addTab(CBSrc, tr("&Siglum"));
    PCSource->addTab(ESrc, tr("ID &Number"));
    witnessLayout->addWidget(PCSource);
    grid->addWidget(witness, 0, 1, 2, 1);

    BVariantStart = new QPushButton(AVarStart->text(), PSettings);
    BVariantStart->setObjectName(QStringLiteral("BVariantStart"));
    BVariantStart->setDefault(true);
    BClearSel = new QPushButton(AClearSelection->text(), PSettings);
    BClearSel->setObjectName(QStringLiteral("BClearSel"));
    // A click goes through the action, so button and key run the same code. A push button does not
    // follow an action's enabled state, which is why UpdateActions and DisableActions set these
    // two separately.
    connect(BVariantStart, &QPushButton::clicked, AVarStart, &QAction::trigger);
    connect(BClearSel, &QPushButton::clicked, AClearSelection, &QAction::trigger);
    grid->addWidget(BVariantStart, 0, 2);
    grid->addWidget(BClearSel, 1, 2);
}

void TManualCollation::BuildAppPanel()
{
    PApp = new QWidget(this);
    PApp->setObjectName(QStringLiteral("PApp"));
    auto* grid = new QGridLayout(PApp);
    grid->setContentsMargins(0, 0, 0, 0);
    CBAppCrit = new QComboBox(PApp);
    CBAppCrit->setObjectName(QStringLiteral("CBAppCrit"));
    auto* critical = new QLabel(tr("C&ritical Apparatus"), PApp);
    // The buddy lets the label's mnemonic move the focus to the list.
    critical->setBuddy(CBAppCrit);
    grid->addWidget(critical, 0, 0);
    grid->addWidget(CBAppCrit, 0, 1);
    // The apparatus of the available witnesses is offered by the form but
    // used by nothing: it stays hidden.
    PMssList = new QWidget(PApp);
    auto* mss = new QHBoxLayout(PMssList);
    mss->setContentsMargins(0, 0, 0, 0);
    CBAppMssList = new QComboBox(PMssList);
    CBAppMssList->setObjectName(QStringLiteral("CBAppMssList"));
    auto* mssLabel = new QLabel(tr("Apparat&us of Available Sources"), PMssList);
    mssLabel->setBuddy(CBAppMssList);
    mss->addWidget(mssLabel);
    mss->addWidget(CBAppMssList);
    grid->addWidget(PMssList, 1, 0, 1, 2);
    PMssList->hide();
}

void TManualCollation::FillLists()
{
    const std::vector<TCollationTarget> parts = CriticalApparatusParts(*D);
    // The part's number is kept as item data, so TargetPart finds the part by number and not by
    // its place in the list.
    for (const TCollationTarget& part : parts)
        CBAppCrit->addItem(part.Caption, part.Nr);
    // Part numbers run from 1 to nApp() inclusive, and a number may have no file behind it.
    for (int32_t n = 1; n <= D->Format->nApp(); ++n)
        if (TAppFile* app = D->Format->AppFile(n); app != nullptr && app->GetMssListe() != 0)
            CBAppMssList->addItem(app->Caption(), n);
    for (const TCollationWitness& w : SingleWitnessSigla(*D))
        CBSrc->addItem(w.Text, w.SiglumIndex);
    // An empty list gets index -1, which TargetPart reads for CBAppCrit as no part chosen.
    for (QComboBox* list : {CBAppCrit, CBAppMssList, CBSrc})
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    // With a single part there is nothing to choose and the panel is hidden. CBAppCrit still
    // stands at index 0, so TargetPart keeps returning that part.
    PApp->setVisible(parts.size() != 1);
}

// ---- state ----

QByteArray TManualCollation::Identification()
{
    // TargetPart also covers a document that has gone, so the use of *D below is reached only
    // while D is set.
    TAppFile* target = TargetPart();
    if (target == nullptr)
        return QByteArray();
    TCollationChoices choices;
    choices.Src = PCSource->currentIndex() == 1 ? TCollationChoices::ByNumber : TCollationChoices::BySiglum;
    choices.Witness = CBSrc->currentIndex();
    choices.IdNumber = ESrc->text();
    // The result depends on the target as well as on the witness, so it is computed afresh on each
    // call and not kept.
    return choices.Identification(*D, *target);
}

TAppFile* TManualCollation::TargetPart()
{
    if (D == nullptr || CBAppCrit->currentIndex() < 0)
        return nullptr;
    return D->Format->AppFile(CBAppCrit->currentData().toInt());
}

void TManualCollation::UpdateActions()
{
    const bool identified = !Identification().isEmpty();
    for (QAction* action : Actions)
        action->setEnabled(identified);
    // While selecting, only the button is off. The AVarStart action stays enabled with the others,
    // so its keys still reach VariantStart and go one move further.
    BVariantStart->setEnabled(identified && !FSelectSpan);
    BClearSel->setEnabled(identified);
}

void TManualCollation::DisableActions()
{
    // FSelectSpan is left alone, so a selection begun before the window lost the activation can go
    // on when it returns.
    for (QAction* action : Actions)
        action->setEnabled(false);
    BVariantStart->setEnabled(false);
    BClearSel->setEnabled(false);
}

// Before it has a place of its own the window starts beside the main
// text's window, where it hides none of the text being collated.
void TManualCollation::LoadSettings()
{
    TFrmDesigner::LoadSettings();
    // Nothing is moved when the document is gone, when the window is parented, or when a stored
    // Left shows that it already has a place.
    if (D == nullptr || Parented() || Settings().SectionValueExists(GetSettingsSection(), QStringLiteral("Left")))
        return;
    auto* text = dynamic_cast<TDChild*>(D->Format->TxtFile->Wnd);
    if (text == nullptr)
        return;
    // In an MDI area the subwindow is measured, so that its frame counts too; otherwise the text
    // window itself.
    QWidget* frame = text->SubWindow() != nullptr ? static_cast<QWidget*>(text->SubWindow()) : text;
    const QPoint right = frame->mapToGlobal(QPoint(frame->width(), 0));
    const QSize screen = ScreenSize();
    const QSize size = frameGeometry().size();
    // The second argument is the last position at which the window still fits. With the text
    // ending at x = 800, a screen 1280 wide and a window 500 wide, KeepInside gets 804 and 780.
    move(KeepInside(right.x() + ManualCollationGap, screen.width() - size.width()),
         KeepInside(right.y(), screen.height() - size.height()));
}

void TManualCollation::showEvent(QShowEvent* event)
{
    TFrmDesigner::showEvent(event);
    UpdateActions();
    // The focus goes where the next step is: to the start button when a witness is known,
    // otherwise to the choice of the witness.
    if (!Identification().isEmpty())
        BVariantStart->setFocus();
    else
        PCSource->setFocus();
}

void TManualCollation::changeEvent(QEvent* event)
{
    TFrmDesigner::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || D == nullptr)
        return;
    // On activation the state is worked out again and not restored, so changes made to the
    // document meanwhile are taken into account.
    if (isActiveWindow())
        UpdateActions();
    else
        DisableActions();
}

void TManualCollation::closeEvent(QCloseEvent* event)
{
    // Taken off the list before the base handles the event, so that an Open from here on builds a
    // new window and does not hand out the closing one.
    ForgetManualCollationWindow(this);
    TFrmDesigner::closeEvent(event);
}

// ---- the main text ----

TDChild* TManualCollation::TextWindow()
{
    if (D == nullptr)
        return nullptr;
    TTxtFile& text = *D->Format->TxtFile;
    // Opened only when missing: showing it again would take the activation
    // from this window.
    TDChildBas* window = text.Wnd != nullptr ? text.Wnd : text.OpenWindow();
    return dynamic_cast<TDChild*>(window);
}

void TManualCollation::SendKey(TDChild& window, const TKeyStroke& key)
{
    // A direct call, not a posted event: each key has been handled before the next one is sent,
    // which sequences from CollationMoveKeys rely on.
    window.KeyDown(key.Key, key.Shift);
}

void TManualCollation::SendKeys(const std::vector<TKeyStroke>& keys)
{
    // Looked up once for the whole sequence. TextWindow may open the main text, so even a first
    // move can bring its window up.
    TDChild* window = TextWindow();
    if (window == nullptr)
        return;
    for (const TKeyStroke& key : keys)
        SendKey(*window, key);
}

void TManualCollation::Move(TCollationMove move)
{
    SendKeys(CollationMoveKeys(move, FSelectSpan));
}

void TManualCollation::VariantStart()
{
    // Set before the move, so that the first step to the right already counts as selecting.
    FSelectSpan = true;
    BVariantStart->setEnabled(false);
    Move(TCollationMove::Right);
}

void TManualCollation::ClearSelection()
{
    FSelectSpan = false;
    // The flag must be cleared before this. It is the same condition as in UpdateActions, with the
    // part about selecting already known to hold.
    BVariantStart->setEnabled(!Identification().isEmpty());
    TDChild* window = TextWindow();
    // A plain Left drops the highlight. Without a highlight it would only move the caret, so it is
    // not sent then.
    if (window != nullptr && window->HasHighlight())
        SendKey(*window, {VK_LEFT, 0});
}

// ---- recording ----

bool TManualCollation::EnterText(QString& text)
{
    // Global coordinates: the left edge of this window and the top of the variant panel, so the
    // popup opens over the keyword buttons.
    const QPoint at(mapToGlobal(QPoint(0, 0)).x(), PVariant->mapToGlobal(QPoint(0, 0)).y());
    auto popup = std::make_unique<TEnterVariantText>(this, text, TPopupFrm::AlignTop | TPopupFrm::AlignLeft, at);
    const bool ok = popup->ShowModal() == MsgBox::IdOk;
    popup.reset();
    // The keys are this window's again. Closing the popup hands the
    // activation to the main window first, so this comes after that.
    QTimer::singleShot(0, this, [this] { activateWindow(); });
    return ok;
}

void TManualCollation::Record(TManualKeyword keyword, bool ask)
{
    // The actions are disabled without a witness, but Record is public and can be called without
    // them.
    if (Identification().isEmpty()) {
        PCSource->setFocus();
        ResMessageBoxCtl(PCSource, ManualCollationNoWitness, ManualCollationCaption,
                         MsgBox::Ok | MsgBox::IconWarning);
        return;
    }
    TDChild* window = TextWindow();
    if (window == nullptr)
        return;
    QString typed;
    if (ask) {
        // The words selected in the main text are offered as the starting text, so a small
        // deviation needs only a correction.
        typed = window->GetSelectedText();
        // Cancelling and blank text both end here with nothing recorded and the selection
        // unchanged.
        if (!EnterText(typed) || typed.trimmed().isEmpty())
            return;
    }
    // The popup may have outlived the document.
    if (D == nullptr)
        return;
    try {
        // Only outer blanks go: "  and so " is recorded as "and so". For keywords that do not ask,
        // the text is empty.
        RecordOver(*window, keyword, typed.trimmed());
    } catch (const std::exception& e) {
        // What was written stays one step the user can take back.
        D->SetUndo(ManualCollationUndoStep, false);
        TAppContext::Current().UI().MessageBox(QString::fromUtf8(e.what()), LoadStr(ManualCollationCaption),
                                               MsgBox::Ok | MsgBox::IconError);
    }
}

void TManualCollation::RecordOver(TDChild& window, TManualKeyword keyword, const QString& typed)
{
    TAppFile* target = TargetPart();
    if (target == nullptr)
        return;
    int32_t W1 = 0, W2 = 0;
    // Turns caret and mark into the pair W1, W2, by which the variant is recorded and the
    // apparatus window is lined up.
    D->Format->TxtFile->GetSynchronize(window.GetPosCaret(), window.GetPosMark(), W1, W2);
    // A transposition is taken only when W2 - W1 is exactly 1: 12 and 13 pass, while 12 and 14
    // beep and leave selection, apparatus and undo untouched.
    if (keyword == TManualKeyword::Trans && W2 - W1 != 1) {
        BeepWarning();
        return;
    }
    RecordManualVariant(*target, Identification(), W1, W2, ManualReading(*D->Format, keyword, typed));
    // An apparatus part without an open window needs no lining up; the variant is recorded either
    // way.
    if (auto* shown = dynamic_cast<TDChild*>(target->Wnd))
        shown->Synchronize(W1, W2, false);
    // Only now, since the span was read from the caret and mark that this changes. The undo step
    // is closed last, after all the changes.
    ClearSelection();
    D->SetUndo(ManualCollationUndoStep, false);
}
