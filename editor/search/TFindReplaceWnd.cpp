/*
 * Forms the common body of the find and replace windows around one program-wide search record. A
 * change in a control reaches FormChange, which writes the controls to the record, refreshes the
 * samples and decides whether Find Next is enabled; FindDataToControls goes the other way when a
 * record is loaded. Format commands arrive in WindowCommand and change the find or the replacement
 * data, whichever the focused field belongs to. NoUpdate and FLoading hold FormChange back while
 * controls are being filled, so that a half-filled form does not overwrite the record.
 */
#include "editor/search/TFindReplaceWnd.h"

#include "editor/TQRXUnicodeEdit.h"

#include "core/files/TQRXIniFile.h"
#include "core/format/TFontList.h"
#include "core/search/FindReplData.h"
#include "core/search/RegEx.h"
#include "core/search/SearchCodes.h"
#include "dialogs/formatdescription/FormatDescription.h"
#include "document/text/part/TDCFile.h"
#include "editor/formatting/TFormatDialogs.h"
#include "editor/search/FindFormatCommands.h"
#include "editor/search/FindMacroRecording.h"
#include "editor/search/TRegStringDlg.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"
#include "editor/window/TDChildCommandTable.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t AreaNames = 630;  // 630 "All" to 635 "Command"
// The index in the area list is stored directly as TextType, so the order of these strings is the
// order of the stored values.
constexpr int32_t AreaCount = 6;
constexpr int32_t SampleText = 581;
constexpr int32_t SaveSearchTitle = 365, SaveSearchLabel = 366, LoadSearchTitle = 367, LoadSearchLabel = 368;
const QString SettingsSection = QStringLiteral("FindReplace");
const QString FontSizeKey = QStringLiteral("Fontsize");
// Dynamic property that ChooseDFind reads from the focused widget: 1 means the replacement, and a
// widget without the property reads as 0, the find side.
const char* const FindTag = "findTag";

// The Qt font of a searched character format, on base.
QFont FontOfSchrift(const TSchrift& S, QFont base)
{
    // A negative NID means that no font is searched; the family of base then stays.
    if (S.NID >= 0)
        base.setFamily(S.SchriftFontName());
    // Only state 1 shows as on, so an attribute searched as off looks the same as one not
    // searched.
    base.setBold(S.GetFontStyle(TSchrift::fsBold) == 1);
    base.setItalic(S.GetFontStyle(TSchrift::fsItalic) == 1);
    base.setStrikeOut(S.GetFontStyle(TSchrift::fsStrikeOut) == 1);
    // Underline values from 0 up draw a line, -1 means none. The not-set value is excluded by
    // name, whatever its sign.
    base.setUnderline(S.Underline != FormatAlgebra::NotSetInt && S.Underline >= 0);
    return base;
}

// Draws a history entry in its own face, bold and italic as searched, or
// the list's item text for an entry without text.
class THistoryItemDelegate : public QStyledItemDelegate {
public:
    // The delegate keeps a function rather than entry pointers, because history entries are erased
    // and reordered while the list lives. Being a child of the list, it is freed with it.
    THistoryItemDelegate(QComboBox* list, std::function<const TSearchData*(int)> entry)
        : QStyledItemDelegate(list), FList(list), FEntry(std::move(entry))
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        // The style draws background and selection with an empty text, so that the text can be
        // drawn below in the entry's own font without appearing twice.
        background.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &background, painter);
        const TSearchData* d = FEntry(index.row());
        QFont font = FList->font();
        // The row height sets the font size, so entries grow with the row: a row of 18 pixels gets
        // an 18 pixel font.
        font.setPixelSize(std::max(1, option.rect.height()));
        QString text = index.data().toString();
        if (d != nullptr && !d->Str.isEmpty()) {
            font = FontOfSchrift(d->Schrift, font);
            text = MarkupToSearchCodes(d->Str);
        }
        // FontOfSchrift may have set both lines; the list leaves them out so that the text stays
        // readable in tight rows.
        font.setUnderline(false);
        font.setStrikeOut(false);
        painter->save();
        painter->setFont(font);
        painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                              : option.palette.text().color());
        // The baseline lies three quarters down the row: with top 40 and height 20 it is at 55.
        const int baseline = option.rect.top() + option.rect.height() * 3 / 4;
        painter->drawText(QPoint(option.rect.left() + 3, baseline), text);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight);
    }

    // Used until SetHistoryItemHeight fits the rows to the edit.
    int ItemHeight = 18;

