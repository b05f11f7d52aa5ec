/*
 * Shows what the active keyboard layout can type and sends a chosen item to the main window.
 * RefreshKeyboard fills the list with the keyboard's own item strings; the delegate, the code
 * label and the insertion each hand such a string back to the keyboard to get text, keys or code
 * point. Font size drives the geometry: each change passes through SetFontSize, which limits it
 * and has ArrangeColumns lay out the grid again. The global keyboard can be absent, so it is
 * fetched and tested at each use.
 */
#include "app/keyboard/TKeymapDlg.h"

#include "app/mainwindow/TMainForm.h"
#include "core/files/TQRXIniFile.h"
#include "core/keyboard/TKeyboard.h"
#include "core/text/Cp1252Text.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

constexpr int32_t HelpContextKeymap = 5013;
constexpr int32_t KeyboardMapCaption = 339;  // "Keyboard Map: %s"
constexpr int32_t FontStep = 2;              // pixels per button click or wheel notch
constexpr int ColumnRoom = 48;               // pixels beside an item's characters for its keys
constexpr int TextLeft = 3;                  // pixels
constexpr int BottomRoom = 30;               // the tool window's own buttons sit there

// The guarded pointer turns null by itself when the map is deleted, which lets ShowKeymapDlg make
// a new one.
QPointer<TKeymapDlg>& OpenMap()
{
    static QPointer<TKeymapDlg> map;
    return map;
}

// A character of the C1 range is shown as the Windows-1252 character of
// its byte, as the definitions were written with those.
QString Shown(QString text)
{
    // Only the first character is replaced. Codes from 160 to 254 are the same in Windows-1252 and
    // Unicode, so the conversion matters for 128 to 159.
    if (!text.isEmpty() && text[0].unicode() >= 128 && text[0].unicode() <= 254)
        text[0] = QChar(AnsiCharToWide(uint8_t(text[0].unicode())));
    return text;
}

// Draws an item: what it produces in the map's face, then ": " and the
// keys that type it.
class TKeymapItemDelegate : public QStyledItemDelegate {
public:
    // The map is the delegate's parent as well as its source of face and size, so FMap stays valid
    // for as long as the delegate is used.
    TKeymapItemDelegate(TKeymapDlg& map) : QStyledItemDelegate(&map), FMap(map) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TKeyboard* keyboard = Keyboard();
        const QString item = index.data().toString();
        // A selected item is drawn as highlighted only while the list has the focus.
        const bool highlit = (option.state & QStyle::State_Selected) && (option.state & QStyle::State_HasFocus);
        const QPalette& palette = option.palette;
        painter->save();
        painter->fillRect(option.rect, highlit ? palette.highlight() : palette.base());
        if (highlit) {
            painter->setPen(Qt::black);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        const QString produced = keyboard != nullptr ? Shown(keyboard->ListboxItemToText(item)) : QString();
        // The baseline lies a quarter of the row's height above its bottom, which leaves room for
        // descenders: 7 pixels in a row of 29.
        const int baseline = option.rect.bottom() - option.rect.height() / 4;
        QFont face = FMap.FontName().isEmpty() ? QApplication::font() : QFont(FMap.FontName());
        face.setPixelSize(FMap.FontSize());
        painter->setFont(face);
        painter->setPen(highlit ? palette.highlightedText().color() : palette.text().color());
        const int left = option.rect.left() + TextLeft;
        painter->drawText(QPoint(left, baseline), produced);
        const int textEnd = left + QFontMetrics(face).horizontalAdvance(produced);
        // The colon starts at least three quarters of the font size from the text's left edge, 16
        // pixels at size 22, so the keys line up below each other after narrow characters. Wider
        // text pushes the colon to the right.
        int x = std::max(left + FMap.FontSize() * 3 / 4, textEnd);
        painter->setFont(QApplication::font());
        painter->setPen(palette.color(QPalette::Disabled, QPalette::Text));
        const QString colon = QStringLiteral(": ");
        painter->drawText(QPoint(x, baseline), colon);
        x += QFontMetrics(QApplication::font()).horizontalAdvance(colon);
        painter->setPen(highlit ? palette.highlightedText().color() : palette.text().color());
        painter->drawText(QPoint(x, baseline), keyboard != nullptr ? keyboard->ListboxItemKeys(item) : QString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // The height must agree with the map's ItemHeight, which sets the grid. At size 22 the
        // hint is 70 by 29 pixels.
        return QSize(FMap.FontSize() + ColumnRoom, FMap.FontSize() * 4 / 3);
    }

private:
    TKeymapDlg& FMap;
};

}  // namespace

