/*
 * Extends a line edit with layout-driven typing, a character map and a keyboard menu. A key press
 * goes first to the box's shortcuts, then editing keys go to QLineEdit, and remaining text is
 * offered to the main window's keyboard layout before being inserted as typed. The main window is
 * looked up afresh at each use and may be missing; the layout, map and menu then do nothing and
 * ordinary typing goes on. The buttons and the context menu call the same two methods as Ctrl+M
 * and Ctrl+K.
 */
#include "editor/TQRXUnicodeEdit.h"

#include "core/TPreferences.h"
#include "core/TQRXMainBasic.h"
#include "core/keyboard/TKeyboard.h"
#include "core/search/SearchCodes.h"
#include "core/text/LegacyCodePage.h"
#include "editor/toolwindows/TWindowHost.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

constexpr int ButtonWidth = 10;  // pixels
constexpr int TextMargin = 12;   // pixels left of the text, room for the buttons
constexpr int EdgeHeight = 2;    // a window edge, pixels

TQRXMainBasic* MainBasic()
{
    TWindowHost* host = TWindowHost::Current();
    return host != nullptr ? host->MainBasic() : nullptr;
}

// The two glyphs, drawn rather than loaded: a grid of characters and a key row.
QPixmap MapGlyph()
{
    QPixmap glyph(8, 8);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setPen(Qt::darkBlue);
    // Steps of 3 give the positions 0, 3 and 6 on each axis, so nine small squares fit the 8-pixel
    // glyph.
    for (int x = 0; x < 8; x += 3)
        for (int y = 0; y < 8; y += 3)
            painter.drawRect(x, y, 1, 1);
    return glyph;
}

QPixmap KeyboardGlyph()
{
    QPixmap glyph(8, 8);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 1, 7, 5);
    painter.drawLine(2, 4, 5, 4);
    return glyph;
}

// Decides whether a key goes on to the layout and to insertion. The editing keys must be sorted
// out by key code, because their event text is not empty and would pass the last test.
bool IsTextKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return false;  // the box's own keys, which also give control characters
    default:
        break;
    }
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;  // shortcuts
    // Arrows, Home and similar keys carry no text and so stay with QLineEdit.
    return !event.text().isEmpty();
}

// Backspace, Tab and line feed stay the box's; the other control
// characters would only put invisible marks into the text.
bool IsSwallowedControl(char32_t c)
{
    // The gap between the ranges is 8, 9 and 10, which keyPressEvent passes on to QLineEdit.
    return (c >= 1 && c <= 7) || (c >= 11 && c <= 31);
}

}  // namespace

TQRXUnicodeEdit::TQRXUnicodeEdit(QWidget* owner) : QLineEdit(owner)
{
    BuildPopupMenu();
    BMap = MakeButton(QStringLiteral("BMap"), MapGlyph());
    BKbd = MakeButton(QStringLiteral("BKbd"), KeyboardGlyph());
    connect(BMap, &QToolButton::clicked, this, [this] { CharMapDialog(); });
    connect(BKbd, &QToolButton::clicked, this, [this] { KeyboardMenu(); });
    setTextMargins(TextMargin, 0, 0, 0);
    // Needs both buttons, so it must come after the MakeButton calls.
    ArrangeButtons();
}

QToolButton* TQRXUnicodeEdit::MakeButton(const QString& name, const QPixmap& glyph)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setCursor(Qt::ArrowCursor);
    // A click must not take the focus from the box, where the chosen character is to go.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(glyph));
    button->setIconSize(glyph.size());
    button->resize(ButtonWidth, ButtonWidth);
    return button;
}

