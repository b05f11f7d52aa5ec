/*
 * Runs manual hyphenation as a loop: FindNext places a caret, the user inserts a mark or moves on,
 * and the next search follows until nothing is found and the dialog closes. Whether BHyph is
 * enabled doubles as the record that a line is on offer, and InsertAndGoOn relies on it. The
 * hyphenation panel and the options panel take turns: while one is enabled the other is not, and
 * keys, shortcuts and the context menu all ask the first. The text operations are pure virtual
 * here, so the search starts on showing or activation, not in the constructor.
 */
#include "dialogs/hyphenation/THyphenationDlg.h"

#include "core/formatpart/TFormatSilbentrennung.h"
#include "core/numbers/LocaleNumbers.h"
#include "dialogs/hyphenation/THyphenationKeys.h"
#include "dialogs/inputs/NumberEdits.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "editor/popups/MessageBoxes.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr QByteArrayView SoftHyphen = "^-";
constexpr QByteArrayView BreakPoint = "^!";

struct THyphenationDlgOpen {
    THyphenationDlg* Dlg = nullptr;
};

// Handed out by reference, so the same call reads, sets and clears the one registration kept in
// the application context.
THyphenationDlg*& OpenHyphenationDlg()
{
    return TAppContext::Current().Global<THyphenationDlgOpen>().Dlg;
}

// Rounding of typed values sends a half to the even neighbour.
int32_t HyphenationRoundEven(double v)
{
    // With the default rounding mode 2.5 gives 2 and 7.5 gives 8.
    return int32_t(std::nearbyint(v));
}

QPushButton* HyphenationButton(QWidget* parent, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    // In a dialog a push button is auto-default unless told otherwise, and Enter would press
    // whichever has the focus. Switched off, Enter goes to the default button, BHyph.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

THyphenationDlg::THyphenationDlg(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowTitle(tr("Hyphenation"));
    setProperty("HelpContext", HyphenationHelp);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The controls must exist before the key filter: from its first key event the filter asks
    // HyphPanelEnabled, which reads PHyph.
    MakeControls();
    OpenHyphenationDlg() = this;
    FKeys = std::make_unique<THyphenationKeys>(*this);
    ShowOptions(false);
}

THyphenationDlg::~THyphenationDlg()
{
    // The filter goes first, since the derived class with the text operations is already destroyed
    // here and no key may call them any more. The registration is cleared only if it is still this
    // dialog's, so a dialog opened later keeps its own.
    FKeys.reset();
    if (OpenHyphenationDlg() == this)
        OpenHyphenationDlg() = nullptr;
}

THyphenationDlg* THyphenationDlg::Current()
{
    return OpenHyphenationDlg();
}

// ---- controls ----

void THyphenationDlg::MakeControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeHyphPanel());
    layout->addWidget(MakeOptionsPanel());
    // The window keeps to the layout's size hint, so it shrinks and grows as the options panel is
    // hidden and shown. The menu comes last because it connects to PHyph.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    MakePopupMenu();
}

