#pragma once

#include "editor/popups/TTransparentForm.h"

#include <QPointer>
#include <cstdint>
#include <vector>

class QListWidget;
class QPushButton;
class TDateiFormat;
class TSiglumItemDelegate;

// The "Sigla" window: the sigla of the active document in several columns
// as wide as the widest siglum drawn; "Insert" puts the chosen sigla at the
// caret of the command target, or, run modally with a selection array,
// returns the choice. Sigla without witnesses cannot be chosen. There is at
// most one; its bounds and font height persist in settings section
// "SiglaWindow" (left, top, width, height, font height).
class TSiglaDlg : public TTransparentForm {
    Q_OBJECT
public:
    // Sel: one byte per siglum, filled on Insert of a modal run; none for the
    // window that stays open.
    TSiglaDlg(QWidget* owner, TDateiFormat* format, std::vector<uint8_t>* sel);
    ~TSiglaDlg() override;

    // The program's sigla window while there is one.
    static TSiglaDlg* Current();

    void NeueSiglen(TDateiFormat* format, bool force);
    void DateiAbmelden(TDateiFormat* format);
    TDateiFormat* Format() const { return FFormat; }
    int32_t MaxWidth() const { return FMaxWidth; }
    int32_t FontHeight() const { return FFontHeight; }
    int32_t Realm() const { return FRealm; }
    // Columns for the list's width at the widest siglum drawn.
    int32_t ColumnCount() const;
    void ChangeFontHeight(int32_t delta);
    // A drawn siglum's width; a wider one lays the columns out again.
    void SiglumDrawn(int32_t width);

    void BOKClick();
    // Runs modally; true on Insert.
    bool ExecuteModal();

    QListWidget* LBSigla = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* BCancel = nullptr;
    QPushButton* BZoomIn = nullptr;
    QPushButton* BZoomOut = nullptr;

signals:
    void Finished(bool ok);

protected:
    // Where Insert goes and how; the tests record them instead.
    virtual QWidget* CommandTarget() const;
    virtual void InsertSpaceBetween(QWidget& target);
    virtual void SendInsertSiglum(QWidget& target, int32_t nr);

    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void ReadBounds();
    void WriteBounds();
    void DropUnusable();
    void LayOutColumns();
    void ApplyFontHeight();

    TDateiFormat* FFormat = nullptr;      // not owned; none while empty
    std::vector<uint8_t>* FSel = nullptr;  // not owned
    TSiglumItemDelegate* FDelegate = nullptr;
    int32_t FMaxWidth = 10;
    int32_t FRealm = 0;
    int32_t FItemHeight = 16;
    int32_t FFontHeight = 16;
    bool FModalOk = false;
};