private:
    QComboBox* FList;
    std::function<const TSearchData*(int)> FEntry;
};

}  // namespace

TFindWindowHooks& FindWindowHooks()
{
    static TFindWindowHooks hooks;
    return hooks;
}

QPointer<TFindReplaceWnd>& FindReplaceWnd()
{
    static QPointer<TFindReplaceWnd> window;
    return window;
}

TFindReplaceWnd::TFindReplaceWnd(QWidget* AOwner)
    : TOtherWindow(AOwner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Points into the program's data and owns nothing. It has to be set before the first MyUpdate,
    // which reads it for the tool bar.
    DFind = FindReplData().Find.get();
    if (FindWindowHooks().SetSearchUntil)
        FindWindowHooks().SetSearchUntil();
    NoUpdate = true;
    FindReplaceWnd() = this;
    BuildControls();
    FillHistoryList();
    // The first item added to an empty combo box becomes current and emits a change. NoUpdate
    // keeps that signal from storing the still empty controls over the record.
    for (int32_t i = 0; i < AreaCount; ++i)
        CBTextType->addItem(LoadStr(AreaNames + i));
    FindDataToControls();
    // FindDataToControls has cleared the flag on its way out, so it is set again for the rest of
    // the setup.
    NoUpdate = true;
    // The edit's font size as the user left it.
    FEditFontSize = EFindWhat->font().pointSize() > 0 ? EFindWhat->font().pointSize() : 10;
    // A font sized in pixels reports -1 points, hence the 10 as a stand-by. SetEditFontSize limits
    // whatever number the settings hold.
    SetEditFontSize(Settings().ReadInteger(SettingsSection, FontSizeKey, FEditFontSize));
    FLoading = false;
    NoUpdate = false;
    // FormChange was held back all through the setup, so both refreshes are made here once.
    MyUpdate();
    MyUpdateFindText();
    EFindWhat->selectAll();
}

TFindReplaceWnd::~TFindReplaceWnd() = default;