QWidget* THyphenationDlg::MakeHyphPanel()
{
    PHyph = new QWidget(this);
    PHyph->setObjectName(QStringLiteral("PHyph"));
    BClose = HyphenationButton(PHyph, tr("&Close"));
    BOptions = HyphenationButton(PHyph, tr("&Options"));
    BNext = HyphenationButton(PHyph, tr("&Next"));
    BHyph = HyphenationButton(PHyph, tr("H&yphenate"));
    BHyph->setDefault(true);
    BBreakLine = HyphenationButton(PHyph, tr("Bre&ak Line"));
    BUndo = HyphenationButton(PHyph, tr("Undo"));
    BLeft2 = new QToolButton(PHyph);
    BLeft2->setArrowType(Qt::LeftArrow);
    BRight2 = new QToolButton(PHyph);
    BRight2->setArrowType(Qt::RightArrow);
    PHyph2 = new QWidget(PHyph);
    BLeft = HyphenationButton(PHyph2, tr("&<"));
    BRight = HyphenationButton(PHyph2, tr("&>"));
    HelpBtn = HyphenationButton(PHyph, tr("&Help"));
    HelpBtn->setEnabled(false);  // help opens by context with F1
    // Nothing can be inserted or undone until a search has found a line; BNextClick enables these.
    BHyph->setEnabled(false);
    BBreakLine->setEnabled(false);
    BUndo->setEnabled(false);

    auto* arrows = new QHBoxLayout(PHyph2);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->addWidget(BLeft);
    arrows->addWidget(BRight);
    auto* grid = new QGridLayout(PHyph);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(BNext, 0, 0);
    grid->addWidget(BHyph, 0, 1);
    grid->addWidget(BBreakLine, 0, 2);
    grid->addWidget(BUndo, 1, 0);
    auto* moves = new QHBoxLayout;
    moves->addWidget(BLeft2);
    moves->addWidget(BRight2);
    moves->addWidget(PHyph2);
    grid->addLayout(moves, 1, 1, 1, 2);
    grid->addWidget(BOptions, 2, 0);
    grid->addWidget(HelpBtn, 2, 1);
    grid->addWidget(BClose, 2, 2);
    FPanelExtra = new QWidget(PHyph);
    new QVBoxLayout(FPanelExtra);
    FPanelExtra->layout()->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(FPanelExtra, 3, 0, 1, 3);

    connect(BClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(BOptions, &QPushButton::clicked, this, &THyphenationDlg::BOptionsClick);
    connect(BNext, &QPushButton::clicked, this, &THyphenationDlg::BNextClick);
    connect(BHyph, &QPushButton::clicked, this, &THyphenationDlg::BHyphClick);
    connect(BBreakLine, &QPushButton::clicked, this, &THyphenationDlg::BBreakLineClick);
    connect(BUndo, &QPushButton::clicked, this, &THyphenationDlg::BUndoClick);
    // The arrows go through lambdas because clicked carries a bool of its own, the checked state,
    // which a direct connection would pass as Shift.
    connect(BLeft2, &QToolButton::clicked, this, [this] { BLeftClick(ShiftHeld()); });
    connect(BRight2, &QToolButton::clicked, this, [this] { BRightClick(ShiftHeld()); });
    connect(BLeft, &QPushButton::clicked, this, [this] { BLeftClick(ShiftHeld()); });
    connect(BRight, &QPushButton::clicked, this, [this] { BRightClick(ShiftHeld()); });
    return PHyph;
}

QWidget* THyphenationDlg::MakeOptionsPanel()
{
    POptions = new QWidget(this);
    POptions->setObjectName(QStringLiteral("POptions"));
    EBreite = new QLineEdit(POptions);
    EBreite->setObjectName(QStringLiteral("EBreite"));
    SEMinLettersBefore = new TZKSpinEdit(POptions, 1, MaxMinLetters, 1, 2);
    SEMinLettersAfter = new TZKSpinEdit(POptions, 1, MaxMinLetters, 1, 2);
    BOK = HyphenationButton(POptions, tr("OK"));
    BCancel2 = HyphenationButton(POptions, tr("Cancel"));
    auto* grid = new QGridLayout(POptions);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* width = new QLabel(tr("Min. Width:"), POptions);
    width->setBuddy(EBreite);
    grid->addWidget(width, 0, 0);
    grid->addWidget(EBreite, 0, 1);
    grid->addWidget(new QLabel(tr("mm"), POptions), 0, 2);
    grid->addWidget(new QLabel(tr("Min. Letters Before"), POptions), 1, 0);
    grid->addWidget(SEMinLettersBefore, 1, 1);
    grid->addWidget(new QLabel(tr("Min. Letters After"), POptions), 2, 0);
    grid->addWidget(SEMinLettersAfter, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BOK);
    buttons->addWidget(BCancel2);
    grid->addLayout(buttons, 3, 0, 1, 3);
    POptions->setEnabled(false);
    connect(BOK, &QPushButton::clicked, this, &THyphenationDlg::BOKClick);
    connect(BCancel2, &QPushButton::clicked, this, &THyphenationDlg::BCancel2Click);
    return POptions;
}

// The keys shown beside the items are taken by THyphenationKeys (arrows)
// or by the dialog's shortcuts (the rest), so the items only name them.
void THyphenationDlg::MakePopupMenu()
{
    PopupMenu1 = new QMenu(this);
    // Text after the tab appears in the menu's shortcut column without registering a shortcut.
    auto item = [this](const QString& text, const QString& key, auto slot) {
        QAction* a = PopupMenu1->addAction(text + u'\t' + key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    item(tr("&Next"), tr("Down"), [this] { BNextClick(); });
    item(tr("&Left"), tr("Left"), [this] { BLeftClick(false); });
    item(tr("Character L&eft"), tr("Shift+Left"), [this] { BLeftClick(true); });
    item(tr("&Right"), tr("Right"), [this] { BRightClick(false); });
    item(tr("Character R&ight"), tr("Shift+Right"), [this] { BRightClick(true); });
    // These two actions stay enabled even with no line on offer; InsertAndGoOn turns such a call
    // away.
    QAction* hyph = item(tr("&Hyphenate"), tr("Num /"), [this] { BHyphClick(); });
    QAction* breakLine = item(tr("&Break Line"), tr("."), [this] { BBreakLineClick(); });
    MIUndo = item(tr("Undo"), tr("Ctrl+Z"), [this] { BUndoClick(); });
    MIUndo->setEnabled(false);
    // The shortcuts that no arrow key stands for act form-wide.
    auto shortcut = [this](const QKeySequence& key, auto slot) {
        auto* a = new QAction(this);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        // An action's shortcut works only once the action is added to a widget; being its child is
        // not enough.
        addAction(a);
    };
    shortcut(QKeySequence(Qt::KeypadModifier | Qt::Key_Slash), [this, hyph] {
        if (HyphPanelEnabled() && BHyph->isEnabled())
            hyph->trigger();
    });
    shortcut(QKeySequence(Qt::Key_Period), [this, breakLine] {
        if (HyphPanelEnabled() && BBreakLine->isEnabled())
            breakLine->trigger();
    });
    // No look at the button here, as BUndoClick asks CanUndo itself.
    shortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Z), [this] {
        if (HyphPanelEnabled())
            BUndoClick();
    });
    PHyph->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PHyph, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (HyphPanelEnabled())
            PopupMenu1->popup(PHyph->mapToGlobal(at));
    });
}

