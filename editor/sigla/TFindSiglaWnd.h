#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDatei;

// "Find Sigla": the sigla and witnesses that must be present ("Find") and
// absent ("Where Not") in the apparatus entries searched, stored in the
// find data, the sigla's search marks and the document's
// FindSiglaAusnahmen before each Find or Count. Find and Count are sent to
// the apparatus window as its commands 41056 and 41280, once per press;
// Find then closes the window. The search definition outlives the window.
class TFindSiglaWnd : public QDialog {
    Q_OBJECT
public:
    using TSend = std::function<void(int32_t command)>;

    // Send carries a command to the apparatus window; SetSearchUntil lets
    // the main window set the search bound from the active selection.
    TFindSiglaWnd(QWidget* owner, TDatei& D, TSend send, std::function<void()> setSearchUntil = {});
    ~TFindSiglaWnd() override;

    static TFindSiglaWnd* Current();

    void LoadSearch();
    void StoreSearch();
    void BFindNextClick();
    void BCountClick();
    void BEditSiglaClick();
    void BClearSelectionClick();
    void BFlipClick();

    QTabWidget* Pages = nullptr;
    QListWidget* LBFindSigla = nullptr;
    QListWidget* LBFindNotSigla = nullptr;
    QPlainTextEdit* FindMss = nullptr;
    QPlainTextEdit* FindNotMss = nullptr;
    QPushButton* BFindNext = nullptr;
    QPushButton* BCount = nullptr;
    QPushButton* BEditSigla = nullptr;
    QCheckBox* BAllMss = nullptr;
    QPushButton* BClearSelection = nullptr;
    QPushButton* BFlip = nullptr;

    static constexpr int32_t FindSiglaAgain = 41056;
    static constexpr int32_t CountConstellations = 41280;

protected:
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    QListWidget* SiglaList(QWidget* page, const char* name);
    static std::vector<uint8_t> SelectionOf(const QListWidget& list);
    static void Select(QListWidget& list, const std::vector<uint8_t>& rows);
    void FillLists();
    void ShowMemos();

    TDatei& D;
    TSend FSend;
};
