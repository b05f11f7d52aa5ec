/*
 * Brings up the state the whole run shares, and takes it down again. InitGlobals settles and
 * creates the data folder first, then makes the shell's groups one by one, and only then loads the
 * preferences, which fill some of those groups. The template and documents folders are settled
 * after the load. DoneGlobals leaves the freeing to the shell globals.
 */
#include "app/startup/GlobalInitialisation.h"

#include "app/startup/Preferences.h"
#include "app/startup/ShellGlobals.h"
#include "core/GeneralProcs.h"
#include "core/SystemHelpers.h"
#include "core/files/TQRXIniFile.h"
#include "core/text/TShortCuts.h"
#include "document/TRecentFiles.h"
#include "layout/THeaderRefs.h"
#include "platform/TAppContext.h"

#include <QDir>
#include <QGuiApplication>
#include <QPalette>
#include <QStandardPaths>

namespace {

constexpr int32_t SmallMarkFontHeight = -212;  // 6 pt in 1/100 mm, rounded (-211.67)

TColorRef ColorRefOf(const QColor& color)
{
    return MakeColorRef(uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue()));
}

QString WithoutTrailingSlash(QString folder)
{
    // The size test keeps the root folder "/" from shrinking to nothing.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

TShellDrawing MakeDrawing()
{
    // A run without a GUI application gets a default palette instead of asking QGuiApplication for
    // one.
    const QPalette palette = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
                                 ? QGuiApplication::palette()
                                 : QPalette();
    TShellDrawing drawing;
    drawing.WindowTextColor = ColorRefOf(palette.color(QPalette::Active, QPalette::Text));
    drawing.WindowColor = ColorRefOf(palette.color(QPalette::Active, QPalette::Base));
    // Derived from WindowColor, so that must be set first.
    drawing.LockedWindowColor = LockedWindowColorOf(drawing.WindowColor);
    drawing.WindowBrush = TBrush{false, drawing.WindowColor};
    drawing.LockedWindowBrush = TBrush{false, drawing.LockedWindowColor};
    const TColorRef grey = ColorRefOf(palette.color(QPalette::Disabled, QPalette::Text));
    drawing.DashDotDotPen = TPen{TPenKind::DashDotDot, 0, grey};
    drawing.DashDotPen = TPen{TPenKind::DashDot, 0, grey};
    drawing.DashPen = TPen{TPenKind::Dash, 0, grey};
    drawing.DotPen = TPen{TPenKind::Dot, 0, grey};
    drawing.SmallMarkFont.FaceName.clear();
    drawing.SmallMarkFont.Height = SmallMarkFontHeight;
    drawing.SmallMarkFont.Weight = 0;                // default weight
    drawing.SmallMarkFont.Charset = 0;               // ANSI
    return drawing;
}

// The current folder moves to the documents folder only when it is the
// program's own folder, where a user's files do not belong.
void LeaveProgramFolder(const QString& documents)
{
    // QDir::currentPath() carries no trailing slash, so the program folder has to lose its own or
    // the two would not compare equal.
    const QString program = WithoutTrailingSlash(TAppContext::Current().ProgramFolder());
    if (!documents.isEmpty() && QDir::currentPath() == program)
        QDir::setCurrent(documents);
}

}  // namespace

QString MachineDataFolder()
{
    const QString folder = MachineSettings().ReadString(QStringLiteral("Paths"), QStringLiteral("AppData"), QString());
    // Empty stays empty rather than becoming "/", because ChooseDataFolder takes empty to mean
    // unset.
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

QString ChooseDataFolder()
{
    const QString machine = MachineDataFolder();
    if (!machine.isEmpty())
        return machine;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lectiora/");
}

void MigrateDataFolders()
{
}

void InitGlobals()
{
    TAppContext& context = TAppContext::Current();
    context.SetDataFolder(ChooseDataFolder());
    QDir().mkpath(context.DataFolder());
    MigrateDataFolders();
    ImportLegacyIniFile();
    TShellGlobals& globals = ShellGlobals();
    globals.LocaleFormatSettings = QLocale::system();
    globals.ArabicJustification = true;
    globals.MakeDrawing(MakeDrawing());
    globals.MakeSearch();
    globals.MakeHistories();
    ShortCuts();
    globals.MakeMacros();
    context.Global<TRecentFiles>();
    HeaderRefs();
    // The histories and macros must be made by now: the load reaches into both, and its Made()
    // test already passes once a single group exists.
    ReadWritePreferences(false);
    globals.TemplateFolder = GetAppDataSubDir(QStringLiteral("Templates"));
    QDir().mkpath(globals.TemplateFolder);
    globals.UserDisplayName = GetUserDisplayName();
    globals.UserDocumentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Comes after the load, which may itself have moved the current folder; the test has to see
    // the folder that load left.
    LeaveProgramFolder(globals.UserDocumentsFolder);
}

void DoneGlobals()
{
    ShellGlobals().Free();
}