void TFindReplaceWnd::BuildControls()
{
    auto* main = new QVBoxLayout(this);
    // This box has no layout on purpose: list and edit overlap, and PlaceEditOverList positions
    // them at each resize. The edit is created after the list and so lies on top of it.
    FFindBox = new QWidget(this);
    CBFindWhat = new QComboBox(FFindBox);
    CBFindWhat->setObjectName(QStringLiteral("CBFindWhat"));
    EFindWhat = new TQRXUnicodeEdit(FFindBox);
    EFindWhat->SetWildcards(true);
    EFindWhat->setObjectName(QStringLiteral("EFindWhat"));
    EFindWhat->installEventFilter(this);
    FFindBox->installEventFilter(this);
    FFindBox->setMinimumWidth(320);
    DrawHistoryItems(CBFindWhat, [this](int row) -> const TSearchData* {
        TFindHistory& h = History();
        // A row outside the history gives null, and the delegate then draws the plain item text.
        return row >= 0 && size_t(row) < h.size() ? h[size_t(row)].get() : nullptr;
    });

    SBFontMinus = new QToolButton(this);
    SBFontMinus->setText(QStringLiteral("A-"));
    SBFontPlus = new QToolButton(this);
    SBFontPlus->setText(QStringLiteral("A+"));
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(FFindBox, 1);
    findRow->addWidget(SBFontMinus);
    findRow->addWidget(SBFontPlus);
    main->addLayout(findRow);

    FindPanel = new QVBoxLayout;
    main->addLayout(FindPanel);
    auto* options = new QHBoxLayout;
    auto* boxes = new QVBoxLayout;
    BCaseSensitive = new QCheckBox(tr("Match &Case"), this);
    BWholeWords = new QCheckBox(tr("&Whole Words"), this);
    BDecompose = new QCheckBox(tr("Find Co&mposite"), this);
    BNoDiacritics = new QCheckBox(tr("No Diacritic&s"), this);
    BRegEx = new QCheckBox(tr("Regular E&xpr."), this);
    // Each toggle stores the whole form, not just its own flag, since the options depend on one
    // another.
    for (QCheckBox* box : {BCaseSensitive, BWholeWords, BDecompose, BNoDiacritics, BRegEx}) {
        boxes->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this] { FormChange(); });
    }
    options->addLayout(boxes);
    auto* area = new QVBoxLayout;
    CBTextType = new QComboBox(this);
    area->addWidget(CBTextType);
    BBackwards = new QToolButton(this);
    BBackwards->setCheckable(true);
    BBackwards->setText(QStringLiteral("\u2190"));
    BBackwards->setToolTip(tr("Forward/backward (Alt+B)"));
    // The action belongs to the window, so Alt+B works whichever field has the focus. It only
    // toggles the button, whose signal then stores the flag.
    ABackward = new QAction(tr("&Back"), this);
    ABackward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_B));
    addAction(ABackward);
    connect(ABackward, &QAction::triggered, this, [this] {
        BBackwards->toggle();
    });
    connect(BBackwards, &QToolButton::toggled, this, [this] { FormChange(); });
    area->addWidget(BBackwards);
    FindPlain = new QPushButton(tr("P&lain"), this);
    FindParagraph = new QPushButton(tr("&Paragraph"), this);
    FindFont = new QPushButton(tr("F&ont"), this);
    for (QPushButton* b : {FindPlain, FindParagraph, FindFont})
        area->addWidget(b);
    options->addLayout(area);
    main->addLayout(options);
    FindFormatShow = new QLabel(this);
    FindFormatShow->setWordWrap(true);
    FindFontShow = new QLabel(LoadStr(SampleText), this);
    FindFontShow->setFrameShape(QFrame::Panel);
    FindFontShow->setAlignment(Qt::AlignCenter);
    main->addWidget(FindFormatShow);
    main->addWidget(FindFontShow);

    ButtonPanel = new QVBoxLayout;
    auto* buttons = new QHBoxLayout;
    BFindNext = new QPushButton(tr("&Find Next"), this);
    BFindNext->setDefault(true);
    BSave = new QPushButton(tr("Sa&ve"), this);
    BLoad = new QPushButton(tr("Loa&d"), this);
    Cancel = new QPushButton(tr("Cancel"), this);
    Help = new QPushButton(tr("Help"), this);
    for (QPushButton* b : {BFindNext, BSave, BLoad, Cancel, Help})
        buttons->addWidget(b);
    ButtonPanel->addLayout(buttons);
    main->addLayout(ButtonPanel);

    connect(CBTextType, &QComboBox::currentIndexChanged, this, [this] { FormChange(); });
    connect(EFindWhat, &QLineEdit::textChanged, this, [this] { FormChange(); });
    // activated comes only from a choice by the user, so refilling the list never loads an entry
    // into the record.
    connect(CBFindWhat, &QComboBox::activated, this, [this](int index) { CBFindWhatClick(index); });
    connect(FindPlain, &QPushButton::clicked, this, [this] { FindPlainClick(); });
    connect(FindParagraph, &QPushButton::clicked, this, [this] { FindParagraphClick(); });
    connect(FindFont, &QPushButton::clicked, this, [this] { FindFontClick(); });
    connect(SBFontPlus, &QToolButton::clicked, this, [this] { SetEditFontSize(FEditFontSize + 1); });
    connect(SBFontMinus, &QToolButton::clicked, this, [this] { SetEditFontSize(FEditFontSize - 1); });
    connect(Cancel, &QPushButton::clicked, this, [this] { close(); });
    // Enter in the edit starts the search, as the default button would.
    connect(EFindWhat, &QLineEdit::returnPressed, this, [this] {
        if (BFindNext->isEnabled())
            BFindNext->click();
    });
    connect(Help, &QPushButton::clicked, this, [] {
        if (FindWindowHooks().ShowHelp)
            FindWindowHooks().ShowHelp(0);
    });
    connect(BSave, &QPushButton::clicked, this, [this] { BSaveClick(); });
    connect(BLoad, &QPushButton::clicked, this, [this] { BLoadClick(); });
}

// The edit covers the list but for its drop-down button.
void TFindReplaceWnd::PlaceEditOverList()
{
    const QSize box = FFindBox->size();
    const int listHeight = CBFindWhat->sizeHint().height();
    CBFindWhat->setGeometry(0, 0, box.width(), std::max(listHeight, EFindWhat->sizeHint().height()));
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The uncovered strip is about as wide as a scroll bar: a box of 320 with a scroll bar of 17
    // leaves the edit 320 - 17 - 1 = 302.
    EFindWhat->setGeometry(0, 0, std::max(1, box.width() - scrollBar - 1), CBFindWhat->height());
    FFindBox->setMinimumHeight(CBFindWhat->height());
}

