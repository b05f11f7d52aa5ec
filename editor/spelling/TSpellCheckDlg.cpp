/*
 * Leads the user through the words of a document window that the spell scan stops at. The first
 * show queues ContinueCheck, which asks the scan for the next word and either displays it through
 * ShowWord or reports the end and closes the dialog. Change, Ignore and Add act on the scan's
 * current word and then return to ContinueCheck. The scan owns the word and its suggestions; the
 * edit and the list only mirror them, so they must be refreshed after each step.
 */
#include "editor/spelling/TSpellCheckDlg.h"

#include "editor/TQRXUnicodeEdit.h"

#include "core/tables/TLanguageArray.h"
#include "editor/popups/MessageBoxes.h"
#include "editor/spelling/IgnoredWords.h"
#include "editor/spelling/TSpellChecker.h"
#include "editor/spelling/TSpellEngines.h"
#include "editor/spelling/TSpellScan.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"
#include "platform/ErrorText.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int ItemHeight = 24;

}  // namespace

// Draws each row's suggestion from the dialog's list in the list's font:
// the rows of the list widget only count.
class TSpellCheckDlg::TSuggestionDelegate : public QStyledItemDelegate {
public:
    explicit TSuggestionDelegate(TSpellCheckDlg& dlg) : QStyledItemDelegate(&dlg), FDlg(dlg) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {option.rect.width(), ItemHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QStringList& words = FDlg.Scan().Suggestions();
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        // The scan's suggestions can change before ShowWord rebuilds the rows, so a row may have
        // no word for a moment; it is then painted as background only.
        if (index.row() < 0 || index.row() >= words.size())
            return;
        painter->setFont(FDlg.LBSpell->font());
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        // Puts the baseline three quarters down the row: 18 pixels below the top for a height of
        // 24.
        const int baseline = option.rect.top() + int(std::nearbyint(option.rect.height() * 0.75));
        painter->drawText(QPoint(option.rect.left() + 3, baseline), words.at(index.row()));
    }

private:
    TSpellCheckDlg& FDlg;
};

namespace {

struct TOpenSpellCheck {
    TSpellCheckDlg* Dialog = nullptr;
};

}  // namespace

// Returns a reference so that the constructor and destructor can set the pointer; it is null while
// no dialog is registered.
TSpellCheckDlg*& SpellCheckDlg()
{
    return TAppContext::Current().Global<TOpenSpellCheck>().Dialog;
}

// Passing no engines makes the dialog create its own default set.
TSpellCheckDlg::TSpellCheckDlg(TDChild& W, std::unique_ptr<TSpellEngines> Engines)
    : QDialog(&W), FWindow(W), FEngines(Engines ? std::move(Engines) : std::make_unique<TSpellEngines>())
{
    SpellCheckDlg() = this;
    setWindowTitle(LoadStr(656));
    BuildControls();
    // The scan works on the engines, which therefore have to exist already. ShowBackEnd comes last
    // because it reads the scan and writes to the controls.
    FScan = std::make_unique<TSpellScan>(W, *FEngines);
    FScan->SetPumpWindow(this);
    ShowBackEnd();
}

TSpellCheckDlg::~TSpellCheckDlg()
{
    // Clears the entry only if it is still this dialog's, so one registered later is not lost.
    if (SpellCheckDlg() == this)
        SpellCheckDlg() = nullptr;
}

// The gauge goes with the dialog; the window may be going too when the
// dialog is destroyed, so this is done on closing.
void TSpellCheckDlg::done(int r)
{
    FWindow.Host().SetStatusGauge(-1);
    // Saved before QDialog::done hides the dialog, so a failure is reported while it is still
    // open.
    SaveWordLists();
    QDialog::done(r);
}

// The word lists are written while the dialog can still say why one could
// not be; the back-ends write them again when they go, without a word.
void TSpellCheckDlg::SaveWordLists()
{
    try {
        FEngines->SaveCustomDicts();
    } catch (const EFileError& e) {
        TAppContext::Current().UI().MessageBox(FileErrorText(e), LoadStr(656), MsgBox::Ok | MsgBox::IconError);
    }
}