void TQRXUnicodeEdit::BuildPopupMenu()
{
    FPopup = new QMenu(this);
    FPopup->setObjectName(QStringLiteral("PopupMenu"));
    const auto add = [this](const char* name, const QString& caption, const QKeySequence& keys, auto slot) {
        QAction* action = FPopup->addAction(caption, this, slot);
        // UpdatePopupMenu finds the actions by these names, so the two places must agree.
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetShortcut);  // shown only; the box handles the keys
        return action;
    };
    add("Undo", QStringLiteral("&Undo"), QKeySequence(QStringLiteral("Ctrl+Z")), [this] { undo(); });
    FPopup->addSeparator();
    add("Copy", QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")), [this] { copy(); });
    add("Paste", QStringLiteral("&Paste"), QKeySequence(QStringLiteral("Ctrl+V")), [this] { paste(); });
    add("Cut", QStringLiteral("Cu&t"), QKeySequence(QStringLiteral("Ctrl+X")), [this] { cut(); });
    FPopup->addSeparator();
    add("SelectAll", QStringLiteral("Select &all"), QKeySequence(QStringLiteral("Ctrl+A")), [this] { selectAll(); });
    FPopup->addSeparator();
    add("CharacterMap", QStringLiteral("Cha&racter map"), QKeySequence(QStringLiteral("Ctrl+M")),
        [this] { CharMapDialog(); });
    add("Keyboard", QStringLiteral("&Keyboard"), QKeySequence(QStringLiteral("Ctrl+K")), [this] { KeyboardMenu(); });
}

// Sets the enabled states from the selection, undo history, clipboard and read-only state at this
// moment. It has to run before each showing, as nothing here keeps the items up to date in
// between. An action name not given in BuildPopupMenu would make the lookup return null, which is
// not tested.
void TQRXUnicodeEdit::UpdatePopupMenu()
{
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    const auto item = [this](const char* name) { return FPopup->findChild<QAction*>(QLatin1String(name)); };
    item("Undo")->setEnabled(isUndoAvailable() && !isReadOnly());
    item("Copy")->setEnabled(hasSelectedText());
    item("Cut")->setEnabled(hasSelectedText() && !isReadOnly());
    item("Paste")->setEnabled(clip != nullptr && clip->hasText() && !isReadOnly());
}

QMenu* TQRXUnicodeEdit::PopupMenu()
{
    UpdatePopupMenu();
    return FPopup;
}

void TQRXUnicodeEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // popup() returns at once, unlike exec(), so the menu outlives this handler; it belongs to the
    // box and is reused.
    PopupMenu()->popup(event->globalPos());
    event->accept();
}

// Buttons half the box high less an edge, inside the frame's edge: the
// map's at the top, the keyboard's at the bottom.
void TQRXUnicodeEdit::ArrangeButtons()
{
    // In a box 24 pixels high each button gets 24 / 2 - 2 = 10 pixels: the upper starts at 2, the
    // lower at 24 - 10 - 2 = 12. The lower limit of 1 keeps the height positive in a very flat
    // box.
    const int buttonHeight = std::max(1, height() / 2 - EdgeHeight);
    BMap->setGeometry(EdgeHeight, EdgeHeight, ButtonWidth, buttonHeight);
    BKbd->setGeometry(EdgeHeight, height() - buttonHeight - EdgeHeight, ButtonWidth, buttonHeight);
}

void TQRXUnicodeEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    ArrangeButtons();
}

void TQRXUnicodeEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        ArrangeButtons();
}

QString TQRXUnicodeEdit::FontName() const
{
    return font().family();
}

void TQRXUnicodeEdit::SetFontName(const QString& name)
{
    QFont f = font();
    f.setFamily(name);
    setFont(f);
}

int32_t TQRXUnicodeEdit::FontSize() const
{
    return font().pointSize();
}

void TQRXUnicodeEdit::SetFontSize(int32_t points)
{
    // QFont reports -1 points when its size was set in pixels; passing that value back here leaves
    // the font as it is.
    if (points <= 0)
        return;
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
}

void TQRXUnicodeEdit::SetAnsiText(const QByteArray& text)
{
    setText(FromLegacyCodePage(text));
}

