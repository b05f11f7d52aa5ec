/*
 * Builds the formatting tool window, passes the user's actions to a TFormatToolValues object and
 * shows that object's values in the controls. Data runs in a circle: a button, list, box or typed
 * text calls a method of FValues, which reports back through OnRefresh, bound to Refresh in the
 * constructor. Refresh writes all the values into the controls at once, so the controls are only a
 * view and text that was not taken is overwritten. The window is found through one weak pointer,
 * which the constructor fills and Show tests before it builds a new one.
 */
#include "editor/formattool/TFrmExtFormat.h"

#include "core/GeneralProcs.h"
#include "core/format/FormatAlgebra.h"
#include "core/numbers/Colors.h"
#include "core/tables/TLanguageArray.h"
#include "dialogs/fontparagraph/TUnderlineCombo.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using V = TFormatToolValues;

constexpr int BottomRoom = 30;
// Styles 0 to 21, which with the leading "- None -" item make 23 entries; style 21 is item 22.
constexpr int UnderlineStyles = 22;
constexpr int32_t CustomColor = -1;  // the colour box's "Custom..." item

// The standard and the extended colours, named as the colour list names them.
constexpr int32_t NamedColors[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
                                   0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF,
                                   0xFFFF00, 0xFFFFFF, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0};

// QPointer turns null by itself when the window is destroyed, so Instance then answers null and
// Show builds a new window instead of using a dangling pointer.
QPointer<TFrmExtFormat>& TheWindow()
{
    static QPointer<TFrmExtFormat> window;
    return window;
}

// Red sits in the lowest byte and blue in the highest, the reverse of the usual RGB notation:
// 0xF0CAA6 gives red 166, green 202, blue 240.
QColor QtColor(int32_t color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QPixmap Swatch(int32_t color)
{
    QPixmap swatch(14, 14);
    swatch.fill(QtColor(color));
    return swatch;
}

QToolButton* Arrow(QWidget* parent, Qt::ArrowType type)
{
    auto* b = new QToolButton(parent);
    b->setArrowType(type);
    b->setFixedSize(16, 11);
    b->setAutoRaise(true);
    return b;
}

// Whatever is neither a clear 0 nor a clear 1 shows as the half-checked state, which stands for
// mixed or undefined.
Qt::CheckState CheckStateOf(uint8_t keep)
{
    switch (TriStateOfByte(keep)) {
    case 0: return Qt::Unchecked;
    case 1: return Qt::Checked;
    default: return Qt::PartiallyChecked;
    }
}

}  // namespace

