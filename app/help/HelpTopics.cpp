/*
 * Turns a help context number into a page of the help folder and opens it through the shell.
 * ShowHelpContext looks the number up in the context map and falls back to the contents page. The
 * other half finds the number: ActiveFormHelpContext picks the window that counts, and
 * HelpContextOf reads its context.
 */
#include "app/help/HelpTopics.h"

#include "app/help/THelpContextMap.h"
#include "app/mainwindow/TMainForm.h"
#include "app/startup/ShellGlobals.h"
#include "core/SystemHelpers.h"
#include "editor/toolwindows/TFrmDesigner.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QVariant>

namespace {

const QString ContentsPage = QStringLiteral("index.html");

QString HelpFolder()
{
    return QFileInfo(ShellGlobals().HelpFile).absolutePath();
}

bool OpenTopic(const QString& topic)
{
    // "files.html#c201" becomes the path "files.html" and the fragment "c201". Left in the path,
    // the "#" would be taken as part of the file name.
    const qsizetype hash = topic.indexOf(u'#');
    QUrl url = QUrl::fromLocalFile(QDir(HelpFolder()).filePath(hash < 0 ? topic : topic.left(hash)));
    if (hash >= 0)
        url.setFragment(topic.mid(hash + 1));
    return ShellOpen(url.toString());
}

QWidget* ActiveForm()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

}  // namespace

bool ShowHelpContext(int32_t context)
{
    QString topic;
    // The map is read from disk at each lookup, so a changed file counts at the next call.
    if (context > 0)
        topic = THelpContextMap::Load(QDir(HelpFolder()).filePath(QLatin1String(THelpContextMap::FileName))).Topic(context);
    return OpenTopic(topic.isEmpty() ? ContentsPage : topic);
}

bool ShowHelpOnHelp()
{
    return OpenTopic(ContentsPage + QStringLiteral("#using-help"));
}

int32_t HelpContextOf(const QWidget* window)
{
    if (window == nullptr)
        return 0;
    bool ok = false;
    // A missing property makes toInt report failure through ok; then, as with a number of 0 or
    // less, the tool window's field is tried.
    const int32_t context = window->property("HelpContext").toInt(&ok);
    if (ok && context > 0)
        return context;
    if (const auto* tool = dynamic_cast<const TFrmDesigner*>(window))
        return std::max(tool->HelpContext, 0);
    return 0;
}

int32_t ActiveFormHelpContext(TMainForm& form)
{
    QWidget* active = ActiveForm();
    // Another active window answers for itself even when it has no context: the result is then 0,
    // not the main window's number.
    if (active != nullptr && active != &form)
        return HelpContextOf(active);
    if (const int32_t child = HelpContextOf(form.ActiveMDIChild()); child > 0)
        return child;
    return HelpContextOf(&form);
}
