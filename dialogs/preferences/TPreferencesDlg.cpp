/*
 * Runs the general options dialog from construction to OK. The constructor copies the macro files
 * and CET letters, builds the pages from the preferences and restores the last tab. Handlers then
 * change only controls and those copies, and accept() moves everything into the shared preferences
 * before it closes the dialog. Both ways of closing pass through done(), which records the current
 * tab.
 */
#include "dialogs/preferences/TPreferencesDlg.h"

#include "core/TPreferences.h"
#include "core/keyboard/TKeyboard.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "dialogs/launchers/DialogButtons.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/launchers/FileDialogs.h"
#include "document/BackgroundLevel.h"
#include "document/TDateien.h"
#include "editor/macros/TRepeatMsg.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr int32_t ImportTagsTitle = 259;
constexpr int32_t ImportTagsHelp = 219;
constexpr uint8_t LayoutAlways = 2;

// The pages in order with their help contexts.
struct TPreferencesPage {
    const char* Caption;
    int32_t HelpContext;
};
// Paired by index with the pages array in the constructor, so a page added or moved here must be
// added or moved there too.
constexpr std::array<TPreferencesPage, 8> PreferencesPages = {{
    {"General", 50007},
    {"Display", 50001},
    {"Macros", 50002},
    {"Keyboard", 50003},
    {"Colors", 50004},
    {"XML", 50008},
    {"RTF", 50005},
    {"HTML", 50006},
}};

}  // namespace

TPreferencesDlg::TPreferencesDlg(QWidget* AOwner)
    : QDialog(AOwner),
      FOwner(AOwner),
      MP(Preferences().QuickMacroFiles),
      FLetters(Preferences().RTFNotes, Preferences().RTFApparatus)
{
    setWindowTitle(tr("General Options"));
    setProperty("HelpContext", PreferencesHelp);
    // Padding a short stored list gives every macro key an entry, so that a key without a file can
    // still be assigned one.
    while (MP.size() < TPreferences::QuickMacroKeys)
        MP.append(QString());

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    QWidget* pages[] = {MakeGeneralPage(), MakeDisplayPage(), MakeMacrosPage(), MakeKeyboardPage(),
                        MakeColorsPage(),  MakeXMLPage(),     MakeRTFPage(),    MakeHTMLPage()};
    for (size_t i = 0; i < PreferencesPages.size(); ++i)
        PageControl->addTab(pages[i], tr(PreferencesPages[i].Caption));
    const int32_t last = Preferences().PreferencesPage;
    // A remembered index outside the present tabs falls back to the first page.
    PageControl->setCurrentIndex(last >= 0 && last < PageControl->count() ? last : 0);
    // Connected after the remembered page is shown: only the user's change
    // of page gives the dialog the page's help context.
    connect(PageControl, &QTabWidget::currentChanged, this, &TPreferencesDlg::PageControlChange);

    // Must come before the layout is filled, because the button row is reached through OKBtn's
    // parent.
    MakeButtons();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addWidget(OKBtn->parentWidget());
}

