/*
 * Asks for the direction and sort options of a paragraph sort and remembers them in the settings
 * as one text with entries separated by bars. The constructor builds the controls, initialises the
 * frame and loads the stored text; accept() writes it back, so a cancelled dialog stores nothing.
 * After OK the caller keeps the dialog object and asks it for Descending() and the SortKey() of
 * each paragraph.
 */
#include "dialogs/sortparagraphs/TSortParagraphsDlg.h"

#include "core/files/TQRXIniFile.h"
#include "dialogs/launchers/DialogButtons.h"
#include "reference/TFrameSorting.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int32_t SortParagraphsHelp = 5065;
const QString SortOptionsSection = QStringLiteral("Preferences");
const QString SortOptionsKey = QStringLiteral("SortParagraphs");

// "3", "-1x" (-1), "" (0): an optional minus and the digits after it.
int32_t SortDirectionNumber(const QByteArray& value)
{
    qsizetype i = 0;
    const bool negative = !value.isEmpty() && value[0] == '-';
    if (negative)
        ++i;
    int64_t n = 0;
    // Capping after each digit keeps n * 10 within 64 bits however long the text is: "99999999999"
    // gives 2147483647, and its negative still fits the result type.
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        n = std::min<int64_t>(n * 10 + (value[i] - '0'), INT32_MAX);
    return int32_t(negative ? -n : n);
}

}  // namespace

TSortParagraphsDlg::TSortParagraphsDlg(QWidget* AOwner, TDatei* ADatei) : QDialog(AOwner)
{
    setWindowTitle(tr("Sort Paragraphs"));
    setProperty("HelpContext", SortParagraphsHelp);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // BuildControls has to come first, as it creates the frame. LoadOptions comes last, so the
    // stored direction replaces the Ascending default.
    BuildControls();
    FrameSorting->Init(ADatei);
    LoadOptions();
}

void TSortParagraphsDlg::BuildControls()
{
    RGDirection = new QGroupBox(tr("Direction"), this);
    RBAscending = new QRadioButton(tr("&Ascending"), RGDirection);
    RBDescending = new QRadioButton(tr("&Descending"), RGDirection);
    Direction = new QButtonGroup(this);
    // These ids are the numbers stored after the "D", so changing them would change the meaning of
    // saved options.
    Direction->addButton(RBAscending, 0);
    Direction->addButton(RBDescending, 1);
    RBAscending->setChecked(true);
    auto* columns = new QHBoxLayout(RGDirection);
    columns->addWidget(RBAscending);
    columns->addWidget(RBDescending);

    FrameSorting = new TFrameSorting(this);

    auto* buttons = AddOkCancelHelp(this, OKBtn, CancelBtn, HelpBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RGDirection);
    layout->addWidget(FrameSorting);
    layout->addWidget(buttons);
    // The dialog follows the size its layout asks for and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKBtn, &QPushButton::clicked, this, &TSortParagraphsDlg::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The last "D" entry wins, in either case of the letter, and without one the result is 0: "D0|d1"
// gives 1.
int32_t TSortParagraphsDlg::DirectionOf(const QByteArray& Options)
{
    int32_t direction = 0;
    for (const QByteArray& entry : Options.split('|'))
        if (!entry.isEmpty() && (entry[0] == 'D' || entry[0] == 'd'))
            direction = SortDirectionNumber(entry.mid(1));
    return direction;
}

// The frame skips the "D" entry: its own entries all start with "S".
void TSortParagraphsDlg::LoadOptions()
{
    // Latin-1 carries the 8-bit text through the settings byte for byte.
    const QByteArray options = Settings().ReadString(SortOptionsSection, SortOptionsKey, QString()).toLatin1();
    // An index beyond the two items stays on the last one, as a radio
    // group keeps it; one below them on the first.
    if (DirectionOf(options) >= 1)
        RBDescending->setChecked(true);
    else
        RBAscending->setChecked(true);
    FrameSorting->LoadFromString(options);
}

// Writes the direction first, then the frame's own text, so Descending is saved as "D1|" followed
// by the frame's entries.
QByteArray TSortParagraphsDlg::OptionsText() const
{
    const int32_t direction = Direction->checkedId();
    return "D" + QByteArray::number(direction) + "|" + FrameSorting->SaveToString();
}

QByteArray TSortParagraphsDlg::SortKey(const QString& Text)
{
    return FrameSorting->SortKey(Text, false);
}

bool TSortParagraphsDlg::Descending() const
{
    return RBDescending->isChecked();
}

void TSortParagraphsDlg::accept()
{
    Settings().WriteString(SortOptionsSection, SortOptionsKey, QString::fromLatin1(OptionsText()));
    QDialog::accept();
}

// Returns null on cancel. After OK the closed dialog lives on with its controls, as the sort reads
// its choices from them. The caller owns it and must release it before Owner is destroyed, because
// Qt deletes child widgets with their parent.
std::unique_ptr<TSortParagraphsDlg> ExecuteSortParagraphsDlg(QWidget* Owner, TDatei* D)
{
    auto dialog = std::make_unique<TSortParagraphsDlg>(Owner, D);
    if (dialog->exec() != QDialog::Accepted)
        return nullptr;
    return dialog;
}
