#pragma once

#include "editor/popups/TPopupFrm.h"

#include <QPoint>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QComboBox;
class TTimer;

using TOnSuggest = std::function<void(const QString& Text)>;

// A small popup list of suggestions at a screen point: a combo box (in the
// info-tip colours) whose list is dropped down at once. Enter or a double
// click hands the combo box's text to OnSuggest and closes the popup; Esc
// closes it. Without a key the popup closes after its time-out; each key
// restarts the time with KeyTimeoutMs. Losing activation or the combo box's
// focus closes it too; closing stops the timer.
class TFrmAutoComplete : public TPopupFrm {
    Q_OBJECT
public:
    static constexpr uint32_t KeyTimeoutMs = 5000;
    static constexpr int DesignedWidth = 160, DesignedHeight = 24;  // pixels

    // Timeout in ms (0 or below: none); Index the selected item (-1 none).
    TFrmAutoComplete(QWidget* Owner, QPoint Pos, int32_t Timeout, const QStringList& Items, int32_t Index);
    ~TFrmAutoComplete() override;

    // What Enter and a double click do.
    void Suggest();
    bool TimerActive() const;
    uint32_t TimerInterval() const;

    QComboBox* LBSuggest = nullptr;
    TOnSuggest OnSuggest;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HandleSuggestKey(QKeyEvent* event);

    std::unique_ptr<TTimer> TimerSuggest;
};