// ---- the flow ----

void THyphenationDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Without a window manager no activation may come: the shown dialog
    // starts on the next round.
    if (FirstActivate)
        QTimer::singleShot(0, this, [this] { StartSearch(); });
}

void THyphenationDlg::changeEvent(QEvent* event)
{
    // The event comes on losing activation too, hence the test for the active window.
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FirstActivate)
        StartSearch();
}

void THyphenationDlg::StartSearch()
{
    if (!FirstActivate)
        return;
    // Cleared before the search, because the timer and the activation both lead here, and the
    // closing message box changes the activation again while BNextClick is still running.
    FirstActivate = false;
    BNextClick();
}

void THyphenationDlg::BNextClick()
{
    // The focus moves before BHyph is disabled, otherwise Qt would pass it on to some other
    // widget. The immediate repaint shows the buttons as disabled while FindNext keeps the event
    // loop waiting.
    BNext->setFocus();
    BHyph->setEnabled(false);
    BBreakLine->setEnabled(false);
    repaint();
    if (FindNext()) {
        BHyph->setEnabled(true);
        BBreakLine->setEnabled(true);
        BHyph->setFocus();
        UpdateUndoControls();
        return;
    }
    // The panel is off while the message is up, so that the application-wide keys cannot start
    // another search from behind it. After Esc the message is left out, but the dialog closes all
    // the same.
    SetHyphPanelEnabled(false);
    if (!Esc)
        ResMessageBoxWnd(this, CompleteText, CompleteCaption, MsgBox::Ok | MsgBox::IconInformation);
    SetHyphPanelEnabled(true);
    accept();
}

// Keys and menu items reach here too: without a line found there is no
// place to put the mark.
void THyphenationDlg::InsertAndGoOn(const QByteArray& H)
{
    // Also false while the options are open, since a disabled panel disables its buttons. The
    // buttons go off before the insertion, so a further call is refused until the next line has
    // been found.
    if (!BHyph->isEnabled())
        return;
    BNext->setFocus();
    BHyph->setEnabled(false);
    BBreakLine->setEnabled(false);
    InsertHyphen(H);
    BNextClick();
}

