/*
 * The popup edits a copy of the caller's text and writes it back only through CanOK. The caller's
 * string is emptied at the start, so closing by Cancel needs no further work.
 */
#include "editor/collation/TEnterVariantText.h"

#include "editor/TQRXUnicodeEdit.h"
#include "platform/TUserInteraction.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

constexpr int EnterVariantHeight = 34;  // pixels: one edit line with its buttons

// Without an owner the fallback is used, 240 pixels here.
int EnterVariantOwnerWidth(QWidget* owner, int fallback)
{
    return owner != nullptr ? owner->width() : fallback;
}

}  // namespace

TEnterVariantText::TEnterVariantText(QWidget* AOwner, QString& AVarTxt, int32_t Align, const QPoint& Posi)
    : TPopupFrm(AOwner, Posi, Align, QSize(EnterVariantOwnerWidth(AOwner, 240), EnterVariantHeight)),
      EVariant(new TQRXUnicodeEdit(this)), BOK(new QPushButton(tr("OK"), this)),
      BCancel(new QPushButton(tr("Cancel"), this)), VarTxt(AVarTxt)
{
    setObjectName(QStringLiteral("EnterVariantText"));
    EVariant->setObjectName(QStringLiteral("EVariant"));
    BOK->setObjectName(QStringLiteral("BOK"));
    BCancel->setObjectName(QStringLiteral("BCancel"));
    EVariant->SetWildcards(false);
    // The text must be in the edit field before VarTxt is cleared below. It is selected so that
    // typing replaces it.
    EVariant->setText(VarTxt);
    EVariant->selectAll();
    VarTxt.clear();
    BOK->setDefault(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(EVariant, 1);
    layout->addWidget(BOK);
    layout->addWidget(BCancel);
    connect(BOK, &QPushButton::clicked, this, [this] {
        // CanOK stores the text before the result is set, so the string is ready when the popup
        // reports OK.
        if (CanOK())
            SetMyModalResult(MsgBox::IdOk);
    });
    connect(BCancel, &QPushButton::clicked, this, [this] { SetMyModalResult(MsgBox::IdCancel); });
}

bool TEnterVariantText::CanOK()
{
    // An empty entry is accepted too, and leaves the same empty string as Cancel; only the modal
    // result tells them apart.
    VarTxt = EVariant->text();
    return true;
}

void TEnterVariantText::showEvent(QShowEvent* event)
{
    TPopupFrm::showEvent(event);
    // Focus is set at each showing, so typing goes straight into the field.
    EVariant->setFocus();
}
