/*
 * Couples the replacement edit, its history list and its format buttons to the find data's Repl,
 * on top of what the find window does for the search pattern. Typed text goes through
 * ControlsToFindData into Repl, and MyUpdate and MyUpdateFindText then refresh the window from
 * there; history picks and format dialogs change Repl first and refresh the same way. Overrides of
 * the find window's methods test for controls that BuildReplaceControls has not made yet. NoUpdate
 * or a signal blocker keeps text set by the program from being written back.
 */
#include "editor/search/TReplaceDlg.h"

#include "core/search/FindReplData.h"
#include "core/search/SearchCodes.h"
#include "dialogs/formatdescription/FormatDescription.h"
#include "dialogs/formatdescription/FormatSamples.h"
#include "document/text/part/TDCFile.h"
#include "editor/TQRXUnicodeEdit.h"
#include "editor/formatting/TFormatDialogs.h"
#include "editor/popups/MessageBoxes.h"
#include "editor/window/TCommandArg.h"
#include "editor/window/TDChild.h"
#include "platform/TUserInteraction.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int32_t ReplAllCommand = 41051, ReplFindNextCommand = 41052, ReplAgainCommand = 41053;
constexpr int32_t ReplInsertTextCommand = 41072;
constexpr int32_t ReplaceSampleText = 581;
constexpr int32_t WrongCharacterCaption = 652, InvalidReplacementText = 653;
constexpr char16_t ReplWordSeparator = 29;
const char* const ReplaceFindTag = "findTag";

// The RTL state of a character format: 1 on, 0 off, 2 not set.
int32_t ReplacementRtlOf(const TSchrift& S)
{
    return S.GetFontStyle(TSchrift::fsRTL);
}

}  // namespace

TReplaceDlg::TReplaceDlg(QWidget* AOwner) : TFindReplaceWnd(AOwner)
{
    setWindowTitle(tr("Replace"));
    // Until the end of the constructor the textChanged handler does nothing, so filling the
    // controls cannot write a half-built state into the find data.
    NoUpdate = true;
    BuildReplaceControls();
    ConnectReplaceControls();
    FillReplaceHistory();
    // The inherited creation ran before this window's controls existed.
    FindDataToControls();
    SetEditFontSize(EditFontSize());
    NoUpdate = false;
    MyUpdate();
    MyUpdateFindText();
}

