#pragma once

#include "editor/toolwindows/TFrmDesigner.h"
#include "editor/usedformats/TUsedFormats.h"

#include <cstdint>

class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class TDatei;
class TDCFile;

// The used-formats window of one document: the paragraph and the font
// list with the number of places of each format, stepping through the
// places and the template commands of the context menus. Its state lives
// in TUsedFormats; this shows the lists and passes the user's actions on.
// At most one per document; it goes when its document closes.
class TFrmUsedFormats : public TFrmSizeableDesigner {
    Q_OBJECT
public:
    TFrmUsedFormats(QWidget* parent, TDatei& ADatei);
    ~TFrmUsedFormats() override;

    // The document's window, made on first use and shown.
    static TFrmUsedFormats* Show(TDatei& D);
    // The document's window when it has one.
    static TFrmUsedFormats* Of(const TDatei* D);
    static void CloseFor(const TDatei& D);

    QString GetSettingsSection() const override { return QStringLiteral("UsedFormatsWindow"); }
    void LoadSettings() override;
    void SaveSettings() override;

    void CaretMove(TDCFile& F, int32_t N, int32_t M);
    void OnDCFileChange(TDCFile& F, int32_t N, int32_t M, int32_t lPC);
    void OnFormatChange();
    void Lock() { FModel.Lock(); }
    void Unlock() { FModel.Unlock(); }

    TUsedFormats& Model() { return FModel; }
    // The context-menu command Tag on the page's selected entry.
    void ChangeTemplate(int32_t page, int32_t Tag);

    QTabWidget* PageControl;
    QListWidget* LBAbs;
    QListWidget* LBFnt;
    QPushButton* BPrevious;
    QPushButton* BNext;
    QPushButton* BClose;
    QMenu* PMAbs;
    QMenu* PMFnt;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QListWidget* MakeList();
    QMenu* MakeMenu(int32_t page);
    void Refill(int32_t page);
    void Move(bool back);
    void PopupAt(int32_t page, int32_t row);

    TUsedFormats FModel;
};
