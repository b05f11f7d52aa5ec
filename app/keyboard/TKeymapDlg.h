#pragma once

#include "editor/toolwindows/TFrmDesigner.h"

#include <QString>
#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class QWheelEvent;

// The keyboard map: a sizeable tool window listing what the active layout
// produces, one item per key and per one-character combination, each drawn
// in the map's face with the keys that type it. The list's font height
// (16 to 72 pixels, "KeyMap"/"FontSize") sets the item height and so the
// number of columns. Insert types the chosen item into the command target.
// One at most, owned by the main window; it frees itself when closed.
class TKeymapDlg : public TFrmSizeableDesigner {
    Q_OBJECT
public:
    static constexpr int32_t MinFontSize = 16;
    static constexpr int32_t MaxFontSize = 72;
    static constexpr int32_t DefaultFontSize = 22;

    explicit TKeymapDlg(QWidget* owner);
    ~TKeymapDlg() override;

    QString GetSettingsSection() const override { return QStringLiteral("KeyMap"); }
    void LoadSettings() override;
    void SaveSettings() override;

    // Refills the list from the active layout; the caption names it.
    void RefreshKeyboard();
    // The face the list draws in; empty: the program's default font.
    void SetFontName(const QString& name);
    QString FontName() const { return FFontName; }
    int32_t FontSize() const { return FFontSize; }
    void SetFontSize(int32_t size);
    // Types the selected item's text into the command target.
    void InsertSelected();

    QListWidget* LBChars = nullptr;
    QLabel* LUnicode = nullptr;
    QToolButton* SBPlus = nullptr;
    QToolButton* SBMinus = nullptr;
    QPushButton* BInsert = nullptr;
    QPushButton* BClose = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCode();
    void ArrangeColumns();
    int32_t ItemHeight() const;

    QString FFontName;
    int32_t FFontSize = DefaultFontSize;  // pixels
};

// The open keyboard map, none while there is none.
TKeymapDlg* KeymapDlg();
// Makes the map when there is none (owned by the main window), sets its
// face, shows it and gives it the focus.
void ShowKeymapDlg(const QString& fontName);