void TReplaceDlg::BuildReplaceControls()
{
    auto* label = new QLabel(tr("&Replace With:"), this);
    FReplaceBox = new QWidget(this);
    FReplaceBox->setMinimumWidth(320);
    CBReplaceWith = new QComboBox(FReplaceBox);
    CBReplaceWith->setObjectName(QStringLiteral("CBReplaceWith"));
    // Created after the list and so stacked above it, which PlaceReplaceEditOverList relies on.
    EReplaceWith = new TQRXUnicodeEdit(FReplaceBox);
    EReplaceWith->setObjectName(QStringLiteral("EReplaceWith"));
    EReplaceWith->SetWildcards(false);
    EReplaceWith->setToolTip(tr("Enter the text with which to replace"));
    label->setBuddy(EReplaceWith);
    // Format commands from the main window act on the replacement while
    // one of these has the focus.
    for (QWidget* w : {static_cast<QWidget*>(EReplaceWith), static_cast<QWidget*>(CBReplaceWith)})
        w->setProperty(ReplaceFindTag, 1);
    // The entry is looked up at drawing time and the row checked against the history's length,
    // since the history can change before the list is refilled.
    DrawHistoryItems(CBReplaceWith, [this](int row) -> const TSearchData* {
        TReplaceHistory& h = ReplaceHistory();
        return row >= 0 && size_t(row) < h.size() ? h[size_t(row)].get() : nullptr;
    });
    // The filters go in once all three widgets exist, because a resize of the box places both of
    // its children.
    for (QObject* o : {static_cast<QObject*>(FReplaceBox), static_cast<QObject*>(EReplaceWith),
                       static_cast<QObject*>(CBReplaceWith)})
        o->installEventFilter(this);

    ReplaceFormatShow = new QLabel(this);
    ReplaceFormatShow->setWordWrap(true);
    ReplaceFontShow = new QLabel(this);
    ReplaceFontShow->setFrameShape(QFrame::Panel);
    ReplaceFontShow->setAlignment(Qt::AlignCenter);
    ReplacePlain = new QPushButton(tr("Pla&in"), this);
    ReplacePlain->setToolTip(tr("Clear replace formats"));
    ReplaceParagraph = new QPushButton(tr("Para&graph"), this);
    ReplaceParagraph->setToolTip(tr("Enter paragraph formats to replace with"));
    ReplaceFont = new QPushButton(tr("Fon&t"), this);
    ReplaceFont->setToolTip(tr("Enter font formats to replace with"));

    auto* formatButtons = new QHBoxLayout;
    formatButtons->addWidget(ReplaceFontShow, 1);
    for (QPushButton* b : {ReplacePlain, ReplaceParagraph, ReplaceFont})
        formatButtons->addWidget(b);
    FindPanel->addWidget(label);
    FindPanel->addWidget(FReplaceBox);
    FindPanel->addWidget(ReplaceFormatShow);
    FindPanel->addLayout(formatButtons);

    BReplace = new QPushButton(tr("R&eplace"), this);
    BReplace->setToolTip(tr("Replace this occurence"));
    BReplaceAll = new QPushButton(tr("Replace &All"), this);
    BReplaceAll->setToolTip(tr("Replace all instances from the caret position on"));
    if (auto* buttons = qobject_cast<QHBoxLayout*>(ButtonPanel->itemAt(0)->layout())) {
        buttons->insertWidget(1, BReplace);
        buttons->insertWidget(2, BReplaceAll);
    }
}

void TReplaceDlg::ConnectReplaceControls()
{
    connect(BFindNext, &QPushButton::clicked, this, [this] { BFindNextClick(); });
    connect(BReplace, &QPushButton::clicked, this, [this] { BReplaceClick(); });
    connect(BReplaceAll, &QPushButton::clicked, this, [this] { BReplaceAllClick(); });
    connect(ReplacePlain, &QPushButton::clicked, this, [this] { ReplacePlainClick(); });
    connect(ReplaceParagraph, &QPushButton::clicked, this, [this] { ReplaceParagraphClick(); });
    connect(ReplaceFont, &QPushButton::clicked, this, [this] { ReplaceFontClick(); });
    connect(CBReplaceWith, &QComboBox::activated, this, [this](int index) { CBReplaceWithClick(index); });
    connect(EReplaceWith, &QLineEdit::textChanged, this, [this] {
        if (NoUpdate)
            return;
        // Repl must hold the new text before the updates, which read it.
        ControlsToFindData();
        MyUpdate();
        MyUpdateFindText();
    });
    // Enter in the replacement searches, as the default button would.
    connect(EReplaceWith, &QLineEdit::returnPressed, this, [this] {
        if (BFindNext->isEnabled())
            BFindNext->click();
    });
}

// The edit covers the list but for its drop-down button.
void TReplaceDlg::PlaceReplaceEditOverList()
{
    // The box has no layout, so both children are placed by hand and its minimum height is set
    // here. With a box 320 wide and a scroll bar extent of 16 the edit gets 320 - 16 - 1 = 303
    // pixels, which leaves 17 for the drop-down button; max keeps the width at 1 or more in a very
    // narrow box.
    const QSize box = FReplaceBox->size();
    const int listHeight = std::max(CBReplaceWith->sizeHint().height(), EReplaceWith->sizeHint().height());
    CBReplaceWith->setGeometry(0, 0, box.width(), listHeight);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EReplaceWith->setGeometry(0, 0, std::max(1, box.width() - scrollBar - 1), listHeight);
    FReplaceBox->setMinimumHeight(listHeight);
}