void TSpellCheckDlg::BuildControls()
{
    auto* label = new QLabel(QStringLiteral("Not in &dictionary:"), this);
    ELanguage = new QLabel(this);
    ELanguage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ESpell = new TQRXUnicodeEdit(this);
    label->setBuddy(ESpell);
    LBSpell = new QListWidget(this);
    LBSpell->setItemDelegate(new TSuggestionDelegate(*this));
    LBSpell->setUniformItemSizes(true);

    BNext = new QPushButton(QStringLiteral("Cont&inue"), this);
    BChange = new QPushButton(QStringLiteral("&Change"), this);
    BChange->setEnabled(false);
    BIgnore = new QPushButton(QStringLiteral("Ig&nore Always"), this);
    BAdd = new QPushButton(QStringLiteral("&Add"), this);
    BOptions = new QPushButton(QStringLiteral("&Options"), this);
    BOptions->setEnabled(false);
    BClose = new QPushButton(QStringLiteral("Close"), this);
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    HelpBtn->setEnabled(false);  // help opens by context with F1
    // An auto-default button would take Return whenever it has the focus. Without that, Return
    // goes to the button that ESpellChange marks as default.
    for (QPushButton* b : {BNext, BChange, BIgnore, BAdd, BOptions, BClose, HelpBtn})
        b->setAutoDefault(false);
    BNext->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(ELanguage, 0, 1);
    grid->addWidget(ESpell, 1, 0, 1, 2);
    grid->addWidget(LBSpell, 2, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {BNext, BChange, BIgnore, BAdd, BOptions})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BClose);
    buttons->addWidget(HelpBtn);
    grid->addLayout(buttons, 0, 2, 3, 1);
    grid->setColumnStretch(0, 1);

    connect(BNext, &QPushButton::clicked, this, [this] { BNextClick(); });
    connect(BChange, &QPushButton::clicked, this, [this] { BChangeClick(); });
    connect(BIgnore, &QPushButton::clicked, this, [this] { BIgnoreClick(); });
    connect(BAdd, &QPushButton::clicked, this, [this] { BAddClick(); });
    connect(BOptions, &QPushButton::clicked, this, [this] { BOptionsClick(); });
    connect(BClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ESpell, &QLineEdit::textChanged, this, [this] { ESpellChange(); });
    // Listening to the current row instead of clicks makes the arrow keys copy suggestions into
    // the edit too.
    connect(LBSpell, &QListWidget::currentRowChanged, this, [this] { LBSpellClick(); });
    connect(LBSpell, &QListWidget::itemDoubleClicked, this, [this] { LBSpellDblClick(); });
    ESpell->installEventFilter(this);
    resize(420, 260);
}

// The walk starts once the dialog is up, so that it is seen while it runs.
void TSpellCheckDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!FirstActivate)
        return;
    // Cleared before the walk is queued, so showing the dialog again does not start a second one.
    FirstActivate = false;
    QMetaObject::invokeMethod(this, [this] { ContinueCheck(); }, Qt::QueuedConnection);
}

void TSpellCheckDlg::ContinueCheck()
{
    const bool shown = FScan->CheckNext();
    // Refreshed after every step, also the last, because the back-end and the language belong to
    // the place the scan has reached.
    ShowBackEnd();
    if (shown) {
        ShowWord();
        return;
    }
    ResMessageBoxCtl(this, 657, 656, MsgBox::Ok);
    done(QDialog::Accepted);
}

void TSpellCheckDlg::ShowBackEnd()
{
    // An empty caption leaves the title as it was.
    if (const QString caption = FEngines->Caption(); !caption.isEmpty())
        setWindowTitle(caption);
    BOptions->setEnabled(FScan->SpellChecker() != nullptr && FScan->SpellChecker()->CanOptions());
    ELanguage->setText(LanguageArray().GetName(FScan->LanguageID()));
}

