#pragma once

#include <QLineEdit>
#include <QString>
#include <cstdint>

class QMenu;
class QToolButton;

// The single-line edit box for text in any script: it types through the
// program's internal keyboard layout (two-key combinations replace the
// character before the caret), swallows control characters, and carries
// two small buttons at its left edge, inside a 12-pixel text margin: the
// character map (top) and the keyboard menu (bottom). Its context menu
// adds the two as Ctrl+M and Ctrl+K. It reaches the layout, the character
// map and the keyboard menu through the main window (TQRXMainBasic); with
// no main window it is a plain edit box.
class TQRXUnicodeEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TQRXUnicodeEdit(QWidget* owner = nullptr);

    // The character map also offers the search wildcards.
    bool Wildcards() const { return FWildcards; }
    void SetWildcards(bool on) { FWildcards = on; }

    QString FontName() const;
    void SetFontName(const QString& name);
    int32_t FontSize() const;  // points
    void SetFontSize(int32_t points);
    // Text of the legacy 8-bit code page.
    void SetAnsiText(const QByteArray& text);

    void CharMapDialog();
    // Pops the main window's keyboard menu up below the box.
    void KeyboardMenu();
    // Text from the character map: marked-up text, shown as search codes,
    // replaces the selection.
    void InsertWideString(const QString& text);
    // What the outside keyboard program is told when it asks whether it may
    // act here: 2 it must not, 1 it may.
    int32_t NoInverseAnswer() const;

    // The context menu as it pops up now (enabled items follow the box).
    QMenu* PopupMenu();
    QToolButton* BMap = nullptr;
    QToolButton* BKbd = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildPopupMenu();
    void UpdatePopupMenu();
    QToolButton* MakeButton(const QString& name, const QPixmap& glyph);
    void ArrangeButtons();
    // True when the layout took the typed character.
    bool TypeThroughLayout(char32_t typed);
    char32_t CharBeforeCaret() const;

    QMenu* FPopup = nullptr;  // owned by the box
    bool FWildcards = false;
};