TFindHistory& TFindReplaceWnd::History()
{
    // The hook is asked on each call, so the history can change with its provider. Without one, a
    // list kept for the program's lifetime serves all find windows.
    if (FindWindowHooks().FindHistory)
        return FindWindowHooks().FindHistory();
    static TFindHistory own;
    return own;
}

void TFindReplaceWnd::FillHistoryList()
{
    const QSignalBlocker quiet(CBFindWhat);
    CBFindWhat->clear();
    // A null entry still gets an empty item, because CBFindWhatClick and the delegate use the row
    // as history index.
    for (const std::unique_ptr<TFindData>& entry : History())
        CBFindWhat->addItem(entry ? HistoryItemText(*entry) : QString());
    // Filling has made the first item current; no entry counts as chosen until the user picks one.
    CBFindWhat->setCurrentIndex(-1);
}

void TFindReplaceWnd::EnableOptionBoxes()
{
    // Only the enabled state changes here. A greyed box keeps its check mark, and
    // ControlsToFindData still stores its flag.
    const bool regEx = BRegEx->isChecked();
    BWholeWords->setEnabled(!regEx);
    BNoDiacritics->setEnabled(!regEx);
    BDecompose->setEnabled(!BNoDiacritics->isChecked() && !regEx);
}

void TFindReplaceWnd::FindDataToControls()
{
    NoUpdate = true;
    const TFindData& f = *FindReplData().Find;
    {
        // Each setter below would otherwise signal a change while the remaining controls still
        // show the old record.
        const QSignalBlocker q1(CBTextType), q2(BCaseSensitive), q3(BWholeWords), q4(BDecompose),
            q5(BNoDiacritics), q6(BRegEx), q7(BBackwards), q8(EFindWhat);
        // An area number outside the list, such as 9, shows as the first item.
        CBTextType->setCurrentIndex(f.TextType < AreaCount ? f.TextType : 0);
        BCaseSensitive->setChecked((f.Flags & TFindData::MatchCase) != 0);
        BWholeWords->setChecked((f.Flags & TFindData::WholeWords) != 0);
        BNoDiacritics->setChecked((f.Flags & TFindData::NoDiacritics) != 0);
        // Searching without diacritics includes the composite search, so the box shows checked for
        // either flag.
        BDecompose->setChecked((f.Flags & (TFindData::CompositeChars | TFindData::NoDiacritics)) != 0);
        BRegEx->setChecked((f.Flags & TFindData::RegularExpression) != 0);
        BBackwards->setChecked((f.Flags & TFindData::Backwards) != 0);
        EnableOptionBoxes();
        EFindWhat->setText(MarkupToSearchCodes(f.Str));
    }
    NoUpdate = false;
    // Stores the controls once more, which brings the record into line with what is shown, for
    // example an area number that was out of range. During construction FLoading stops this.
    FormChange();
}

void TFindReplaceWnd::ControlsToFindData()
{
    TFindData& f = *FindReplData().Find;
    // The record keeps markup while the edit shows search codes; FindDataToControls makes the
    // opposite conversion.
    f.Str = SearchCodesToMarkup(EFindWhat->text(), true);
    int32_t flags = 0;
    if (BCaseSensitive->isChecked())
        flags |= TFindData::MatchCase;
    if (BWholeWords->isChecked())
        flags |= TFindData::WholeWords;
    // This must come before the composite box is read: checking No Diacritics alone then stores
    // both flags. The blocker keeps setChecked from calling FormChange again from within itself.
    if (BNoDiacritics->isChecked()) {
        flags |= TFindData::NoDiacritics;
        const QSignalBlocker quiet(BDecompose);
        BDecompose->setChecked(true);
    }
    if (BDecompose->isChecked())
        flags |= TFindData::CompositeChars;
    if (BRegEx->isChecked())
        flags |= TFindData::RegularExpression;
    if (BBackwards->isChecked())
        flags |= TFindData::Backwards;
    f.Flags = flags;
    EnableOptionBoxes();
    // A combo box without a current item reports -1, which is stored as 0.
    f.TextType = uint8_t(std::max(0, CBTextType->currentIndex()));
}