TReplaceHistory& TReplaceDlg::ReplaceHistory()
{
    // A hook, when set, supplies the history; otherwise one static list is shared by all replace
    // windows and lasts until the program ends.
    if (FindWindowHooks().ReplaceHistory)
        return FindWindowHooks().ReplaceHistory();
    static TReplaceHistory own;
    return own;
}

void TReplaceDlg::FillReplaceHistory()
{
    const QSignalBlocker quiet(CBReplaceWith);
    CBReplaceWith->clear();
    // A null entry still gets a row, an empty one, so that row numbers stay equal to history
    // indexes, by which the drawing and CBReplaceWithClick find their entry.
    for (const std::unique_ptr<TSearchData>& entry : ReplaceHistory())
        CBReplaceWith->addItem(entry ? HistoryItemText(*entry) : QString());
    // Adding to an empty combo box makes the first row current; -1 undoes that.
    CBReplaceWith->setCurrentIndex(-1);
}

void TReplaceDlg::FindDataToControls()
{
    if (EReplaceWith != nullptr) {
        // The blocked signal keeps this text from going straight back into Repl through the
        // textChanged handler.
        const QSignalBlocker quiet(EReplaceWith);
        EReplaceWith->setText(MarkupToSearchCodes(FindReplData().Repl->Str));
    }
    TFindReplaceWnd::FindDataToControls();
}

void TReplaceDlg::ControlsToFindData()
{
    TFindReplaceWnd::ControlsToFindData();
    // The replacement has no wildcards: "^?" stays a caret and a question mark.
    if (EReplaceWith != nullptr)
        FindReplData().Repl->Str = SearchCodesToMarkup(EReplaceWith->text(), false);
}

void TReplaceDlg::SetEditFontSize(int32_t size)
{
    TFindReplaceWnd::SetEditFontSize(size);
    if (EReplaceWith == nullptr)
        return;
    QFont font = EReplaceWith->font();
    font.setPointSize(EditFontSize());
    EReplaceWith->setFont(font);
    QFont listFont = CBReplaceWith->font();
    listFont.setPointSize(EditFontSize());
    CBReplaceWith->setFont(listFont);
    SetHistoryItemHeight(CBReplaceWith, EFindWhat->sizeHint().height() - 2);
    PlaceReplaceEditOverList();
}

void TReplaceDlg::MyUpdate()
{
    TFindReplaceWnd::MyUpdate();
    if (EReplaceWith == nullptr)
        return;
    const TSearchData& r = *FindReplData().Repl;
    UpdateFound();
    ShowFormatDescription(ReplaceFormatShow, r.Template, r.FontTemplate, &r.Absatz, &r.Schrift, false, true);
    SetSamplePanel(ReplaceFontShow, r.Schrift, ReplaceSampleText);
    UpdateReplaceEdit();
}

// The replacement's font, else the active window's standard font; its
// direction as the replacement says, else as the find edit reads.
void TReplaceDlg::UpdateReplaceEdit()
{
    const TSearchData& r = *FindReplData().Repl;
    TDChild* active = ActiveDocumentWindow();
    // Null without an active window or file; the family of the application font then stays, unless
    // the replacement names a font.
    const TAbsatz* standard = active != nullptr && active->File() != nullptr ? active->File()->GetBasicAb(1) : nullptr;
    QFont font = QApplication::font(EReplaceWith);
    font.setPointSize(EditFontSize());
    if (r.Schrift.NID >= 0)
        font.setFamily(r.Schrift.SchriftFontName());
    else if (standard != nullptr && standard->A[0].Schrift.NID >= 0)
        font.setFamily(standard->A[0].Schrift.SchriftFontName());
    EReplaceWith->setFont(font);
    // Three sources, each asked only if the one before gives 2: the replacement's character
    // format, the first part of its paragraph format, the find edit. With 2 and then 1 the edit
    // reads right to left; with 2 and 2 it takes the find edit's direction.
    int32_t rtl = ReplacementRtlOf(r.Schrift);
    if (rtl == 2)
        rtl = ReplacementRtlOf(r.Absatz.A[0].Schrift);
    const Qt::LayoutDirection direction =
        rtl == 2 ? EFindWhat->layoutDirection() : (rtl == 1 ? Qt::RightToLeft : Qt::LeftToRight);
    EReplaceWith->setLayoutDirection(direction);
}