void TSpellCheckDlg::ShowWord()
{
    const bool esc = FScan->Escaped();
    const QStringList& words = FScan->Suggestions();
    // Keeps row changes during the refill away from LBSpellClick, which could overwrite the edit.
    LBSpell->blockSignals(true);
    LBSpell->clear();
    for (qsizetype i = 0; i < words.size(); ++i)
        LBSpell->addItem(QString());
    LBSpell->blockSignals(false);
    if (!esc) {
        QFont font = ESpell->font();
        font.setFamily(FScan->Schrift().SchriftFontName());
        ESpell->setFont(font);
        LBSpell->setFont(font);
    }
    // If this changes the text, ESpellChange runs and finds it equal to the scan's word, which
    // disables Change and makes Continue the default.
    ESpell->setText(FScan->Word());
    ESpell->setEnabled(!esc);
    // Depends on the edit's state, so the edit has to be enabled or disabled first.
    LBSpell->setEnabled(ESpell->isEnabled() && !words.isEmpty());
    if (esc)
        BChange->setEnabled(false);
    BIgnore->setEnabled(!esc);
    if (ESpell->isEnabled()) {
        ESpell->setCursorPosition(int(ESpell->text().size()));
        if (!words.isEmpty())
            ESpell->setFocus();
    }
}

// Return follows the edit: while the text equals the scan's word it continues, and once the text
// differs, say "the" for "teh", it changes the word.
void TSpellCheckDlg::ESpellChange()
{
    const bool differs = ESpell->text() != FScan->Word();
    BChange->setEnabled(differs);
    BChange->setDefault(differs);
    BNext->setDefault(!differs);
}

void TSpellCheckDlg::BNextClick()
{
    ContinueCheck();
}

void TSpellCheckDlg::BChangeClick()
{
    // The replacement must come before ContinueCheck, which moves the scan on to another word.
    FScan->ReplaceWord(ESpell->text());
    ContinueCheck();
}

void TSpellCheckDlg::BIgnoreClick()
{
    // Ignores the word as it stands in the document, not what has been typed into the edit.
    IgnoreWord(FScan->Word());
    ContinueCheck();
}

void TSpellCheckDlg::BAddClick()
{
    // Once the text has been edited, Add does nothing and the dialog stays at the same word.
    if (ESpell->text() != FScan->Word())
        return;
    if (FScan->SpellChecker() != nullptr)
        FScan->SpellChecker()->AddToCustomDict(FScan->Word());
    ContinueCheck();
}

void TSpellCheckDlg::BOptionsClick()
{
    if (FScan->SpellChecker() != nullptr)
        FScan->SpellChecker()->Options(this);
}

void TSpellCheckDlg::LBSpellClick()
{
    const int i = LBSpell->currentRow();
    // The row is -1 when none is current. Setting the text runs ESpellChange, which enables Change
    // if the suggestion differs.
    if (i >= 0 && i < FScan->Suggestions().size())
        ESpell->setText(FScan->Suggestions().at(i));
}

void TSpellCheckDlg::LBSpellDblClick()
{
    // The double click's first press has normally made the row current and copied its suggestion,
    // so Change is enabled if that differs from the word.
    if (BChange->isEnabled())
        BChangeClick();
}

// Down in the edit goes on to the suggestions and takes the first.
bool TSpellCheckDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ESpell && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && LBSpell->isEnabled()) {
        LBSpell->setFocus();
        if (LBSpell->currentRow() < 0)
            LBSpell->setCurrentRow(0);
        // Called directly as well, because a row that was already current emits no change and its
        // suggestion would not be copied.
        LBSpellClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Runs the check modally and returns once the dialog is closed; the dialog lives on the stack and
// uses the default engines.
void ShowSpellCheck(TDChild& W)
{
    TSpellCheckDlg dialog(W);
    dialog.exec();
}
