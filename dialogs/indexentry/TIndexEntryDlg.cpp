/*
 * Runs the dialog in which the user picks an index entry's text, number and range flag. The
 * constructor builds the controls, fills them from the caller's values and the settings, and then
 * gathers the known entries into FEntries. Both lists are filled from there: the full one by
 * ShowEntries, the nearest matches by RefreshCandidates, which runs again when the text or the
 * number changes. Clicking an item in either list copies it into the edit. On OK, accept writes
 * the answers through the caller's pointers and keeps the entries and settings for the next use.
 */
#include "dialogs/indexentry/TIndexEntryDlg.h"

#include "core/files/TQRXIniFile.h"
#include "dialogs/formatdescription/TItemCanvas.h"
#include "dialogs/indexentry/IndexEntryDrawing.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "dialogs/launchers/DialogButtons.h"
#include "dialogs/launchers/RunModal.h"
#include "document/seams/TDateiShell.h"
#include "document/seams/TOpenDialogRequest.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr int32_t IndexEntryHelp = 5066;
constexpr int32_t EntriesFileTitle = 340;  // "Retrieve Index entries"
constexpr int32_t EntriesFileHelp = 229;
constexpr int32_t MaxIndexNr = 999;
const QString IndexEntriesSection = QStringLiteral("IndexEntries");
// These two types are the ones TIndexEntries::AddFile reads; it ignores a file with another
// extension.
const QString EntriesFilter = QStringLiteral("Lectiora (*.qrx)|*.qrx|Text  (*.txt)|*.txt");

// Passes each row to DrawIndexEntryItem together with the list itself, because a row's text
// depends on the item above it.
class TIndexEntryDelegate : public QStyledItemDelegate {
public:
    explicit TIndexEntryDelegate(QListWidget& list) : QStyledItemDelegate(&list), FList(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        TItemCanvas canvas(*painter, option.rect);
        DrawIndexEntryItem(FList, canvas.DC(), index.row(), option.rect, ItemStateOf(option));
    }

private:
    QListWidget& FList;
};

}  // namespace

TIndexEntryDlg::TIndexEntryDlg(QWidget* AOwner, TDatei* ADatei, QString* AResText, int32_t* AResNr,
                               bool* AResRange)
    : QDialog(AOwner), D(ADatei), ResText(AResText), ResNr(AResNr), ResRange(AResRange)
{
    setWindowTitle(tr("Create Index Entry"));
    setProperty("HelpContext", IndexEntryHelp);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    BuildControls();

    *ResText = ResText->trimmed();
    CBEntry->setText(*ResText);
    // On entry *ResRange tells whether the caller has a range to mark; accept later overwrites it
    // with the user's choice, so the offer must be remembered here.
    FRangeOffered = *ResRange;
    BRange->setVisible(FRangeOffered);
    BRange->setChecked(Settings().ReadBool(IndexEntriesSection, QStringLiteral("Range"), false));
    SEIndexNr->SetValue(Settings().ReadInteger(IndexEntriesSection, QStringLiteral("Nr"), 0));
    LoadEntries();
    // Needed even though setting the number above may already have triggered a refresh: FEntries
    // was still empty then.
    RefreshCandidates();
    CBEntry->selectAll();
    CBEntry->setFocus();
}

