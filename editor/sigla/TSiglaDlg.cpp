/*
 * Lists the sigla of a document format in columns and either sends the chosen ones to the command
 * target or writes them into the caller's byte array. NeueSiglen fills the list in the order of
 * the format's Sigla, and the code afterwards pairs row i with Sigla[i], so the rows must not be
 * sorted or filtered. Widths reported while sigla are drawn set the column width, and the font
 * height sets the row height. Bounds and font height are read in the constructor and written in
 * the destructor. Closing the window emits Finished, which ends the loop in ExecuteModal.
 */
#include "editor/sigla/TSiglaDlg.h"

#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "core/text/SpaceCodes.h"
#include "core/witnesses/TSiglum.h"
#include "dialogs/sigla/TSiglumItemDelegate.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "editor/apparatus/TAppWnd.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TCommandTarget.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "witnesses/sigla/SiglaWindowBounds.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int32_t InsertSiglumCommand = 41015;
const QString SiglaWindowSection = QStringLiteral("SiglaWindow");

// The QPointer turns null by itself when the window is destroyed, so Current() never returns a
// dangling pointer although the window deletes itself on closing.
QPointer<TSiglaDlg>& TheSiglaDlg()
{
    static QPointer<TSiglaDlg> window;
    return window;
}

// The height of a menu line, which the list takes for its rows.
int32_t MenuItemHeight()
{
    return QFontMetrics(QApplication::font("QMenu")).height() + 4;
}

}  // namespace

TSiglaDlg::TSiglaDlg(QWidget* owner, TDateiFormat* format, std::vector<uint8_t>* sel)
    : TTransparentForm(owner, Qt::Tool | Qt::WindowStaysOnTopHint), FSel(sel)
{
    setObjectName(QStringLiteral("SiglaDlg"));
    setWindowTitle(QStringLiteral("Sigla"));
    setAttribute(Qt::WA_DeleteOnClose);
    TheSiglaDlg() = this;
    // Must be set before BuildControls, which passes it to the delegate. ReadBounds in turn needs
    // the list and the delegate, because it ends in ApplyFontHeight.
    FItemHeight = MenuItemHeight();
    FFontHeight = FItemHeight;
    BuildControls();
    resize(300, 200);
    ReadBounds();
    SetTransparencyMode(Preferences().ToolWndTransparency);
    NeueSiglen(format, true);
}

TSiglaDlg::~TSiglaDlg()
{
    WriteBounds();
}

TSiglaDlg* TSiglaDlg::Current()
{
    return TheSiglaDlg().data();
}