TFrmExtFormat::TFrmExtFormat(QWidget* parent) : TFrmDesigner(parent)
{
    // Registering here, not in Show, lets Instance find a window that was constructed directly. A
    // second window would take the first one's place in the pointer.
    TheWindow() = this;
    setWindowTitle(tr("Formatting"));
    // The callback captures this, so the destructor has to clear it.
    FValues.OnRefresh = [this] { Refresh(); };

    CBLang = new QComboBox(this);
    CBLang->setToolTip(tr("Language"));
    BSpacingOff = MakeReset(V::CmdSpacing);
    ESpacing = MakeEdit(V::CmdSpacing);
    SPosOff = MakeReset(V::CmdPosition);
    EPos = MakeEdit(V::CmdPosition);
    CBUnderline = new TUnderlineCombo(this, 0);
    BULOffsOff = MakeReset(V::CmdUnderlineOffset);
    EULOffs = MakeEdit(V::CmdUnderlineOffset);
    EZeile = MakeEdit(V::CmdZeile);
    BZeileExakt = new QCheckBox(tr("Exact line height"), this);
    SAbstVorOff = MakeReset(V::CmdAbstVor);
    EAbstVor = MakeEdit(V::CmdAbstVor);
    SAbstNachOff = MakeReset(V::CmdAbstNach);
    EAbstNach = MakeEdit(V::CmdAbstNach);
    BAbsNichtTrennen = new QCheckBox(tr("Keep with next paragraph"), this);
    BZeilenNichtTrennen = new QCheckBox(tr("Keep lines together"), this);
    for (QCheckBox* box : {BAbsNichtTrennen, BZeilenNichtTrennen})
        box->setTristate(true);
    CBColor = new QComboBox(this);
    // The lists must be filled before the Refresh at the end, which selects entries by their text
    // or data.
    FillLists();

    // The line height has no reset button and passes null for it; the edit takes the spare width
    // through its stretch of 1.
    auto row = [](QToolButton* reset, QLineEdit* edit, QWidget* spins) {
        auto* line = new QHBoxLayout;
        line->setSpacing(2);
        if (reset != nullptr)
            line->addWidget(reset);
        line->addWidget(edit, 1);
        line->addWidget(spins);
        return line;
    };
    auto* form = new QFormLayout;
    form->addRow(tr("Language"), CBLang);
    form->addRow(tr("Character spacing"),
                 row(BSpacingOff, ESpacing, MakeSpins([this](int32_t s) { FValues.Step(V::svSpacing, s); }, 1, 10)));
    // Negative steps for the up arrows: small up sends -1 and small down +1, large up -10 and
    // large down +10. The underline offset below works the same way.
    form->addRow(tr("Position"),
                 row(SPosOff, EPos, MakeSpins([this](int32_t s) { FValues.Step(V::svPosition, s); }, -1, -10)));
    form->addRow(tr("Underline"), CBUnderline);
    form->addRow(tr("Underline offset"),
                 row(BULOffsOff, EULOffs,
                     MakeSpins([this](int32_t s) { FValues.Step(V::svUnderlineOffset, s); }, -1, -10)));
    form->addRow(tr("Line height"),
                 row(nullptr, EZeile, MakeSpins([this](int32_t s) { FValues.StepZeile(s); }, 1, 10)));
    form->addRow(QString(), BZeileExakt);
    form->addRow(tr("Space above"),
                 row(SAbstVorOff, EAbstVor,
                     MakeSpins([this](int32_t s) { FValues.StepAbst(V::CmdAbstVor, s); }, 1, 10)));
    form->addRow(tr("Space below"),
                 row(SAbstNachOff, EAbstNach,
                     MakeSpins([this](int32_t s) { FValues.StepAbst(V::CmdAbstNach, s); }, 1, 10)));
    form->addRow(QString(), BAbsNichtTrennen);
    form->addRow(QString(), BZeilenNichtTrennen);
    form->addRow(tr("Colour"), CBColor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, BottomRoom);
    layout->addLayout(form);

    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // Refresh does not send values back as commands. The id is taken from the item's data because
    // the rows are sorted by name.
    connect(CBLang, &QComboBox::activated, this,
            [this](int i) { FValues.ChooseLanguage(CBLang->itemData(i).toInt()); });
    // The row goes over unchanged, so the order built in FillLists must stay the one
    // ChooseUnderline expects: none first, then the styles from 0.
    connect(CBUnderline, &QComboBox::activated, this, [this](int i) { FValues.ChooseUnderline(i); });
    connect(CBColor, &QComboBox::activated, this, [this](int i) {
        int32_t color = CBColor->itemData(i).toInt();
        if (color == CustomColor) {
            // A negative colour is raised to 0, so the dialog then opens on black.
            const QColor chosen = QColorDialog::getColor(QtColor(std::max(FValues.Sch.Color, 0)), this);
            // After a cancel the box still shows "Custom...", so Refresh puts the entry of the
            // unchanged colour back.
            if (!chosen.isValid())
                return Refresh();
            // The inverse of QtColor: red 166, green 202 and blue 240 become 0xF0CAA6.
            color = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
        }
        FValues.ChooseColor(color);
    });
    connect(BZeileExakt, &QCheckBox::clicked, this, [this](bool on) {
        if (!Updating)
            FValues.SetExact(on);
    });
    // The state Qt has given the box by the click is not passed on; ToggleKeep works out the new
    // value from the stored one.
    connect(BAbsNichtTrennen, &QCheckBox::clicked, this, [this] {
        if (!Updating)
            FValues.ToggleKeep(V::CmdKeepWithNext);
    });
    connect(BZeilenNichtTrennen, &QCheckBox::clicked, this, [this] {
        if (!Updating)
            FValues.ToggleKeep(V::CmdKeepLines);
    });
    Refresh();
}

TFrmExtFormat::~TFrmExtFormat()
{
    // FValues is still alive while this body runs; without its callback a late change cannot call
    // Refresh on a window that is being torn down.
    FValues.OnRefresh = nullptr;
}

TFrmExtFormat* TFrmExtFormat::Instance()
{
    return TheWindow().data();
}

TFrmExtFormat* TFrmExtFormat::Show()
{
    // An existing window is only shown and raised; it keeps the values it has.
    if (TheWindow().isNull()) {
        QWidget* main = nullptr;
        // Without a host or its MDI area the window is made with a null parent.
        if (TWindowHost* host = TWindowHost::Current(); host != nullptr && host->MdiArea() != nullptr)
            main = host->MdiArea()->window();
        // The result of new is not kept, because the constructor has already stored the window in
        // TheWindow.
        new TFrmExtFormat(main);
        // The first values come from the active window's format.
        if (TWindowHost* host = TWindowHost::Current())
            if (TDChild* child = host->ActiveDChild())
                child->UpdateAbsatz();
    }
    TheWindow()->show();
    TheWindow()->raise();
    return TheWindow().data();
}