TKeymapDlg* KeymapDlg()
{
    return OpenMap().data();
}

void ShowKeymapDlg(const QString& fontName)
{
    // An open map is used again; a new one is also entered in the main window's list of tool
    // windows, when there is a main window.
    if (!OpenMap()) {
        OpenMap() = new TKeymapDlg(MainForm());
        if (MainForm() != nullptr)
            MainForm()->ToolWindows.push_back(OpenMap().data());  // hides with the others for the preview
    }
    // Face and contents are set before the window is shown. The focus goes to the list last, which
    // also lets the delegate draw the selected item as highlighted.
    TKeymapDlg* map = OpenMap();
    map->SetFontName(fontName);
    map->RefreshKeyboard();
    map->show();
    map->raise();
    map->activateWindow();
    map->LBChars->setFocus();
}

TKeymapDlg::TKeymapDlg(QWidget* owner) : TFrmSizeableDesigner(owner)
{
    setWindowTitle(QStringLiteral("Keyboard Map"));
    HelpContext = HelpContextKeymap;
    // Qt holds back the resize event of a hidden window until it is shown; by then LBChars, which
    // resizeEvent uses, has been made.
    resize(420, 300);
    LBChars = new QListWidget(this);
    LBChars->setObjectName(QStringLiteral("LBChars"));
    LBChars->setItemDelegate(new TKeymapItemDelegate(*this));
    LBChars->setSortingEnabled(true);
    LBChars->setFlow(QListView::TopToBottom);
    LBChars->setWrapping(true);
    LBChars->setResizeMode(QListView::Adjust);
    // All items share the size that the delegate derives from the font size, so Qt need not
    // measure each one.
    LBChars->setUniformItemSizes(true);
    // Wheel events reach the list's viewport, not the list itself, so the filter for Ctrl+wheel
    // has to sit there.
    LBChars->viewport()->installEventFilter(this);
    LUnicode = new QLabel(this);
    LUnicode->setObjectName(QStringLiteral("LUnicode"));
    SBPlus = new QToolButton(this);
    SBPlus->setText(QStringLiteral("+"));
    SBMinus = new QToolButton(this);
    SBMinus->setText(QStringLiteral("\u2212"));
    BInsert = new QPushButton(QStringLiteral("&Insert"), this);
    BInsert->setDefault(true);
    BClose = new QPushButton(QStringLiteral("Close"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SBMinus);
    buttons->addWidget(SBPlus);
    buttons->addWidget(LUnicode, 1);
    buttons->addWidget(BInsert);
    buttons->addWidget(BClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, BottomRoom);
    layout->addWidget(LBChars, 1);
    layout->addLayout(buttons);

    connect(SBPlus, &QToolButton::clicked, this, [this] { SetFontSize(FFontSize + FontStep); });
    connect(SBMinus, &QToolButton::clicked, this, [this] { SetFontSize(FFontSize - FontStep); });
    connect(LBChars, &QListWidget::currentRowChanged, this, [this] { ShowCode(); });
    connect(LBChars, &QListWidget::itemDoubleClicked, this, [this] { InsertSelected(); });
    connect(BInsert, &QPushButton::clicked, this, [this] { InsertSelected(); });
    connect(BClose, &QPushButton::clicked, this, &QWidget::close);
}

TKeymapDlg::~TKeymapDlg() = default;

void TKeymapDlg::LoadSettings()
{
    TFrmSizeableDesigner::LoadSettings();
    // The stored number passes through SetFontSize, so a value outside 16 to 72 in the settings is
    // brought into range: 100 becomes 72.
    SetFontSize(Settings().ReadInteger(GetSettingsSection(), QStringLiteral("FontSize"), DefaultFontSize));
}

void TKeymapDlg::SaveSettings()
{
    TFrmSizeableDesigner::SaveSettings();
    Settings().WriteInteger(GetSettingsSection(), QStringLiteral("FontSize"), FFontSize);
}

void TKeymapDlg::RefreshKeyboard()
{
    // Refilling drops the selection, so the code label is emptied at the end as well. Without a
    // keyboard the list stays empty and the caption has no name.
    LBChars->clear();
    const TKeyboard* keyboard = Keyboard();
    if (keyboard != nullptr)
        LBChars->addItems(keyboard->ListboxItems());
    setWindowTitle(LoadStr(KeyboardMapCaption).replace(QStringLiteral("%s"),
                                                       keyboard != nullptr ? keyboard->GetName() : QString()));
    LUnicode->clear();
}

void TKeymapDlg::SetFontName(const QString& name)
{
    // Row and column sizes depend on the font size and not on the face, so a new face needs only a
    // repaint.
    if (name == FFontName)
        return;
    FFontName = name;
    LBChars->viewport()->update();
}

void TKeymapDlg::SetFontSize(int32_t size)
{
    // The limit applies to buttons, wheel and settings alike; at 72 a further step up leaves 72.
    FFontSize = std::clamp(size, MinFontSize, MaxFontSize);
    ArrangeColumns();
}

int32_t TKeymapDlg::ItemHeight() const
{
    // Integer arithmetic rounds down: 22 * 4 / 3 is 29.
    return FFontSize * 4 / 3;
}

// As many columns as items of the height, with room for their keys, fit.
void TKeymapDlg::ArrangeColumns()
{
    const int width = LBChars->viewport()->width();
    // A viewport 400 pixels wide at font size 22 holds 400 / (29 + 48) = 5 columns, each then
    // widened to 80 pixels so that they fill the width. At least one column is kept, which also
    // prevents a division by zero in a very narrow window.
    const int columns = std::max(1, width / (ItemHeight() + ColumnRoom));
    LBChars->setGridSize(QSize(std::max(1, width / columns), ItemHeight()));
    // The layout is redone at once, as a new grid size changes where every item lies.
    LBChars->doItemsLayout();
    LBChars->viewport()->update();
}

void TKeymapDlg::resizeEvent(QResizeEvent* event)
{
    TFrmSizeableDesigner::resizeEvent(event);
    ArrangeColumns();
}

bool TKeymapDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LBChars->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Qt reports 120 units for one notch of a usual wheel; 240 gives two notches and so 4
            // pixels more, while negative values make the font smaller.
            const int notches = wheel->angleDelta().y() / 120;
            SetFontSize(FFontSize + FontStep * notches);
            // The event ends here, so the list does not scroll while the size changes.
            return true;
        }
    }
    return TFrmSizeableDesigner::eventFilter(watched, event);
}