void TFindReplaceWnd::FormChange()
{
    if (NoUpdate || FLoading)
        return;
    ControlsToFindData();
    MyUpdate();
    MyUpdateFindText();
}

int32_t TFindReplaceWnd::EditFontSize() const
{
    return FEditFontSize;
}

void TFindReplaceWnd::SetEditFontSize(int32_t size)
{
    // At either limit, further presses of A- or A+ change nothing.
    FEditFontSize = std::clamp(size, MinFontSize, MaxFontSize);
    QFont font = EFindWhat->font();
    font.setPointSize(FEditFontSize);
    EFindWhat->setFont(font);
    QFont listFont = CBFindWhat->font();
    listFont.setPointSize(FEditFontSize);
    CBFindWhat->setFont(listFont);
    // The edit's size hint depends on the font set above, so it is read only now; a hint of 26
    // gives rows of 24. Placing comes last because both controls may need a new height.
    SetHistoryItemHeight(CBFindWhat, EFindWhat->sizeHint().height() - 2);
    PlaceEditOverList();
}

void TFindReplaceWnd::DrawHistoryItems(QComboBox* CB, std::function<const TSearchData*(int)> entry)
{
    // setItemDelegate does not take ownership; the parent given to the delegate frees it.
    CB->setItemDelegate(new THistoryItemDelegate(CB, std::move(entry)));
}

void TFindReplaceWnd::SetHistoryItemHeight(QComboBox* CB, int32_t ItemHeight)
{
    // A list that was not prepared by DrawHistoryItems has another delegate and is left alone.
    if (auto* delegate = dynamic_cast<THistoryItemDelegate*>(CB->itemDelegate()))
        delegate->ItemHeight = std::max(1, ItemHeight);
}

void TFindReplaceWnd::MyUpdate()
{
    TWindowHost* host = TWindowHost::Current();
    // The tool bar follows DFind, which may be the replacement. Everything below shows the find
    // record, whichever of the two takes the commands.
    if (host != nullptr)
        host->UpdateToolbarFormat(DFind->Template, DFind->FontTemplate, &DFind->Absatz, &DFind->Schrift, nullptr);
    const TFindData& f = *FindReplData().Find;
    TDChild* active = ActiveDocumentWindow();
    const TAbsatz* standard = active != nullptr && active->File() != nullptr ? active->File()->GetBasicAb(1) : nullptr;
    QFont font = QApplication::font(EFindWhat);
    font.setPointSize(FEditFontSize);
    // The edit's family comes from the searched font, else from the standard paragraph of the
    // active document, else from the application font already in place.
    if (f.Schrift.NID >= 0)
        font.setFamily(f.Schrift.SchriftFontName());
    else if (standard != nullptr && standard->A[0].Schrift.NID >= 0)
        font.setFamily(standard->A[0].Schrift.SchriftFontName());
    EFindWhat->setFont(font);
    // The reading direction as searched, else as the window's standard.
    int32_t rtl = f.Schrift.GetFontStyle(TSchrift::fsRTL);
    // A 2 means that this source does not decide, so the next one is asked: character format,
    // paragraph format, then the document's standard. If all leave it open, the edit runs left to
    // right.
    if (rtl == 2)
        rtl = f.Absatz.A[0].Schrift.GetFontStyle(TSchrift::fsRTL);
    if (rtl == 2 && standard != nullptr)
        rtl = standard->A[0].Schrift.GetFontStyle(TSchrift::fsRTL);
    // A regular expression is edited left to right even when the searched format is right to left.
    const bool rightToLeft = rtl == 1 && (f.Flags & TFindData::RegularExpression) == 0;
    EFindWhat->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    FindFormatShow->setText(DescribeFormat(f.Template, f.FontTemplate, &f.Absatz, &f.Schrift, false, true));
    FindFontShow->setFont(FontOfSchrift(f.Schrift, QApplication::font(FindFontShow)));
}

void TFindReplaceWnd::MyUpdateFindText()
{
    // Runs after each stored change, so a regular expression is compiled, and its error shown, as
    // the user types.
    BFindNext->setEnabled(CanFind());
}

