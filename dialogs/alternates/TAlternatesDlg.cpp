/*
 * Lets the user pick an OpenType alternate from a list of drawn glyphs. The constructor prepares
 * the text and the font, counts the alternates and throws when there is nothing to offer, so a
 * dialog that exists has at least two rows. The item delegate calls back into DrawItem for each
 * row, and eventFilter turns keys and mouse releases into Choose or an abort. Sch and FM are
 * shared by all rows, so DrawItem must set the row's alternate before it prints.
 */
#include "dialogs/alternates/TAlternatesDlg.h"

#include "core/numbers/Units.h"
#include "dialogs/formatdescription/TItemCanvas.h"
#include "editor/popups/TZKForm.h"
#include "layout/shaping/OpenTypeTags.h"
#include "layout/shaping/TFMUsp10OT.h"
#include "layout/shaping/TOpenTypeString.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "platform/UniscribeLevel.h"
#include "platform/draw/TDeviceContext.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Room kept free below the list on a small screen.
constexpr int AlternatesScreenMargin = 100;

// The dialog is the delegate's QObject parent and owns it, which keeps the reference FDialog valid
// while rows are painted.
class TAlternateItemDelegate : public QStyledItemDelegate {
public:
    explicit TAlternateItemDelegate(TAlternatesDlg& dialog) : QStyledItemDelegate(&dialog), FDialog(dialog) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        TItemCanvas canvas(*painter, option.rect);
        canvas.DC().SetWindowOrg(0, 0);
        FDialog.DrawItem(canvas.DC(), index.row(), QRect(QPoint(0, 0), option.rect.size()), ItemStateOf(option));
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // The width agrees with the one PlaceAt gives the window.
        return QSize(2 * TAlternatesDlg::ItemHeight, TAlternatesDlg::ItemHeight);
    }

private:
    TAlternatesDlg& FDialog;
};

}  // namespace

TAlternatesDlg::TAlternatesDlg(QWidget* AOwner, QPoint Posi, const TSchrift& ASchrift, const QString& AStr,
                               int32_t AotTable, int32_t* AAlt)
    : QDialog(AOwner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), PAlt(AAlt), otTable(AotTable)
{
    if (UniscribeLevel::Get() != UniscribeLevel::Full || AStr.isEmpty() || AStr.startsWith(u' '))
        throw ESilentAbort();
    LBAlt = new QListWidget(this);
    LBAlt->setObjectName(QStringLiteral("LBAlt"));
    QFont font = LBAlt->font();
    font.setPointSize(ListPointSize);
    LBAlt->setFont(font);
    LBAlt->setUniformItemSizes(true);
    LBAlt->setItemDelegate(new TAlternateItemDelegate(*this));
    LBAlt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LBAlt);

    Str = std::make_unique<TOpenTypeString>();
    Str->Append(AStr);
    FM = std::make_unique<TFMUsp10OT>();
    Sch = ASchrift;
    Sch.Size = ListPointSize * 10;
    // The alternates are counted on the format without any selection, whatever the caller's format
    // had set.
    Sch.OTFlags.FAlternate = 0;
    FM->SetSchrift(Sch, false, 0, true);
    nAlt = FM->GetNAlternates(AStr, AlternateFeatureTag(int16_t(otTable)));
    // The count includes row 0, the glyph without alternate, so 1 means there is nothing to
    // choose.
    if (nAlt <= 1) {
        TAppContext::Current().UI().Beep();
        throw ESilentAbort();
    }
    // The captions are never drawn: the items show the glyphs.
    for (int32_t i = 1; i <= nAlt; ++i)
        LBAlt->addItem(QString::number(i));
    LBAlt->setCurrentRow(0);
    // Qt sends keys to the list but mouse events to its viewport, so both need the filter.
    LBAlt->installEventFilter(this);
    LBAlt->viewport()->installEventFilter(this);
    PlaceAt(Posi);
}

TAlternatesDlg::~TAlternatesDlg()
{
    // The list is destroyed later, by the base class, when this class's eventFilter is already
    // gone.
    if (LBAlt != nullptr) {
        LBAlt->removeEventFilter(this);
        LBAlt->viewport()->removeEventFilter(this);
    }
}

void TAlternatesDlg::PlaceAt(QPoint Posi)
{
    const QSize screen = ScreenSize();
    // On a screen 768 high, 4 rows give 125 pixels, while 40 rows are held to 668 and the list
    // scrolls.
    const int h = std::min(screen.height() - AlternatesScreenMargin, ItemHeight * nAlt + 5);
    const int w = 2 * ItemHeight;
    setFixedSize(w, h);
    // Moves the window left or up where it would cross the right or bottom edge.
    move(std::min(Posi.x(), screen.width() - w), std::min(Posi.y(), screen.height() - h));
}

void TAlternatesDlg::DrawItem(TDeviceContext& DC, int32_t i, const QRect& Rect, uint32_t State)
{
    DC.SaveDC();
    DC.FillRect(Rect.left(), Rect.top(), Rect.left() + Rect.width(), Rect.top() + Rect.height(),
                TBrush{false, ItemFillColor(State)});
    DC.SetTextColor(ItemTextColor(State));
    // Row 0 must be plain 0, without the kind bits; with otTable 2048, row 3 selects 2051.
    Sch.OTFlags.FAlternate = int16_t(i == 0 ? 0 : (otTable | i));
    FM->SetSchrift(Sch, false, 0, true);
    TDeviceMapping mapping(DC.DpiX(), DC.DpiY());
    SetupDC(mapping, 1.0);
    DC.SetMapping(mapping);
    // The pixel position has to be converted with the mapping just set. In a row 30 high the text
    // starts 8 pixels in and 23 down.
    const int32_t x = PixelToLuX(mapping, Rect.left() + int32_t(std::lround(Rect.height() * 0.25)));
    const int32_t y = PixelToLuY(mapping, Rect.top() + int32_t(std::lround(Rect.height() * 0.75)));
    FM->Print(DC, QPoint(x, y), nullptr, *Str);
    DC.RestoreDC(-1);
}

void TAlternatesDlg::Choose()
{
    // Qt gives -1 when no row is current, which counts as row 0. The bare row is stored, without
    // otTable.
    if (PAlt != nullptr)
        *PAlt = std::max(0, LBAlt->currentRow());
    accept();
}

bool TAlternatesDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LBAlt && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Choose();
            return true;
        }
        // Caught before QDialog sees it, as its own handling of Esc would close with 0 instead of
        // ModalAbort.
        if (key == Qt::Key_Escape) {
            done(ModalAbort);
            return true;
        }
    }
    // The press has already made the row under the mouse current, so the release can take it.
    if (event->type() == QEvent::MouseButtonRelease && watched == LBAlt->viewport()) {
        Choose();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
