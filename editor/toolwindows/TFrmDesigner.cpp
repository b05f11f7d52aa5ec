/*
 * Gives floating tool windows a stored place, a help button and an opacity box. Showing loads the
 * settings and then tries to install edge snapping; hiding saves them. Loading and saving are
 * skipped when the section name is empty or the event comes from the window system. SetOpaque
 * keeps the transparency mode and the check box in step, and the sizeable variant puts its size in
 * front of the same load and save.
 */
#include "editor/toolwindows/TFrmDesigner.h"

#include "core/files/TQRXIniFile.h"
#include "core/TPreferences.h"
#include "editor/toolwindows/TWindowSnapper.h"

#include <QCheckBox>
#include <QMdiArea>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

constexpr int DefaultPlace = 20;
constexpr int ButtonMargin = 4;

}  // namespace

int32_t ToolWndTransparency()
{
    return Preferences().ToolWndTransparency;
}

// A floating tool window snaps to the edges of its main window's document
// windows, once it has an MDI area to snap to.
void TFrmDesigner::InstallSnapping()
{
    // Tried again at each show until an MDI area is found; FSnapping then prevents a second
    // snapper.
    if (FSnapping || Parented() || parentWidget() == nullptr)
        return;
    if (QMdiArea* area = parentWidget()->window()->findChild<QMdiArea*>()) {
        InstallToolWindowSnapping(this, area);
        FSnapping = true;
    }
}

TFrmDesigner::TFrmDesigner(QWidget* parent)
    : TTransparentForm(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                   | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint
                                   | Qt::MSWindowsFixedSizeDialogHint),
      BHelp(new QToolButton(this)),
      BOpaque(new QCheckBox(tr("Stay opaque"), this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    BHelp->setAutoRaise(true);
    BHelp->setText(QStringLiteral("?"));
    BHelp->setToolTip(tr("Show help"));
    // HelpContext is read at the click, so a value set after construction counts.
    connect(BHelp, &QToolButton::clicked, this, [this] { emit HelpRequested(HelpContext); });
    connect(BOpaque, &QCheckBox::clicked, this, [this](bool checked) { SetOpaque(checked); });
    SetTransparencyMode(ToolWndTransparency());
    // Brings the check box in line with the mode just set.
    SetOpaque(Opaque());
    PlaceButtons();
}

void TFrmDesigner::SetOpaque(bool opaque)
{
    // Clearing the box falls back to the preference; when that is above 0 the window stays opaque,
    // and the box is ticked again from Opaque() below.
    SetTransparencyMode(opaque ? 1 : ToolWndTransparency());
    // setChecked would otherwise emit toggled for a change the user did not make.
    const QSignalBlocker quiet(BOpaque);
    BOpaque->setChecked(Opaque());
}

QSize TFrmDesigner::Bounds() const
{
    return Parented() && parentWidget() ? parentWidget()->size() : ScreenSize();
}

void TFrmDesigner::LoadSettings()
{
    const QString section = GetSettingsSection();
    TQRXIniFile& ini = Settings();
    const QSize bounds = Bounds();
    // The frame's size, title bar included, because move() places the frame's corner.
    const QSize size = frameGeometry().size();
    const int left = ini.ReadInteger(section, QStringLiteral("Left"), DefaultPlace);
    const int top = ini.ReadInteger(section, QStringLiteral("Top"), DefaultPlace);
    // On a 1920 pixel wide screen a 300 pixel frame gets 1620 as its limit for left.
    move(KeepInside(left, bounds.width() - size.width()), KeepInside(top, bounds.height() - size.height()));
    SetOpaque(ini.ReadBool(section, QStringLiteral("Opaque"), false));
}

void TFrmDesigner::SaveSettings()
{
    const QString section = GetSettingsSection();
    TQRXIniFile& ini = Settings();
    ini.WriteInteger(section, QStringLiteral("Left"), pos().x());
    ini.WriteInteger(section, QStringLiteral("Top"), pos().y());
    ini.WriteBool(section, QStringLiteral("Opaque"), Opaque());
}

void TFrmDesigner::showEvent(QShowEvent* event)
{
    if (!event->spontaneous() && !GetSettingsSection().isEmpty())
        LoadSettings();
    // Comes after loading, so that at the first show the snapper starts from the restored place.
    InstallSnapping();
    TTransparentForm::showEvent(event);
}

// Closing hides first, so this also saves a window that closes.
void TFrmDesigner::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous() && !GetSettingsSection().isEmpty())
        SaveSettings();
    TTransparentForm::hideEvent(event);
}

void TFrmDesigner::resizeEvent(QResizeEvent* event)
{
    TTransparentForm::resizeEvent(event);
    PlaceButtons();
}

void TFrmDesigner::PlaceButtons()
{
    const QSize opaque = BOpaque->sizeHint();
    const QSize help = BHelp->sizeHint();
    // Both buttons hang from the bottom right corner, help to the left of the box, so they have to
    // be placed again after each resize.
    const int bottom = height() - ButtonMargin;
    BOpaque->setGeometry(width() - ButtonMargin - opaque.width(), bottom - opaque.height(),
                         opaque.width(), opaque.height());
    BHelp->setGeometry(BOpaque->x() - ButtonMargin - help.width(), bottom - help.height(),
                       help.width(), help.height());
}

TFrmSizeableDesigner::TFrmSizeableDesigner(QWidget* parent) : TFrmDesigner(parent)
{
    // The base constructor asks for a fixed-size frame; this takes that flag back.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
}

void TFrmSizeableDesigner::LoadSettings()
{
    const QString section = GetSettingsSection();
    TQRXIniFile& ini = Settings();
    // The size comes first, because the base then limits the place with the new frame size.
    // Without stored values the current size stays.
    resize(ini.ReadInteger(section, QStringLiteral("Width"), width()),
           ini.ReadInteger(section, QStringLiteral("Height"), height()));
    TFrmDesigner::LoadSettings();
}

void TFrmSizeableDesigner::SaveSettings()
{
    const QString section = GetSettingsSection();
    TQRXIniFile& ini = Settings();
    ini.WriteInteger(section, QStringLiteral("Width"), width());
    ini.WriteInteger(section, QStringLiteral("Height"), height());
    TFrmDesigner::SaveSettings();
}