bool TFindReplaceWnd::CanFind()
{
    const TFindData& f = *FindReplData().Find;
    // With neither text nor a character or paragraph format, a template name or a search area
    // other than the first is enough to search for.
    if (EFindWhat->text().isEmpty() && !f.Schrift.IsDefined() && f.Absatz.IsUndefined(nullptr, true))
        return !f.Template.isEmpty() || !f.FontTemplate.isEmpty() || f.TextType != 0;
    if ((f.Flags & TFindData::RegularExpression) != 0 && !f.Str.isEmpty()) {
        TWindowHost* host = TWindowHost::Current();
        TRegEx re(roMultiLine | roUTF8);
        // The trial compile uses the same case setting as the record. Its error text goes to the
        // status line, and a successful compile clears that line again.
        const bool ok = re.TryCompile(MarkupToRegEx(f.Str, (f.Flags & TFindData::MatchCase) != 0));
        if (host != nullptr)
            host->SetStatusLine(ok ? QString() : re.ErrorText());
        return ok;
    }
    return true;
}

void TFindReplaceWnd::RecordFindReplace(bool Repl)
{
    TFindReplData& data = FindReplData();
    if (Repl)
        ::RecordFindReplace(*data.Repl, nullptr);
    else
        ::RecordFindReplace(*data.Find, data.Find.get());
}

bool TFindReplaceWnd::EFindReplKeyDown(QKeyEvent* event, QComboBox* CB)
{
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    // Down opens the list with or without Alt, F4 only without it, so Alt+F4 is left to the window
    // system.
    if (event->key() != Qt::Key_Down && !(event->key() == Qt::Key_F4 && !alt))
        return false;
    CB->setFocus();
    CB->showPopup();
    return true;
}

void TFindReplaceWnd::ChooseDFind()
{
    QWidget* focused = QApplication::focusWidget();
    // The replacement is chosen only if the focus lies inside this window on a widget tagged 1.
    // With the focus elsewhere or nowhere the commands go to the find data.
    const bool replace = focused != nullptr && isAncestorOf(focused) && focused->property(FindTag).toInt() == 1;
    DFind = replace ? static_cast<TSearchData*>(FindReplData().Repl.get()) : FindReplData().Find.get();
}

intptr_t TFindReplaceWnd::WindowCommand(int32_t id, intptr_t lParam)
{
    // The focus may have moved since the last command, so the target is chosen anew before
    // anything is changed.
    ChooseDFind();
    const TCommandArg arg = ArgFromLParam(TDChildCommands::ArgFormOf(id), lParam);
    const bool replace = DFind == FindReplData().Repl.get();
    if (!ApplyFindFormatCommand(*DFind, id, arg, lParam, replace))
        return 0;
    MyUpdate();
    MyUpdateFindText();
    return 1;
}

TDChild* TFindReplaceWnd::ActiveDocumentWindow()
{
    TWindowHost* host = TWindowHost::Current();
    if (host == nullptr)
        return nullptr;
    if (TDChild* child = host->ActiveDChild())
        return child;
    // Falls back to the current MDI subwindow when the host names no active document window, and
    // gives null if that holds something else.
    QMdiArea* area = host->MdiArea();
    QMdiSubWindow* current = area != nullptr ? area->currentSubWindow() : nullptr;
    return current != nullptr ? dynamic_cast<TDChild*>(current->widget()) : nullptr;
}

void TFindReplaceWnd::FindPlainClick()
{
    // Clears the formats and template names of the find data, not of DFind. Text, options and
    // search area stay.
    TFindData& f = *FindReplData().Find;
    f.Schrift.Undefine();
    f.Absatz.Undefine();
    f.Template.clear();
    f.FontTemplate.clear();
    MyUpdate();
    MyUpdateFindText();
}

void TFindReplaceWnd::FindParagraphClick()
{
    // The dialog works on the record itself; a refresh is needed only when it reports a change by
    // returning true.
    if (TFormatDialogs::Current().ParagraphDialog(this, FindReplData().Find->Absatz, 0, false, 0)) {
        MyUpdate();
        MyUpdateFindText();
    }
}

void TFindReplaceWnd::FindFontClick()
{
    if (TFormatDialogs::Current().FontDialog(this, FindReplData().Find->Schrift, 1, 1)) {
        MyUpdate();
        MyUpdateFindText();
    }
}

