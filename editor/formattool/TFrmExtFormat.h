#pragma once

#include "editor/formattool/TFormatToolValues.h"
#include "editor/toolwindows/TFrmDesigner.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class TUnderlineCombo;

// The formatting tool window: the character and paragraph values the tool
// bar lacks, shown from the format at the caret and sent as commands when
// changed. Its values and rules live in TFormatToolValues; this shows them
// and passes the user's actions on. At most one exists.
class TFrmExtFormat : public TFrmDesigner {
    Q_OBJECT
public:
    explicit TFrmExtFormat(QWidget* parent);
    ~TFrmExtFormat() override;

    // The window, made on first use and shown.
    static TFrmExtFormat* Show();
    static TFrmExtFormat* Instance();

    QString GetSettingsSection() const override { return QStringLiteral("FormatTool"); }

    // Null: mixed, shown as undefined.
    void SetSchrift(const TSchrift* ASch) { FValues.SetSchrift(ASch); }
    void SetAbsatz(const TAbsatzTeil* AAb) { FValues.SetAbsatz(AAb); }
    TFormatToolValues& Values() { return FValues; }

    QComboBox* CBLang;
    QToolButton* BSpacingOff;
    QLineEdit* ESpacing;
    QToolButton* SPosOff;
    QLineEdit* EPos;
    TUnderlineCombo* CBUnderline;
    QToolButton* BULOffsOff;
    QLineEdit* EULOffs;
    QLineEdit* EZeile;
    QCheckBox* BZeileExakt;
    QToolButton* SAbstVorOff;
    QLineEdit* EAbstVor;
    QToolButton* SAbstNachOff;
    QLineEdit* EAbstNach;
    QCheckBox* BAbsNichtTrennen;
    QCheckBox* BZeilenNichtTrennen;
    QComboBox* CBColor;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* MakeEdit(int32_t command);
    // Small and large spin buttons; up and down give the signed steps.
    QWidget* MakeSpins(const std::function<void(int32_t)>& step, int32_t smallUp, int32_t largeUp);
    QToolButton* MakeReset(int32_t command);
    void FillLists();
    void Refresh();

    TFormatToolValues FValues;
    bool Updating = false;
};
