#pragma once

#include <QDialog>
#include <QStringList>
#include <cstdint>

class QListWidget;
class TDateiFormat;

// A small modal dialog that picks one template of a document format: first
// "- Standard -" (id 0), then the templates in their order. Res is in-out:
// in, the id to preselect (negative: the first item); out, the chosen id,
// 0 unless OK was taken with an item selected.
class TTemplatePickerDlg : public QDialog {
    Q_OBJECT
public:
    int32_t Result() const { return *Res; }
    // OK, a double click or Enter in the list: the selected item's id; no
    // selection does nothing.
    void OKClick();

    QListWidget* LBTemp;

protected:
    TTemplatePickerDlg(QWidget* owner, TDateiFormat& AFrm, int32_t* AResult, const QString& caption,
                       int32_t helpContext);
    // Fills the list from the format's templates of the dialog's kind.
    void Fill(const QStringList& names, const QList<int32_t>& ids);
    bool eventFilter(QObject* watched, QEvent* event) override;

    TDateiFormat& Frm;
    int32_t* Res;
    int32_t HelpContext;
};

class TFontTemplateDlg : public TTemplatePickerDlg {
    Q_OBJECT
public:
    TFontTemplateDlg(QWidget* owner, TDateiFormat& AFrm, int32_t* AResult);
};

class TParagraphTemplateDlg : public TTemplatePickerDlg {
    Q_OBJECT
public:
    TParagraphTemplateDlg(QWidget* owner, TDateiFormat& AFrm, int32_t* AResult);
};