void TQRXUnicodeEdit::keyPressEvent(QKeyEvent* event)
{
    // The modifiers must be Ctrl alone, so Ctrl+Shift+M is not taken as the character map.
    if (event->modifiers() == Qt::ControlModifier) {
        if (event->key() == Qt::Key_M) {
            CharMapDialog();
            return;
        }
        if (event->key() == Qt::Key_K) {
            KeyboardMenu();
            return;
        }
    }
    if (!IsTextKey(*event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    // The layout gets one whole code point, the first of the event's text, even when that is a
    // surrogate pair. The plain insertion below uses the full text.
    const char32_t typed = text.toUcs4().value(0);
    // KeyboardAuto 2 bypasses the layout. When the layout takes the character, it has already
    // inserted its result, so nothing more may be inserted here.
    if (Preferences().KeyboardAuto != 2 && TypeThroughLayout(typed)) {
        event->accept();
        return;
    }
    if (typed == 8 || typed == 9 || typed == 10) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // In a read-only box or for a swallowed control character nothing is inserted, yet the event
    // is still accepted and goes no further.
    if (!IsSwallowedControl(typed) && !isReadOnly())
        insert(text);
    event->accept();
}

char32_t TQRXUnicodeEdit::CharBeforeCaret() const
{
    const int pos = cursorPosition();
    // 0 stands for no character: at the start of the text, or with a selection, which the next
    // insertion will replace anyway.
    if (hasSelectedText() || pos <= 0)
        return 0;
    const QString before = text().left(pos);
    // Two UTF-16 units are enough to hold one character beyond 0xFFFF. After plain letters they
    // hold two characters, and the last one is the one next to the caret.
    const QList<uint> points = before.right(2).toUcs4();
    return points.isEmpty() ? 0 : char32_t(points.last());
}

bool TQRXUnicodeEdit::TypeThroughLayout(char32_t typed)
{
    TQRXMainBasic* main = MainBasic();
    if (main == nullptr || isReadOnly())
        return false;
    const char32_t last = CharBeforeCaret();
    QString result;
    bool backSpace = false;
    main->KeyboardGetResult(last, typed, result, backSpace);
    // An empty result means the layout has nothing for this character; the caller then inserts it
    // as typed.
    if (result.isEmpty())
        return false;
    // Selects the previous character so that the insertion replaces it, as one edit. A character
    // above 0xFFFF takes two positions in a QString, others one. With last 0 there is nothing to
    // take back.
    if (backSpace && last != 0)
        cursorBackward(true, last > 0xFFFF ? 2 : 1);
    insert(result);
    return true;
}

// The character offered: the selection's first, or the special character a
// selected caret code stands for.
void TQRXUnicodeEdit::CharMapDialog()
{
    TQRXMainBasic* main = MainBasic();
    if (main == nullptr)
        return;
    const QString selected = selectedText();
    char32_t offered = 0;
    bool extChar = false;
    const QList<uint> points = selected.toUcs4();
    // A caret code is the caret and the character after it; any further selected text is ignored.
    if (points.size() >= 2 && selected.startsWith(QLatin1Char('^'))) {
        const QString markup = SearchCodesToMarkup(selected.left(2), FWildcards);
        const QList<uint> converted = markup.toUcs4();
        // If the converted markup itself starts with a caret, the character offered is the one
        // after it and extChar tells the map so. Otherwise the first converted character is
        // offered, or 0 if the conversion gave nothing.
        extChar = converted.size() >= 2 && markup.startsWith(QLatin1Char('^'));
        offered = converted.isEmpty() ? 0 : char32_t(converted.value(extChar ? 1 : 0));
    } else if (!points.isEmpty()) {
        offered = char32_t(points.first());
    }
    main->CharMapDialog(this, offered, extChar, FWildcards);
}

void TQRXUnicodeEdit::KeyboardMenu()
{
    TQRXMainBasic* main = MainBasic();
    auto* menu = main != nullptr ? qobject_cast<QMenu*>(main->KeyboardPopupMenu()) : nullptr;
    // The point (0, height()) is the box's lower left corner, turned into screen coordinates.
    if (menu != nullptr)
        menu->popup(mapToGlobal(QPoint(0, height())));
}

void TQRXUnicodeEdit::InsertWideString(const QString& text)
{
    // insert() replaces a selection if there is one, otherwise it adds at the caret.
    insert(MarkupToSearchCodes(text));
}

int32_t TQRXUnicodeEdit::NoInverseAnswer() const
{
    // Either condition alone gives 2: the internal keyboard in effect with TVAutoDisable set, or
    // TastoviaAuto at 2. In all other cases the answer is 1.
    const bool internalRules = KeyboardEffective() && Preferences().TVAutoDisable;
    return internalRules || Preferences().TastoviaAuto == 2 ? 2 : 1;
}
