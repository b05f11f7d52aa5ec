#pragma once

#include "core/format/TSchrift.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>

class QListWidget;
class TDeviceContext;
class TFMUsp10OT;
class TOpenTypeString;

// The borderless list of the OpenType alternates of a character, each
// item drawn in the character's format with its alternate selection: item
// 0 the glyph without alternate, item i the selection otTable OR i.
// otTable is the alternates kind value (bits 10-14: 2 stylistic, 3
// ornaments, 4 swash, 5 historical, else all alternates). Enter or a
// mouse button released over the list stores the current item in *PAlt
// and closes with OK; Esc closes with Abort (3).
class TAlternatesDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int32_t ItemHeight = 30;  // pixels
    static constexpr int32_t ListPointSize = 16;
    static constexpr int ModalAbort = 3;

    // Raises the silent abort when nothing can be offered: no OpenType
    // level, no text, a text starting with a space, or at most one
    // alternate (after a warning beep).
    TAlternatesDlg(QWidget* AOwner, QPoint Posi, const TSchrift& ASchrift, const QString& AStr, int32_t AotTable,
                   int32_t* AAlt);
    ~TAlternatesDlg() override;

    int32_t NAlt() const { return nAlt; }
    // Draws item i into Rect (pixels of DC's device) in the colours of
    // State (ItemState bits).
    void DrawItem(TDeviceContext& DC, int32_t i, const QRect& Rect, uint32_t State);
    void Choose();

    QListWidget* LBAlt = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceAt(QPoint Posi);

    int32_t* PAlt;  // not owned: the caller's result
    int32_t otTable;
    std::unique_ptr<TOpenTypeString> Str;
    std::unique_ptr<TFMUsp10OT> FM;
    TSchrift Sch;
    int32_t nAlt = 0;
};

// The launcher: the OpenType alternates of Str in Schrift at the screen
// point Posi, otTable the alternates kind; on OK Alt holds the chosen item
// (0 the glyph without alternate). Raises the silent abort when nothing
// can be offered.
bool ExecuteAlternatesDlg(QWidget* Owner, QPoint Posi, const TSchrift& Schrift, const QString& Str, int32_t otTable,
                          int32_t& Alt);
