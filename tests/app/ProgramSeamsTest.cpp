#include "app/ProgramSeams.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "platform/TAppContext.h"
#include "resources/NotAvailable.h"
#include "resources/StringTable.h"
#include "support/Fakes.h"
#include "support/TTestContext.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The folders of the program's source, each scanned for seam declarations.
const char* const SourceFolders[] = {"platform", "resources", "core",    "document", "layout",  "editor",
                                     "app",      "print",     "dialogs", "witnesses", "convert", "reference"};

QString SourceRoot()
{
    return QStringLiteral(TEST_DATA_DIR "/../..");
}

// The seams a header declares, named as the list names them: the class
// around a static Install, the type a free Set... routine takes, and the
// types the application context's own setters take.
QStringList SeamsDeclaredIn(const QString& path)
{
    static const QRegularExpression classLine(QStringLiteral("^(?:class|struct) (\\w+)(?!.*;)"));
    static const QRegularExpression install(QStringLiteral("^\\s+static [\\w:<>]+ Install\\("));
    static const QRegularExpression setter(QStringLiteral("^void Set\\w+\\(std::unique_ptr<(\\w+)>"));
    static const QRegularExpression contextSetter(QStringLiteral("^\\s+void Set\\w+\\(std::unique_ptr<(\\w+)>"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const bool context = path.endsWith(QLatin1String("platform/TAppContext.h"));
    QStringList found;
    QString enclosing;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (const auto m = classLine.match(line); m.hasMatch())
            enclosing = m.captured(1);
        if (install.match(line).hasMatch())
            found << enclosing;
        if (const auto m = setter.match(line); m.hasMatch())
            found << m.captured(1);
        if (const auto m = contextSetter.match(line); context && m.hasMatch())
            found << m.captured(1);
    }
    return found;
}

QStringList DeclaredSeams()
{
    QStringList seams;
    for (const char* folder : SourceFolders) {
        QDirIterator headers(SourceRoot() + u'/' + QLatin1String(folder), {QStringLiteral("*.h")}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (headers.hasNext())
            seams << SeamsDeclaredIn(headers.next());
    }
    return seams;
}

QSet<QString> ListedSeams()
{
    QSet<QString> names;
    for (const TProgramSeam& seam : ProgramSeams())
        names.insert(QLatin1String(seam.Name));
    return names;
}

void RestorePendingSeams()
{
    for (const TProgramSeam& seam : ProgramSeams())
        if (seam.Fill == TSeamFill::Pending)
            seam.Restore();
}

bool HasDisplay()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

}  // namespace

// A seam added anywhere in the tree without its row would never be checked:
// the headers are scanned as a reader finds seams, and each must be listed,
// once.
TEST(ProgramSeams, EverySeamDeclaredInTheTreeIsListedOnce)
{
    const QStringList declared = DeclaredSeams();
    ASSERT_GT(declared.size(), 40) << "the scan found too few seams to be reading the tree";
    const QSet<QString> listed = ListedSeams();
    for (const QString& name : declared)
        EXPECT_TRUE(listed.contains(name)) << name.toStdString() << " is declared but not in app/ProgramSeams.cpp";
    EXPECT_EQ(qsizetype(listed.size()), qsizetype(ProgramSeams().size())) << "a seam is listed twice";
    for (const TProgramSeam& seam : ProgramSeams())
        EXPECT_NE(QLatin1String(seam.Where), QLatin1String("")) << seam.Name;
}

// The windowed start installs every seam its row says it installs, leaves
// the program's own defaults alone, and installs nothing where the work is
// still to come (a row that is filled now must say so).
TEST(ProgramSeams, WindowedStartFillsEachSeamAsListed)
{
    TWindowedStart start;
    for (const TProgramSeam& seam : ProgramSeams()) {
        SCOPED_TRACE(seam.Name);
        switch (seam.Fill) {
        case TSeamFill::Installed:
            if (!seam.NeedsDisplay || HasDisplay()) {
                EXPECT_FALSE(seam.IsAtDefault()) << "left at its default by the windowed start";
            }
            break;
        case TSeamFill::OwnDefault:
            EXPECT_TRUE(seam.IsAtDefault()) << "replaced, though its default is listed as the program's own";
            break;
        case TSeamFill::Pending:
            EXPECT_TRUE(seam.IsAtDefault()) << "installed now: mark its row as installed";
            break;
        }
    }
}

// Where the work behind a seam is still to come, the command that reaches
// its default tells the user so, in the one message, once.
TEST(ProgramSeams, PendingSeamsSayNotAvailable)
{
    EnsureApplication();
    TTestContext context;
    RestorePendingSeams();
    const QString copy = context.TempFolder() + QStringLiteral("/Sample.qrx");
    ASSERT_TRUE(QFile::copy(SamplePath(), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    TDatei* D = Dateien().Get(copy, false, nullptr);
    ASSERT_NE(D, nullptr);
    for (const TProgramSeam& seam : ProgramSeams()) {
        if (seam.Fill != TSeamFill::Pending || !seam.Probe)
            continue;
        SCOPED_TRACE(seam.Name);
        context.UI().FBoxes.clear();
        seam.Probe(*D);
        ASSERT_EQ(context.UI().FBoxes.size(), 1u);
        EXPECT_EQ(context.UI().FBoxes[0].text, LoadStr(NotAvailableTextId));
    }
    D->CloseWithoutSaving();
    RestorePendingSeams();
}
