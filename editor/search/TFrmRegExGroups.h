#pragma once

#include "editor/toolwindows/TFrmDesigner.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QMenu;
class QTableWidget;

// The groups of the last regular-expression match (the program's
// RegExRanges: row 0 the whole match, rows 1 and up the groups), one row
// each: number, name, matched text. Its pop-up menu sends a reference to
// the current row's group, with or without case conversion and formats, as
// command 41072 to the command target, typically the replace window's
// replacement edit. One at a time (FrmRegExGroups); it keeps its place in
// the settings section "RegExGroupsTool" and frees itself when closed.
class TFrmRegExGroups : public TFrmDesigner {
    Q_OBJECT
public:
    static constexpr int32_t RowHeight = 15;      // pixels
    static constexpr int32_t MinCutLength = 11;  // shorter texts are never cut

    explicit TFrmRegExGroups(QWidget* owner);
    ~TFrmRegExGroups() override;

    QString GetSettingsSection() const override { return QStringLiteral("RegExGroupsTool"); }

    // No range: the window closes. Only the whole match: it hides. Groups:
    // the rows are filled and the window shows without taking the focus.
    void UpdateContent();
    // Sends the reference of the current row's group; the warning beep when
    // no window takes commands. Nothing without a valid row.
    void InsertGroup(char caseLetter, bool withFormats);

    // "${n}" plain, "${n:l}" plain lowercase, "${n:lf}" lowercase with
    // formats, "${n:f}" with formats unchanged; caseLetter 0 for no change.
    static QString GroupReference(int32_t n, char caseLetter, bool withFormats);
    // A group's marked-up text as plain characters.
    static QString GroupText(const QByteArray& markup);
    // While text has at least MinCutLength characters and is wider than
    // room, its middle goes: the first length/2 - 3 characters, "...", and
    // the rest from index length/2 + 2.
    static QString CutMiddle(QString text, int32_t room, const std::function<int32_t(const QString&)>& width);

    QTableWidget* DGGroups = nullptr;
    QMenu* PopupMenu = nullptr;
    // In menu order: with formats (none, l, u), then plain (none, l, u).
    std::array<QAction*, 6> InsertActions{};

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    void FillRows();
    void FitHeight();
    void FitTextColumn();
    void ShowKeepingFocus();
};

// The groups window while there is one.
QPointer<TFrmRegExGroups>& FrmRegExGroups();
// After a regular-expression search: the window, made with owner on first
// use, follows the ranges. Gives the window, none once it closed.
TFrmRegExGroups* ShowRegExGroups(QWidget* owner);