void TIndexEntryDlg::BuildControls()
{
    SEIndexNr = new TZKSpinEdit(this, 0, MaxIndexNr, 1, 0);
    SEIndexNr->setObjectName(QStringLiteral("SEIndexNr"));
    CBEntry = new QLineEdit(this);
    CBEntry->setObjectName(QStringLiteral("CBEntry"));
    CBEntryList = new QListWidget(this);
    CBEntryList->setObjectName(QStringLiteral("CBEntryList"));
    LBAllEntries = new QListWidget(this);
    LBAllEntries->setObjectName(QStringLiteral("LBAllEntries"));
    // A view does not own its delegate; this one is freed because the list is also its parent.
    LBAllEntries->setItemDelegate(new TIndexEntryDelegate(*LBAllEntries));
    BFromFile = new QPushButton(tr("&From File..."), this);
    BClear = new QPushButton(tr("&Clear"), this);
    BRange = new QCheckBox(tr("&Range"), this);
    // Push buttons in a dialog are auto-default unless told otherwise, so Enter would press this
    // one instead of OK while it had the focus.
    BFromFile->setAutoDefault(false);
    BClear->setAutoDefault(false);

    auto* number = new QLabel(tr("Index &Nr."), this);
    number->setBuddy(SEIndexNr);
    auto* entry = new QLabel(tr("Entry &Text"), this);
    entry->setBuddy(CBEntry);
    auto* grid = new QGridLayout;
    grid->addWidget(number, 0, 0);
    grid->addWidget(SEIndexNr, 0, 1);
    grid->addWidget(BRange, 0, 2);
    grid->addWidget(entry, 1, 0, 1, 3);
    grid->addWidget(CBEntry, 2, 0, 1, 3);
    grid->addWidget(CBEntryList, 3, 0, 1, 3);
    grid->addWidget(LBAllEntries, 0, 3, 4, 1);
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addStretch();
    fileButtons->addWidget(BFromFile);
    fileButtons->addWidget(BClear);
    grid->addLayout(fileButtons, 4, 3);
    grid->setColumnStretch(3, 1);

    auto* buttons = AddOkCancelHelp(this, OKBtn, CancelBtn, HelpBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // textEdited fires for typing but not for setText, so clicking a candidate does not rebuild
    // the list that the clicked item belongs to.
    connect(CBEntry, &QLineEdit::textEdited, this, &TIndexEntryDlg::RefreshCandidates);
    connect(SEIndexNr->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, &TIndexEntryDlg::RefreshCandidates);
    connect(CBEntryList, &QListWidget::itemClicked, this, &TIndexEntryDlg::CBEntryListClick);
    connect(LBAllEntries, &QListWidget::itemClicked, this, &TIndexEntryDlg::LBAllEntriesClick);
    connect(BFromFile, &QPushButton::clicked, this, &TIndexEntryDlg::BFromFileClick);
    connect(BClear, &QPushButton::clicked, this, &TIndexEntryDlg::BClearClick);
    connect(OKBtn, &QPushButton::clicked, this, &TIndexEntryDlg::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The list of the last use when there is one, else the stored entries
// file; the document's own entries always.
void TIndexEntryDlg::LoadEntries()
{
    if (!IndexEntryList().IsEmpty())
        FEntries = IndexEntryList();
    else
        FEntries.AddFile(Settings().ReadString(IndexEntriesSection, QStringLiteral("File"), QString()));
    // Add skips a text that is already listed, so the earlier source wins: if the list holds "A"
    // under 0 and the document has "A" under 2, it stays under 0.
    if (D != nullptr)
        FEntries.AddDocument(*D);
    ShowEntries();
}

void TIndexEntryDlg::ShowEntries()
{
    LBAllEntries->clear();
    for (const TIndexEntry& e : FEntries.Items()) {
        // Giving the list as parent appends the item, so the rows keep the sorted order of
        // FEntries and entries with the same leading parts tend to stand together for the drawing.
        auto* item = new QListWidgetItem(e.Text, LBAllEntries);
        item->setData(Qt::UserRole, e.Nr);
    }
}

void TIndexEntryDlg::AddEntriesFile(const QString& FileName)
{
    FEntries.AddFile(FileName);
    ShowEntries();
    RefreshCandidates();
}

int32_t TIndexEntryDlg::IndexNr() const
{
    // Value sets nr to 0 when the box holds no number, so its result need not be checked; a typed
    // 1200 comes back as 999.
    int32_t nr = 0;
    SEIndexNr->Value(nr);
    return nr;
}

// An empty entry text keeps the candidates shown.
void TIndexEntryDlg::RefreshCandidates()
{
    const QString text = CBEntry->text();
    if (text.isEmpty())
        return;
    CBEntryList->clear();
    for (const TIndexEntry& e : FEntries.Candidates(text, IndexNr()))
        CBEntryList->addItem(e.Text);
}

void TIndexEntryDlg::CBEntryListClick(QListWidgetItem* Item)
{
    if (Item == nullptr)
        return;
    // The candidates stay: the clicked one must outlive its click.
    CBEntry->setText(Item->text());
}

void TIndexEntryDlg::LBAllEntriesClick(QListWidgetItem* Item)
{
    if (Item == nullptr)
        return;
    CBEntry->setText(Item->text());
    SEIndexNr->SetValue(Item->data(Qt::UserRole).toInt());
    // The setText above emits no textEdited, and SetValue signals only if the number's text
    // changes, so an entry with the number already shown would otherwise leave the old candidates
    // standing.
    RefreshCandidates();
}

void TIndexEntryDlg::BFromFileClick()
{
    TOpenDialogRequest R;
    R.Filter = EntriesFilter;
    R.Title = LoadStr(EntriesFileTitle);
    R.HelpContext = EntriesFileHelp;
    const QString chosen = DateiShell().OpenDialog(R);
    if (chosen.isEmpty())
        return;
    AddEntriesFile(chosen);
    // Stored at once and not in accept, so the choice outlasts a Cancel; LoadEntries reads this
    // file only when no list is left from the last use.
    Settings().WriteString(IndexEntriesSection, QStringLiteral("File"), chosen);
}

void TIndexEntryDlg::BClearClick()
{
    // Only this dialog's copy is emptied. The list kept from the last use is replaced on OK, so
    // after a Cancel its entries are offered again.
    FEntries.Clear();
    LBAllEntries->clear();
    CBEntryList->clear();
    Settings().WriteString(IndexEntriesSection, QStringLiteral("File"), QString());
}

void TIndexEntryDlg::accept()
{
    *ResText = CBEntry->text().trimmed();
    *ResNr = IndexNr();
    *ResRange = FRangeOffered && BRange->isChecked();
    // Copies everything gathered, the document's entries included. If the list is empty, the next
    // LoadEntries turns to the stored file instead.
    IndexEntryList() = FEntries;
    // The check mark itself is stored, not *ResRange, so a use without a range on offer does not
    // reset the user's habit to false.
    Settings().WriteBool(IndexEntriesSection, QStringLiteral("Range"), BRange->isChecked());
    Settings().WriteInteger(IndexEntriesSection, QStringLiteral("Nr"), *ResNr);
    QDialog::accept();
}

// After a Cancel, Nr and Range are as the caller passed them, but Text has been trimmed, since the
// constructor does that in place.
bool ExecuteIndexEntryDlg(QWidget* Owner, TDatei* D, QString& Text, int32_t& Nr, bool& Range)
{
    return RunModal<TIndexEntryDlg>(Owner, D, &Text, &Nr, &Range);
}