void THyphenationDlg::BHyphClick()
{
    InsertAndGoOn(SoftHyphen.toByteArray());
}

void THyphenationDlg::BBreakLineClick()
{
    InsertAndGoOn(BreakPoint.toByteArray());
}

void THyphenationDlg::BLeftClick(bool Shift)
{
    if (Shift)
        CaretLeft();
    else
        PrevHyphenationPos();
}

void THyphenationDlg::BRightClick(bool Shift)
{
    if (Shift)
        CaretRight();
    else
        NextHyphenationPos();
}

void THyphenationDlg::BUndoClick()
{
    // Asked again here because Ctrl+Z arrives whatever state the button is in.
    if (CanUndo())
        UndoHyphen();
    UpdateUndoControls();
}

void THyphenationDlg::UpdateUndoControls()
{
    const bool can = CanUndo();
    BUndo->setEnabled(can);
    MIUndo->setEnabled(can);
}

bool THyphenationDlg::ShiftHeld() const
{
    // A click signal brings no modifiers, so the keyboard's present state is read.
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
}

bool THyphenationDlg::HyphPanelEnabled() const
{
    return PHyph->isEnabled();
}

void THyphenationDlg::SetHyphPanelEnabled(bool On)
{
    // The menu is a child of the dialog, not of the panel, and has to be switched separately.
    PHyph->setEnabled(On);
    PopupMenu1->setEnabled(On);
}

// ---- options ----

void THyphenationDlg::BOptionsClick()
{
    // Breite is held in tenths of a millimetre: 75 is shown as 7.5.
    const TFormatSilbentrennung& s = GetFormat().Silbentrennung;
    FloatToEdit(EBreite, 1, s.Breite / 10.0);
    SEMinLettersBefore->SetValue(s.MinLettersBefore);
    SEMinLettersAfter->SetValue(s.MinLettersAfter);
    SetHyphPanelEnabled(false);
    ShowOptions(true);
    // Only now, because a disabled or hidden edit would not take the focus.
    EBreite->setFocus();
}

void THyphenationDlg::StoreOptions(TFormatSilbentrennung& S, const QString& BreiteText, int32_t Before, int32_t After)
{
    // Text that is no number leaves the old width in place; 7.5 is stored as 75, and a letter
    // count of 0 becomes 1.
    double mm = 0;
    if (LocaleTextToFloat(BreiteText, mm))
        S.Breite = HyphenationRoundEven(mm * 10);
    S.MinLettersBefore = std::max(Before, 1);
    S.MinLettersAfter = std::max(After, 1);
}

void THyphenationDlg::BOKClick()
{
    TDateiFormat& format = GetFormat();
    int32_t before = 1, after = 1;
    SEMinLettersBefore->Value(before);
    SEMinLettersAfter->Value(after);
    StoreOptions(format.Silbentrennung, EBreite->text(), before, after);
    if (auto* D = dynamic_cast<TDatei*>(format.D))
        D->IsDirty = true;
    // Cancel's handler merely closes the panel, so it serves after storing as well.
    BCancel2Click();
}

void THyphenationDlg::BCancel2Click()
{
    // The panel must be enabled before BHyph is asked. The button's own state outlasts the
    // disabling of its parent, so a line found before the options were opened is still on offer.
    SetHyphPanelEnabled(true);
    ShowOptions(false);
    (BHyph->isEnabled() ? BHyph : BNext)->setFocus();
}

void THyphenationDlg::ShowOptions(bool On)
{
    POptions->setEnabled(On);
    POptions->setVisible(On);
    adjustSize();
}

// Accepting and rejecting both end here. The keys are released now rather than in the destructor,
// so a closed dialog that still exists no longer catches the arrows.
void THyphenationDlg::done(int r)
{
    if (OpenHyphenationDlg() == this)
        OpenHyphenationDlg() = nullptr;
    FKeys.reset();
    QDialog::done(r);
}