void TReplaceDlg::UpdateFound()
{
    BReplace->setEnabled(FindReplData().Found);
}

void TReplaceDlg::MyUpdateFindText()
{
    TFindReplaceWnd::MyUpdateFindText();
    if (BReplaceAll != nullptr)
        BReplaceAll->setEnabled(BFindNext->isEnabled());
}

intptr_t TReplaceDlg::WindowCommand(int32_t id, intptr_t lParam)
{
    if (id != ReplInsertTextCommand)
        return TFindReplaceWnd::WindowCommand(id, lParam);
    InsertAtReplaceCaret(ArgString(ArgFromLParam(TArgForm::WideText, lParam)));
    return 1;
}

void TReplaceDlg::InsertAtReplaceCaret(const QString& text)
{
    EReplaceWith->insert(text);  // replaces the selection; the change updates the data
    // The same steps as in the textChanged handler, which skips them while NoUpdate is set.
    ControlsToFindData();
    MyUpdate();
    MyUpdateFindText();
}

bool TReplaceDlg::IsValidReplacement(const QString& Str)
{
    // An empty text is valid. TAB (9) and 29 pass, 7 does not, and a single such character refuses
    // the whole text.
    for (const QChar c : Str) {
        const char16_t u = c.unicode();
        if (u < 32 && u != u'\t' && u != u'\n' && u != u'\r' && u != ReplWordSeparator)
            return false;
    }
    return true;
}

bool TReplaceDlg::CheckReplacement()
{
    // The text in Repl is checked, not the edit's, so what counts is the result of
    // SearchCodesToMarkup.
    if (IsValidReplacement(FindReplData().Repl->Str))
        return true;
    ResMessageBoxWnd(this, InvalidReplacementText, WrongCharacterCaption, MsgBox::Ok | MsgBox::IconWarning);
    return false;
}

void TReplaceDlg::EFindReplaceExit()
{
    EFindWhatExit();
    // When the text in Repl is empty although the edit shows something, the edit is emptied to
    // match; the blocker keeps this from running the change handler.
    if (FindReplData().Repl->Str.isEmpty() && !EReplaceWith->text().isEmpty()) {
        const QSignalBlocker quiet(EReplaceWith);
        EReplaceWith->clear();
    }
}

void TReplaceDlg::SendToDocument(int32_t command)
{
    // Without an active document window nothing is sent. The button state is refreshed after the
    // command, which may have changed Found.
    if (TDChild* child = ActiveDocumentWindow())
        child->PerformCommand(command, 0);
    UpdateFound();
}

void TReplaceDlg::AddToHistories()
{
    // Both lists are refilled once the histories have changed, since their rows must match the
    // entries by index.
    AddToHistory(History(), *FindReplData().Find);
    AddToHistory(ReplaceHistory(), *FindReplData().Repl);
    FillHistoryList();
    FillReplaceHistory();
}

void TReplaceDlg::BFindNextClick()
{
    if (!CanFind())
        return;
    // Enter in the replacement edit gets here without a change of focus, so the step that FocusOut
    // would run is made explicitly.
    EFindReplaceExit();
    RecordFindReplace(false);
    SendToDocument(ReplFindNextCommand);
    AddToHistories();
}

void TReplaceDlg::BReplaceClick()
{
    // CanFind is not asked here: UpdateFound enables the button only when Found is set.
    EFindReplaceExit();
    if (!CheckReplacement())
        return;
    RecordFindReplace(true);
    SendToDocument(ReplAgainCommand);
    AddToHistories();
}