void TSiglaDlg::BuildControls()
{
    LBSigla = new QListWidget(this);
    LBSigla->setObjectName(QStringLiteral("LBSigla"));
    LBSigla->setSelectionMode(QAbstractItemView::MultiSelection);
    LBSigla->setViewMode(QListView::ListMode);
    LBSigla->setFlow(QListView::LeftToRight);
    LBSigla->setWrapping(true);
    LBSigla->setResizeMode(QListView::Adjust);
    LBSigla->setUniformItemSizes(true);
    // The lambdas read FFormat and FRealm at the moment they are called, so the delegate follows a
    // change of either without being told.
    FDelegate = new TSiglumItemDelegate(
        *LBSigla, [this] { return FFormat; }, [this] { return FRealm; }, FItemHeight);
    FDelegate->Drawn = [this](int32_t width) { SiglumDrawn(width); };
    LBSigla->setItemDelegate(FDelegate);
    BOK = new QPushButton(QStringLiteral("&Insert"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setDefault(true);
    BCancel = new QPushButton(this);
    BCancel->setObjectName(QStringLiteral("BCancel"));
    BCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    BZoomIn = new QPushButton(QStringLiteral("+"), this);
    BZoomIn->setObjectName(QStringLiteral("BZoomIn"));
    BZoomIn->setToolTip(QStringLiteral("Larger font"));
    BZoomOut = new QPushButton(QStringLiteral("-"), this);
    BZoomOut->setObjectName(QStringLiteral("BZoomOut"));
    BZoomOut->setToolTip(QStringLiteral("Smaller font"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BOK);
    buttons->addWidget(BZoomIn);
    buttons->addWidget(BZoomOut);
    buttons->addStretch();
    buttons->addWidget(BCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(LBSigla, 1);
    layout->addLayout(buttons);
    connect(BOK, &QPushButton::clicked, this, &TSiglaDlg::BOKClick);
    connect(LBSigla, &QListWidget::itemDoubleClicked, this, &TSiglaDlg::BOKClick);
    connect(BCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(BZoomIn, &QPushButton::clicked, this, [this] { ChangeFontHeight(1); });
    connect(BZoomOut, &QPushButton::clicked, this, [this] { ChangeFontHeight(-1); });
    // The list itself lets a siglum without witnesses be selected; DropUnusable takes that
    // selection back right afterwards.
    connect(LBSigla, &QListWidget::itemSelectionChanged, this, &TSiglaDlg::DropUnusable);
}

// A left given keeps the window where the settings say instead of centring
// it; whatever is read, the window stays on the screen.
void TSiglaDlg::ReadBounds()
{
    const TSiglaWindowBounds bounds =
        TSiglaWindowBounds::Parse(Settings().ReadString(SiglaWindowSection, QString(), QString()));
    QRect r = bounds.Apply(geometry());
    if (!bounds.Left && parentWidget() != nullptr)
        r.moveCenter(parentWidget()->window()->geometry().center());
    if (bounds.FontHeight)
        FFontHeight = std::clamp(*bounds.FontHeight, SiglaFontMin, SiglaFontMax);
    // The screen check comes after the centring, so a window centred on a parent near the edge is
    // moved back as well as a stored position.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr)
        r = KeptOnScreen(r, screen->geometry());
    setGeometry(r);
    // Also needed when no font height was stored: FFontHeight then still holds the menu line
    // height from the constructor.
    ApplyFontHeight();
}

void TSiglaDlg::WriteBounds()
{
    Settings().WriteString(SiglaWindowSection, QString(), TSiglaWindowBounds::Format(geometry(), FFontHeight));
}

// Replaces the rows by the sigla of the given format; null leaves the list empty. The same format
// is skipped unless force is set, so a caller that has changed the sigla within a format must pass
// force.
void TSiglaDlg::NeueSiglen(TDateiFormat* format, bool force)
{
    if (format == FFormat && !force)
        return;
    FFormat = format;
    // FFormat is already the new format while the old rows are being cleared; without the block,
    // DropUnusable could match old rows against new sigla.
    const QSignalBlocker block(LBSigla);
    LBSigla->clear();
    if (FFormat == nullptr)
        return;
    if (FSel != nullptr)
        std::fill(FSel->begin(), FSel->end(), uint8_t(0));
    for (const TSiglum& sig : FFormat->Sigla)
        LBSigla->addItem(sig.ListBoxText());
    // NoUpdate makes the first row current for the keyboard without selecting it; otherwise Insert
    // would include it unasked.
    if (LBSigla->count() > 0)
        LBSigla->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

// Drops the pointer, which is not owned, and the rows with it when the format shown is signed off.
// Another format leaves the window as it is.
void TSiglaDlg::DateiAbmelden(TDateiFormat* format)
{
    if (format != nullptr && format == FFormat)
        NeueSiglen(nullptr, true);
}

int32_t TSiglaDlg::ColumnCount() const
{
    const int32_t width = LBSigla->viewport()->width();
    // With a width of 300 and a widest siglum of 45 this gives 300 / 45 = 6 columns. The result is
    // at least 1, since LayOutColumns divides by it.
    return std::max(1, width / (FMaxWidth < 2 ? 1 : FMaxWidth));
}

void TSiglaDlg::SiglumDrawn(int32_t width)
{
    // The 5 pixels are a margin. From the initial 10, a siglum 5 wide changes nothing, while one
    // 40 wide raises the maximum to 45. Since the maximum only grows, repainting the same sigla
    // does not lay the columns out again.
    if (width + 5 <= FMaxWidth)
        return;
    FMaxWidth = width + 5;
    LayOutColumns();
}

// The columns share the list's width, each at least as wide as the widest
// siglum drawn.
void TSiglaDlg::LayOutColumns()
{
    const int32_t columns = ColumnCount();
    // At a viewport width of 300 and a widest siglum of 45, the 6 columns are 50 wide each. At a
    // width of 30 there is one column, and it keeps the full 45.
    const int32_t width = std::max(FMaxWidth, LBSigla->viewport()->width() / columns);
    LBSigla->setGridSize(QSize(width, FItemHeight));
}

void TSiglaDlg::ChangeFontHeight(int32_t delta)
{
    FFontHeight = std::clamp(FFontHeight + delta, SiglaFontMin, SiglaFontMax);
    ApplyFontHeight();
}

// The siglum drawing takes the list font's point size as its cell height in
// pixels; the rows are as high.
void TSiglaDlg::ApplyFontHeight()
{
    QFont font = LBSigla->font();
    font.setPointSize(FFontHeight);
    LBSigla->setFont(font);
    FItemHeight = FFontHeight;
    FDelegate->SetRowHeight(FItemHeight);
    LayOutColumns();
    LBSigla->doItemsLayout();
}

// Only sigla that stand for witnesses can be chosen.
void TSiglaDlg::DropUnusable()
{
    if (FFormat == nullptr)
        return;
    // Deselecting a row would emit itemSelectionChanged and call this method again from within its
    // own loop.
    const QSignalBlocker block(LBSigla);
    for (int32_t i = 0; i < LBSigla->count() && i < FFormat->nSigla(); ++i)
        if (LBSigla->item(i)->isSelected() && FFormat->Sigla[size_t(i)].Mss.empty())
            LBSigla->item(i)->setSelected(false);
}

// The host's command target comes first, then its active document window. The result is null when
// there is no host or it has neither.
QWidget* TSiglaDlg::CommandTarget() const
{
    TWindowHost* host = TWindowHost::Current();
    QWidget* target = host != nullptr ? host->CommandTarget() : nullptr;
    if (target == nullptr && host != nullptr)
        target = host->ActiveDChild();
    return target;
}

void TSiglaDlg::InsertSpaceBetween(QWidget& target)
{
    auto* window = dynamic_cast<TDChild*>(&target);
    if (window == nullptr || window->File() == nullptr)
        return;
    TDCFile& part = window->Part();
    const QByteArray space = SpaceKindToCode(part.SpaceZwischenSigla);
    if (space.isEmpty())
        return;
    // The caret is read anew on each call, because the siglum inserted before may have moved it.
    const int32_t at = window->GetPosCaret();
    part.ExpAndInsString(at - 1, at, space, 0, true);
}

// nr counts from 1, so row 0 is sent as 1. A target that takes no commands is passed over
// silently.
void TSiglaDlg::SendInsertSiglum(QWidget& target, int32_t nr)
{
    if (TCommandTarget* commands = CommandTargetOf(&target))
        commands->PerformCommand(InsertSiglumCommand, nr);
}

void TSiglaDlg::BOKClick()
{
    if (FFormat == nullptr)
        return;
    // In this branch the window stays open and FSel is left untouched; the sigla go straight to
    // the target.
    if (FSel == nullptr || Preferences().SiglaWindowStaysOnTop) {
        QWidget* target = CommandTarget();
        if (target == nullptr) {
            TAppContext::Current().UI().Beep();
            return;
        }
        bool first = true;
        for (int32_t i = 0; i < LBSigla->count() && i < FFormat->nSigla(); ++i) {
            if (!LBSigla->item(i)->isSelected())
                continue;
            // The space goes before each siglum but the first: with rows 0, 2 and 5 selected, the
            // target gets 1, space, 3, space, 6.
            if (!first)
                InsertSpaceBetween(*target);
            SendInsertSiglum(*target, i + 1);
            first = false;
        }
        return;
    }
    // Resizes the caller's array to one byte per siglum, so it need not arrive with the right
    // size. Sigla without a row stay 0.
    FSel->assign(size_t(FFormat->nSigla()), 0);
    for (int32_t i = 0; i < LBSigla->count() && i < FFormat->nSigla(); ++i)
        (*FSel)[size_t(i)] = LBSigla->item(i)->isSelected() ? 1 : 0;
    // Must be set before close(), because closeEvent passes it on in Finished.
    FModalOk = true;
    close();
}

// Blocks in a local event loop until closeEvent emits Finished. The result is kept in a local
// variable because the window deletes itself after closing, so the caller must not use its pointer
// afterwards. Closing in another way than by Insert gives false.
bool TSiglaDlg::ExecuteModal()
{
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    bool ok = false;
    connect(this, &TSiglaDlg::Finished, &loop, [&](bool result) {
        ok = result;
        loop.quit();
    });
    show();
    loop.exec();
    return ok;
}

// Activation takes the realm of the caret when the command target is an
// apparatus window, so sigla outside it show grey.
bool TSiglaDlg::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        auto* apparatus = dynamic_cast<TAppWnd*>(CommandTarget());
        const int32_t realm = apparatus != nullptr ? apparatus->GetCaretSiglumRealm() : 0;
        // The delegate takes its realm from FRealm, so a repaint is enough, and only when the
        // value has changed.
        if (realm != FRealm) {
            FRealm = realm;
            LBSigla->viewport()->update();
        }
    }
    return TTransparentForm::event(event);
}

void TSiglaDlg::resizeEvent(QResizeEvent* event)
{
    TTransparentForm::resizeEvent(event);
    LayOutColumns();
}

void TSiglaDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        BOKClick();
        return;
    }
    TTransparentForm::keyPressEvent(event);
}

void TSiglaDlg::closeEvent(QCloseEvent* event)
{
    TTransparentForm::closeEvent(event);
    // A refused close leaves the window open, so a modal run must go on waiting.
    if (event->isAccepted())
        emit Finished(FModalOk);
}
