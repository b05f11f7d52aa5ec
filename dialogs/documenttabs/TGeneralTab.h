#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

// The "General" tab of the document format dialog: only its controls,
// laid out, and the description box's typing rule ("\" and "{" would
// break the description's frame in the document file, so they are not
// taken). What the controls show and write is TGeneralTabPresenter's.
class TGeneralTab : public QWidget {
    Q_OBJECT
public:
    explicit TGeneralTab(QWidget* parent);

    QLineEdit* EDescription = nullptr;
    QComboBox* CBAdjustToWindow = nullptr;
    QCheckBox* BRestrictedFormatting = nullptr;
    QGroupBox* GBAppComm = nullptr;
    QLineEdit* EAppOm = nullptr;
    QLineEdit* EAppAdd = nullptr;
    QLineEdit* EAppPraem = nullptr;
    QLineEdit* EAppTr = nullptr;
    QLineEdit* EAppIter = nullptr;
    QCheckBox* BAppCommBefore = nullptr;
    QLineEdit* EAppSeparator = nullptr;
    QComboBox* CBAppMetaTemplate = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MakeAppCommBox();
};
