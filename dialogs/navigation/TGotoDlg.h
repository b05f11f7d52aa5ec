#pragma once

#include "editor/toolwindows/TFrmDesigner.h"

#include <array>
#include <cstdint>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TDChild;
class TDatei;
class TQRXUnicodeEdit;

// The "Go to" dialog: jumps in a document to a chapter (and a line in
// it), a heading, an inner or outer margin text, or a page given by its
// printed number. Its pages stand in the order of the document format's
// NavigationMode, which remembers the page used last. Result: in, the
// caret position; out, the main-text position jumped to, -1 on Cancel.
// Shown modally; freed when it closes.
class TGotoDlg : public TFrmSizeableDesigner {
    Q_OBJECT
public:
    enum TPage : int32_t { Chapters, Headings, InnerMargins, OuterMargins, Pages, PageCount };

    TGotoDlg(QWidget* AOwner, TDatei& ADatei, int32_t& AResult);

    QString GetSettingsSection() const override { return QStringLiteral("GotoDlg"); }

    int32_t ActivePage() const { return FActivePage; }
    // Shows page index (a NavigationMode value), filled anew.
    void SetActivePage(int32_t index);
    // OK, Enter or a double click: the jump, or nothing when the page has
    // no target (the page search beeps and the dialog stays).
    void OK();
    void Cancel();
    bool Accepted() const { return FAccepted; }

    std::array<QToolButton*, PageCount> PageButtons{};
    QStackedWidget* PCWhat = nullptr;
    QListWidget* LBChapters = nullptr;
    QLineEdit* EChapterLine = nullptr;
    QListWidget* LBHeadings = nullptr;
    QListWidget* LBIMrg = nullptr;
    QListWidget* LBOMrg = nullptr;
    TQRXUnicodeEdit* EPage = nullptr;
    QListWidget* LBPage = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* MakeListPage(QListWidget*& list, QWidget* extra = nullptr);
    QWidget* MakeChaptersPage();
    QWidget* MakePagesPage();
    QListWidget* ListOf(int32_t page) const;
    void FillPage(int32_t page);
    void FillList(QListWidget& list, int32_t page);
    void LayoutColumns(int32_t page);
    int32_t MaxItemChars(const QListWidget& list) const;
    bool TargetOfList(int32_t& pos);
    bool TargetOfPageSearch(int32_t& pos);
    void Finish(int32_t pos);

    TDatei& FDatei;
    TDChild* FOwnerWindow;  // not owned; the asking window when it is a document window
    int32_t& FResult;
    int32_t FActivePage = Chapters;
    std::array<int32_t, PageCount> FWidest{};  // pixels, measured when a list is filled
    bool FAccepted = false;
};