void TPreferencesDlg::MakeButtons()
{
    AddOkCancelHelp(this, OKBtn, CancelBtn, HelpBtn);
    connect(OKBtn, &QPushButton::clicked, this, &TPreferencesDlg::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TPreferencesDlg::accept()
{
    StoreGeneral();
    StoreDisplay();
    Preferences().QuickMacroFiles = MP;
    StoreKeyboard();
    StoreColors();
    StoreXML();
    StoreRTF();
    StoreHTML();
    KeyboardEffective() = false;
    // Comes after the store calls, so the level is read with the newly chosen preferences in
    // place.
    if (BackgroundLayoutLevel() == LayoutAlways)
        Dateien().GetAllPO();
    QDialog::accept();
}

// QDialog's accept and reject both end here, so the tab is remembered after Cancel as well.
void TPreferencesDlg::done(int r)
{
    Preferences().PreferencesPage = PageControl->currentIndex();
    QDialog::done(r);
}

void TPreferencesDlg::PageControlChange(int index)
{
    if (index >= 0 && index < int(PreferencesPages.size()))
        setProperty("HelpContext", PreferencesPages[size_t(index)].HelpContext);
}

// A power source's reference level means nothing while its layout is off.
void TPreferencesDlg::CBBackgroundLayoutChange()
{
    CBBackgroundReferencesAC->setEnabled(CBBackgroundLayoutAC->currentIndex() != 0);
    CBBackgroundReferencesBattery->setEnabled(CBBackgroundLayoutBattery->currentIndex() != 0);
}

void TPreferencesDlg::BCETClick()
{
    GBCET->setEnabled(BCET->isChecked());
}

void TPreferencesDlg::FillLBCET()
{
    // clear() loses the current row, so it is saved and set again. The blocker keeps the refill
    // from being reported as a change of selection, which matters because this runs at each edit
    // of a letter.
    const int32_t selected = LBCET->currentRow();
    const QSignalBlocker blocker(LBCET);
    LBCET->clear();
    LBCET->addItems(FLetters.Lines());
    LBCET->setCurrentRow(selected);
}

void TPreferencesDlg::LBCETClick()
{
    // Without the blocker, showing the selected row's letter would be signalled like an edit.
    // Selecting the text lets the next key typed replace it.
    const QSignalBlocker blocker(ECET);
    ECET->setText(FLetters.Letter(LBCET->currentRow()));
    ECET->selectAll();
}

void TPreferencesDlg::ECETChange(const QString& text)
{
    FLetters.Type(LBCET->currentRow(), text);
    FillLBCET();
}

QString TPreferencesDlg::MacroKeyText(int32_t key) const
{
    if (FOwner == nullptr)
        return QString();
    // The shortcut is taken from the live action in the owner's window, named for instance
    // MacroPlay3 for key 3. Without an owner or such an action the text is empty.
    const auto* action = FOwner->window()->findChild<QAction*>(QStringLiteral("MacroPlay%1").arg(key));
    return action == nullptr ? QString() : action->shortcut().toString(QKeySequence::NativeText);
}

void TPreferencesDlg::LBMacrosClick()
{
    const int32_t row = LBMacros->currentRow();
    // Shows the name without folder and last suffix: "dir/a.b.txt" appears as "a.b". MP keeps the
    // full path.
    EMacroPath->setText(row >= 0 && row < MP.size() ? QFileInfo(MP[row]).completeBaseName() : QString());
}

void TPreferencesDlg::BMacrosOpenClick()
{
    const int32_t row = LBMacros->currentRow();
    if (row < 0 || row >= MP.size())
        return;
    const QString chosen = TRepeatMsg::OpenMacroDlg();
    if (chosen.isEmpty())
        return;
    // Changes the working copy only; the preferences receive it in accept().
    MP[row] = chosen;
    LBMacrosClick();
}

void TPreferencesDlg::BMacrosClearClick()
{
    const int32_t row = LBMacros->currentRow();
    if (row < 0 || row >= MP.size())
        return;
    MP[row].clear();
    LBMacrosClick();
}

void TPreferencesDlg::BImportTagsClick()
{
    QFileDialog dialog(this);
    if (ExecuteOpenDialog(dialog, EXMLImportTags->text(), QStringLiteral("txt"), QStringLiteral("Text  (*.txt)|*.txt"),
                          ImportTagsTitle, ImportTagsHelp))
        EXMLImportTags->setText(dialog.selectedFiles().first());
}

void TPreferencesDlg::SpeedButton1Click()
{
    EXMLImportTags->clear();
}

bool TPreferencesDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A QLabel has no double-click signal, so the event is caught here; returning true ends its
    // handling.
    if (watched == EXMLImportTags && event->type() == QEvent::MouseButtonDblClick) {
        BImportTagsClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TPreferencesDlg::ChoosePanelColor(QLabel* panel, QPalette::ColorRole role)
{
    const QColor chosen =
        QColorDialog::getColor(panel->palette().color(role), this, QString(), QColorDialog::DontUseNativeDialog);
    // The colour dialog returns an invalid colour on cancel, and the panel then keeps its palette.
    if (!chosen.isValid())
        return false;
    QPalette palette = panel->palette();
    palette.setColor(role, chosen);
    panel->setPalette(palette);
    return true;
}

// The HTML panels all show the page background of the export.
void TPreferencesDlg::BHTMLBgClick()
{
    if (!ChoosePanelColor(PHTMLText, QPalette::Window))
        return;
    const QColor background = PHTMLText->palette().color(QPalette::Window);
    // Only the Window role is replaced in each palette, so every panel keeps its own text colour.
    for (QLabel* panel : {PHTMLLinks, PHTMLActLinks, PHTMLOldLinks, PHTMLRef, PHTMLSigla, PHTMLChapter}) {
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, background);
        panel->setPalette(palette);
    }
}

int32_t ExecutePreferencesDlg(QWidget* Owner)
{
    auto* dialog = new TPreferencesDlg(Owner);
    // With this attribute exec() deletes the dialog before it returns, so the pointer must not be
    // used after that call.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog->exec();
}