void TKeymapDlg::ShowCode()
{
    const TKeyboard* keyboard = Keyboard();
    const QListWidgetItem* item = LBChars->currentItem();
    // 0 stands for no code point and leaves the label empty, whether the keyboard, the item or a
    // single character to show is lacking.
    const char32_t c = keyboard != nullptr && item != nullptr ? keyboard->ListboxItemToUTF32(item->text()) : 0;
    // At least four hexadecimal digits are shown, padded with zeros, and five above U+FFFF: 0xE9
    // gives "U+00E9" and 0x1F600 gives "U+1F600".
    LUnicode->setText(c == 0 ? QString()
                             : QStringLiteral("U+%1").arg(uint32_t(c), c > 0xFFFF ? 5 : 4, 16, QLatin1Char('0')).toUpper());
}

void TKeymapDlg::InsertSelected()
{
    const TKeyboard* keyboard = Keyboard();
    const QListWidgetItem* item = LBChars->currentItem();
    // A double click and the Insert button both end here, and the button can be pressed with
    // nothing selected.
    if (keyboard == nullptr || item == nullptr || MainForm() == nullptr)
        return;
    // The main window gets the text as the keyboard returns it; the replacement made by Shown is
    // for drawing only.
    MainForm()->PassString(keyboard->ListboxItemToText(item->text()));
}
