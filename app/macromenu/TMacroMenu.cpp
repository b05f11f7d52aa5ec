#include "app/macromenu/TMacroMenu.h"

#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/menustate/ShownShortCut.h"
#include "core/text/TTextFile.h"
#include "editor/macros/TRepeatMsg.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/storage/TSettingsLocations.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <stdexcept>

namespace {

const QString MacroMenuFileBaseName = QStringLiteral("MacroMenu.txt");

// The fields after the line's kind character, each trimmed; missing ones empty.
QStringList MacroMenuFields(const QString& rest, qsizetype count)
{
    QStringList fields = rest.split(u',');
    for (QString& field : fields)
        field = field.trimmed();
    while (fields.size() < count)
        fields << QString();
    return fields;
}

}  // namespace

TMacroMenu::TMacroMenu(QMainWindow& form) : QObject(&form), PlayFile(PlayMacroFile), FForm(form)
{
    setObjectName(QStringLiteral("MacroMenu"));
}

void TMacroMenu::LoadMacroMenu(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.isFile() || info.size() > MaxFileBytes)
        return;
    QStringList lines;
    try {
        std::unique_ptr<TTextFile> file = TTextFile::Create(fileName);
        if (file->Typ() == typ8bit)
            file->SetConvertAnsi(true);  // the legacy code page
        file->ReadLines(lines);
    } catch (const std::exception&) {
        return;
    }
    FOpenSubmenus.clear();
    for (const QString& line : lines)
        AddLine(line.trimmed());
    FOpenSubmenus.clear();
}

void TMacroMenu::AddLine(const QString& line)
{
    if (line.isEmpty())
        return;
    const QString rest = line.mid(1);
    switch (line[0].unicode()) {
    case u'-':
        AddItem(MacroMenuFields(rest, 3));
        break;
    case u'>':
        OpenSubmenu(MacroMenuFields(rest, 1)[0]);
        break;
    case u'<':
        if (!FOpenSubmenus.empty())
            FOpenSubmenus.pop_back();
        break;
    default:
        break;
    }
}

// The file's existence is looked at once, now: a file made later leaves
// its item disabled until the next start.
void TMacroMenu::AddItem(const QStringList& fields)
{
    QString file = fields[1];
    file.replace(u'\\', u'/');
    auto* item = new QAction(fields[0], &FForm);
    item->setData(int(FMacroMenuFiles.size()));
    FMacroMenuFiles << file;
    item->setEnabled(!file.isEmpty() && QFileInfo(file).isFile());
    TakeShortCut(*item, fields[2]);
    connect(item, &QAction::triggered, this, [this, item] { MacroMenuClick(item); });
    Place(item);
}

void TMacroMenu::OpenSubmenu(const QString& caption)
{
    auto* menu = new QMenu(caption, &FForm);
    Place(menu->menuAction());
    FOpenSubmenus.push_back(menu);
}

void TMacroMenu::Place(QAction* action)
{
    if (!FOpenSubmenus.empty()) {
        FOpenSubmenus.back()->addAction(action);
        return;
    }
    QAction* help = MenuAction(FForm, "MenuHelp");
    FForm.menuBar()->insertAction(help, action);  // appended when there is no Help menu
}

// The user gave the key to this item: it takes it from whichever action
// held it, which goes on showing it only (Qt fires no action whose key two
// hold). The window holds the item too, so the key works with its menu shut.
void TMacroMenu::TakeShortCut(QAction& item, const QString& text)
{
    QKeySequence keys;
    try {
        keys = ShortCutOf(text.toLatin1().constData());
    } catch (const std::invalid_argument&) {
        return;  // an unreadable shortcut gives none
    }
    if (keys.isEmpty())
        return;
    for (QAction* other : FForm.findChildren<QAction*>()) {
        if (other != &item && other->shortcut() == keys) {
            other->setShortcut(QKeySequence());
            other->setProperty(ShownShortCutProperty, QVariant::fromValue(keys));
        }
    }
    item.setShortcut(keys);
    FForm.addAction(&item);
}

void TMacroMenu::MacroMenuClick(QObject* sender)
{
    const auto* item = qobject_cast<QAction*>(sender);
    if (item == nullptr)
        return;
    bool ok = false;
    const int tag = item->data().toInt(&ok);
    if (ok && tag >= 0 && tag < FMacroMenuFiles.size() && PlayFile)
        PlayFile(FMacroMenuFiles[tag]);
}

QString MacroMenuFileName()
{
    QStringList folders = {UserConfigFolder()};
    if (TAppContext::Exists() && !TAppContext::Current().DataFolder().isEmpty())
        folders << TAppContext::Current().DataFolder();
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(MacroMenuFileBaseName);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

void LoadMacroMenu(TMainForm& form)
{
    auto* menu = new TMacroMenu(form);
    const QString fileName = MacroMenuFileName();
    if (!fileName.isEmpty())
        menu->LoadMacroMenu(fileName);
}