void TReplaceDlg::BReplaceAllClick()
{
    if (!CanFind())
        return;
    EFindReplaceExit();
    // Checked before recording, so that a refused replacement leaves neither a macro step nor a
    // history entry.
    if (!CheckReplacement())
        return;
    // Replace All depends on both patterns, so it makes both records, the one of Find Next and
    // then the one of Replace.
    RecordFindReplace(false);
    RecordFindReplace(true);
    SendToDocument(ReplAllCommand);
    AddToHistories();
}

void TReplaceDlg::ReplacePlainClick()
{
    TSearchData& r = *FindReplData().Repl;
    r.Schrift.Undefine();
    r.Absatz.Undefine();
    r.Template.clear();
    r.FontTemplate.clear();
    // The edit needs no new text, since Str is untouched; its font and direction, the format
    // description and the sample follow the cleared formats.
    MyUpdate();
    MyUpdateFindText();
}

// A format without a font has no character set; one with a font gets the
// font's.
void TReplaceDlg::CorrectReplaceCharsets()
{
    TSearchData& r = *FindReplData().Repl;
    for (TAbsatzTeil& part : r.Absatz.A)
        part.Schrift.CorrectCharset();
    r.Schrift.CorrectCharset();
}

void TReplaceDlg::ReplaceParagraphClick()
{
    // The whole paragraph, OpenType features offered, a deleted tab stop
    // removed outright.
    if (!TFormatDialogs::Current().ParagraphDialog(this, FindReplData().Repl->Absatz, 0, true, 1))
        return;
    // The dialog may have set or removed a font, so the character sets are put right before the
    // window is refreshed from the format.
    CorrectReplaceCharsets();
    MyUpdate();
    MyUpdateFindText();
}

void TReplaceDlg::ReplaceFontClick()
{
    // OpenType features offered; every box may be left indeterminate.
    if (!TFormatDialogs::Current().FontDialog(this, FindReplData().Repl->Schrift, 1, 2))
        return;
    CorrectReplaceCharsets();
    MyUpdate();
    MyUpdateFindText();
}

void TReplaceDlg::CBReplaceWithClick(int index)
{
    TReplaceHistory& h = ReplaceHistory();
    if (index >= 0 && size_t(index) < h.size() && h[size_t(index)]) {
        FindReplData().Repl->AssignFrom(*h[size_t(index)]);
        {
            // Unblocked, the new text would be converted back into Repl and the updates would run
            // twice.
            const QSignalBlocker quiet(EReplaceWith);
            EReplaceWith->setText(MarkupToSearchCodes(FindReplData().Repl->Str));
        }
        MyUpdate();
        MyUpdateFindText();
    }
    EReplaceWith->setFocus();
}

bool TReplaceDlg::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == FReplaceBox && e->type() == QEvent::Resize)
        PlaceReplaceEditOverList();
    if (watched == EReplaceWith) {
        // A key that EFindReplKeyDown handles, here with the replacement's own list, ends here;
        // the others go on to the edit.
        if (e->type() == QEvent::KeyPress && EFindReplKeyDown(static_cast<QKeyEvent*>(e), CBReplaceWith))
            return true;
        if (e->type() == QEvent::FocusOut)
            EFindReplaceExit();
    }
    // Enter or Esc in the history list goes back to the edit.
    if (watched == CBReplaceWith && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            EReplaceWith->setFocus();
            return true;
        }
    }
    return TFindReplaceWnd::eventFilter(watched, e);
}

TFindReplaceWnd& ShowReplaceWindow(QWidget* owner)
{
    TFindReplaceWnd* window = TakeFindReplaceWnd<TReplaceDlg>();
    if (window == nullptr)
        window = new TReplaceDlg(owner);
    window->show();
    window->raise();
    window->activateWindow();
    window->EFindWhat->setFocus();
    return *window;
}