void TFindReplaceWnd::CBFindWhatClick(int index)
{
    TFindHistory& h = History();
    // An index out of range or an empty slot loads nothing, and the focus still returns to the
    // edit. A valid entry is assigned to the record, so later typing does not alter the history.
    if (index >= 0 && size_t(index) < h.size() && h[size_t(index)]) {
        FindReplData().Find->AssignFrom(*h[size_t(index)]);
        FindDataToControls();
    }
    EFindWhat->setFocus();
}

void TFindReplaceWnd::EFindWhatExit()
{
    // Clears text that converted to an empty pattern, so the edit does not show something the
    // record lacks. The record is empty already, so the signal is blocked.
    if (FindReplData().Find->Str.isEmpty() && !EFindWhat->text().isEmpty()) {
        const QSignalBlocker quiet(EFindWhat);
        EFindWhat->clear();
    }
}

void TFindReplaceWnd::BSaveClick()
{
    QString value = QString::fromUtf8(FindReplData().ToString());
    TRegStringDlg dlg(this, LoadStr(SaveSearchTitle), LoadStr(SaveSearchLabel), SavedSearchesSection, QString(), &value,
                      false);
    dlg.exec();
}

void TFindReplaceWnd::BLoadClick()
{
    QString value;
    TRegStringDlg dlg(this, LoadStr(LoadSearchTitle), LoadStr(LoadSearchLabel), SavedSearchesSection, QString(), &value,
                      true);
    // Cancelling leaves the present search as it was.
    if (dlg.exec() != QDialog::Accepted)
        return;
    FindReplData().FromString(value.toUtf8());
    FindDataToControls();
}

bool TFindReplaceWnd::event(QEvent* e)
{
    if (e->type() == QEvent::WindowDeactivate && FindWindowHooks().ClearSearchUntil)
        FindWindowHooks().ClearSearchUntil();
    if (e->type() == QEvent::WindowActivate) {
        // Done before the base class handles the activation, so that DFind already fits the
        // focused field.
        ChooseDFind();
        // The base makes this window the target; a window that was not
        // shows what the last target changed meanwhile.
        TWindowHost* host = TWindowHost::Current();
        // The test has to precede the base call, after which this window would be the target and
        // the comparison would always fail.
        if (host != nullptr && host->CommandTarget() != this)
            MyUpdate();
    }
    return TOtherWindow::event(e);
}

void TFindReplaceWnd::showEvent(QShowEvent* e)
{
    TOtherWindow::showEvent(e);
    // Showing a widget can change its style and font, so heights and placement are worked out
    // again.
    SetEditFontSize(FEditFontSize);
    if (!FPlaced && parentWidget() != nullptr) {
        // First shown over the upper right of the main window's client area,
        // where it leaves the menus and the start of the text free.
        FPlaced = true;
        const QRect owner = parentWidget()->window()->geometry();
        // With an owner from 0 to 1279 and a window 400 wide the left edge is 1279 - 400 - 16 =
        // 863. An owner too narrow for that gets the window at its own left edge. Later shows keep
        // the position.
        move(std::max(owner.left(), owner.right() - frameGeometry().width() - 16), owner.top() + 96);
    }
}

void TFindReplaceWnd::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TOtherWindow::keyPressEvent(e);
}

void TFindReplaceWnd::closeEvent(QCloseEvent* e)
{
    // The size is saved when the window closes, not at each press of A- or A+.
    Settings().WriteInteger(SettingsSection, FontSizeKey, FEditFontSize);
    // Deletion follows only later, so the pointer is cleared now to keep the closing window from
    // being reused. Another window registered meanwhile keeps its entry.
    if (FindReplaceWnd() == this)
        FindReplaceWnd() = nullptr;
    TOtherWindow::closeEvent(e);
}

bool TFindReplaceWnd::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == FFindBox && e->type() == QEvent::Resize)
        PlaceEditOverList();
    if (watched == EFindWhat) {
        // A key that opens the list is used up here; other keys go on to the edit.
        if (e->type() == QEvent::KeyPress && EFindReplKeyDown(static_cast<QKeyEvent*>(e), CBFindWhat))
            return true;
        // The focus event itself is passed on, since the edit has to see it to hide its cursor.
        if (e->type() == QEvent::FocusOut)
            EFindWhatExit();
    }
    return TOtherWindow::eventFilter(watched, e);
}