void TFrmExtFormat::FillLists()
{
    QStringList names;
    TLanguageArray& languages = LanguageArray();
    std::vector<std::pair<QString, int32_t>> rows;
    for (int32_t i = 0; i < languages.Count(); ++i) {
        const int32_t id = languages.GetID(i);
        rows.emplace_back(languages.GetName(id), id);
    }
    // Pairs compare by name first and by id for equal names, so the order does not depend on the
    // array's.
    std::sort(rows.begin(), rows.end());
    for (const auto& [name, id] : rows)
        CBLang->addItem(name, id);
    CBUnderline->addItem(LoadStr(271));
    for (int k = 0; k < UnderlineStyles; ++k)
        CBUnderline->addItem(QString::number(k));
    // The plain colour value is the item's data, which lets Refresh find the row with findData.
    for (int32_t color : NamedColors)
        CBColor->addItem(QIcon(Swatch(color)), ClassicColorName(color), color);
    CBColor->addItem(tr("Custom..."), CustomColor);
}

QToolButton* TFrmExtFormat::MakeReset(int32_t command)
{
    auto* b = new QToolButton(this);
    b->setText(QStringLiteral("0"));
    b->setToolTip(tr("Reset"));
    b->setAutoRaise(true);
    // The command is captured by value, since the handler runs long after this call has returned.
    connect(b, &QToolButton::clicked, this, [this, command] { FValues.Reset(command); });
    return b;
}

QLineEdit* TFrmExtFormat::MakeEdit(int32_t command)
{
    auto* edit = new QLineEdit(this);
    // The property tells eventFilter which value an edit stands for, so one filter serves all six
    // edits.
    edit->setProperty("command", command);
    edit->installEventFilter(this);
    return edit;
}

QWidget* TFrmExtFormat::MakeSpins(const std::function<void(int32_t)>& step, int32_t smallUp, int32_t largeUp)
{
    auto* box = new QWidget(this);
    auto* grid = new QHBoxLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    // The first pass makes the small pair, the second the large one. The two steps must differ, or
    // both pairs would get the "Large step" tip.
    for (int32_t up : {smallUp, largeUp}) {
        auto* pair = new QVBoxLayout;
        pair->setSpacing(0);
        QToolButton* upButton = Arrow(box, Qt::UpArrow);
        QToolButton* downButton = Arrow(box, Qt::DownArrow);
        if (up == largeUp) {
            upButton->setToolTip(tr("Large step"));
            downButton->setToolTip(tr("Large step"));
        }
        // Each handler holds its own copy of step, as the reference parameter may not outlive this
        // call.
        connect(upButton, &QToolButton::clicked, this, [step, up] { step(up); });
        connect(downButton, &QToolButton::clicked, this, [step, up] { step(-up); });
        pair->addWidget(upButton);
        pair->addWidget(downButton);
        grid->addLayout(pair);
    }
    return box;
}

// Enter takes a typed value; leaving the edit drops what was not taken.
bool TFrmExtFormat::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit != nullptr && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // When TypeValue takes the text, true ends the key press here; when it refuses, the edit
        // handles the key as usual and the text stays for correction. The state of the exact box
        // goes along with each command.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return FValues.TypeValue(edit->property("command").toInt(), edit->text(), BZeileExakt->isChecked());
        // Escape restores the stored values and is swallowed, so it does not travel on to the
        // window.
        if (key == Qt::Key_Escape) {
            Refresh();
            return true;
        }
    }
    // The edit must still see its focus event, so this falls through to the base class instead of
    // returning true.
    if (edit != nullptr && event->type() == QEvent::FocusOut)
        Refresh();
    return TFrmDesigner::eventFilter(watched, event);
}

void TFrmExtFormat::Refresh()
{
    // The flag makes the check box handlers ignore signals raised while the controls are being
    // set.
    Updating = true;
    const TSchrift& sch = FValues.Sch;
    const TAbsatzTeil& ab = FValues.Ab;
    // Index -1 clears the selection, both for an undefined language and for a name findText does
    // not find.
    CBLang->setCurrentIndex(FValues.LanguageName().isEmpty() ? -1 : CBLang->findText(FValues.LanguageName()));
    ESpacing->setText(V::EditText(sch.Wide));
    EPos->setText(V::EditText(sch.Pos));
    CBUnderline->setCurrentIndex(FValues.UnderlineItem());
    EULOffs->setText(V::EditText(sch.UnderlineOffset));
    EZeile->setText(FValues.ZeileText());
    BZeileExakt->setChecked(FValues.ExactChecked());
    BZeileExakt->setEnabled(FValues.ExactEnabled());
    EAbstVor->setText(V::EditText(ab.AbstVor));
    EAbstNach->setText(V::EditText(ab.AbstNach));
    BAbsNichtTrennen->setCheckState(CheckStateOf(ab.AbsNichtTrennen));
    BZeilenNichtTrennen->setCheckState(CheckStateOf(ab.ZeilenNichtTrennen));
    // The undefined mark is tested first, so that it is not looked up among the items' data. A
    // colour outside the list also ends at -1, with nothing selected.
    CBColor->setCurrentIndex(sch.Color == FormatAlgebra::NotSetInt ? -1 : CBColor->findData(sch.Color));
    Updating = false;
}
