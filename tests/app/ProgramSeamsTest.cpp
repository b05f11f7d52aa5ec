#include "app/ProgramSeams.h"
#include "app/SeamOverrides.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "editor/formatting/TFormatDialogs.h"
#include "editor/formatting/TWindowedFormatDialogs.h"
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
#include <map>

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

// The header that declares the class, among the program's headers.
QString HeaderDeclaring(const QString& className)
{
    const QRegularExpression head(QStringLiteral("^(?:class|struct) %1\\b(?!.*;)").arg(className),
                                  QRegularExpression::MultilineOption);
    for (const char* folder : SourceFolders) {
        QDirIterator headers(SourceRoot() + u'/' + QLatin1String(folder), {QStringLiteral("*.h")}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (headers.hasNext()) {
            const QString path = headers.next();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) && head.match(QString::fromUtf8(file.readAll())).hasMatch())
                return path;
        }
    }
    return QString();
}

// The class's body as written, comments left out.
QString ClassBody(const QString& header, const QString& className)
{
    QFile file(header);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    static const QRegularExpression comment(QStringLiteral("//[^\\n]*"));
    const QString text = QString::fromUtf8(file.readAll()).remove(comment);
    const QRegularExpression head(QStringLiteral("^(?:class|struct) %1\\b[^;{]*\\{").arg(className),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = head.match(text);
    if (!m.hasMatch())
        return QString();
    int depth = 1;
    qsizetype end = m.capturedEnd();
    for (; end < text.size() && depth > 0; ++end)
        depth += text[end] == u'{' ? 1 : text[end] == u'}' ? -1 : 0;
    return text.mid(m.capturedEnd(), end - m.capturedEnd());
}

// The names of the class's own virtuals that have a default, as a reader
// of its header finds them (neither destructors nor pure ones).
QSet<QString> VirtualsWithDefaults(const QString& className)
{
    static const QRegularExpression declaration(QStringLiteral("\\bvirtual\\b([^;{]*)"));
    static const QRegularExpression name(QStringLiteral("(\\w+)\\s*\\("));
    static const QRegularExpression pure(QStringLiteral("=\\s*0\\s*$"));
    QSet<QString> names;
    const QString body = ClassBody(HeaderDeclaring(className), className);
    for (auto it = declaration.globalMatch(body); it.hasNext();) {
        const QString text = it.next().captured(1).trimmed();
        if (text.contains(u'~') || pure.match(text).hasMatch())
            continue;
        if (const auto m = name.match(text); m.hasMatch())
            names.insert(m.captured(1));
    }
    return names;
}

QSet<QString> ListedMethods(const TSeamOverrides& overrides)
{
    QSet<QString> names;
    for (const TSeamMethod& method : overrides.Methods)
        names.insert(QLatin1String(method.Name));
    return names;
}

const TProgramSeam* SeamNamed(const QString& name)
{
    for (const TProgramSeam& seam : ProgramSeams())
        if (QLatin1String(seam.Name) == name)
            return &seam;
    return nullptr;
}

// Installed seams whose objects their makers build, one class for each kind
// of work, so that no one class stands for the seam.
const std::map<QString, const char*> SeamsMadeByKind = {
    {QStringLiteral("TVariantManager"), "a rebuilder of each kind, by the maker of that kind"},
};

// The format dialogs with the margin dialog left out: the others are the
// program's own.
class TFormatDialogsWithoutMargin : public TFormatDialogs {
public:
    bool FontDialog(QWidget*, TSchrift&, int32_t, int32_t) override { return true; }
    bool ParagraphDialog(QWidget*, TAbsatz&, int32_t, bool, int32_t) override { return true; }
    bool TabsDialog(QWidget*, TAbsatz&, bool) override { return true; }
    bool PartSettingsDialog(QWidget*, TDCFile&) override { return true; }
    bool FontTemplatePicker(QWidget*, TDateiFormat&, QString&) override { return true; }
    bool ParagraphTemplatePicker(QWidget*, TDateiFormat&, QString&) override { return true; }
};

// Every format dialog of its own: a margin dialog named as a default is a
// reason that no longer holds.
class TFormatDialogsComplete : public TFormatDialogsWithoutMargin {
public:
    bool MarginDialog(QWidget*, TDatei&, TMargin&) override { return true; }
};

template <class TImplementation>
TSeamOverrides FormatDialogsAs(const char* name, const char* marginReason)
{
    using I = TFormatDialogs;
    using C = TImplementation;
    TSeamMethod margin = QRX_SEAM_OVERRIDE(I, C, MarginDialog);
    margin.DefaultReason = marginReason;
    return SeamOverridesOf<I, C>("TFormatDialogs", name, [] { return static_cast<const I*>(&I::Current()); },
                                 {QRX_SEAM_OVERRIDE(I, C, FontDialog), QRX_SEAM_OVERRIDE(I, C, ParagraphDialog),
                                  QRX_SEAM_OVERRIDE(I, C, TabsDialog), margin,
                                  QRX_SEAM_OVERRIDE(I, C, PartSettingsDialog),
                                  QRX_SEAM_OVERRIDE(I, C, FontTemplatePicker),
                                  QRX_SEAM_OVERRIDE(I, C, ParagraphTemplatePicker)});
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

// Format > Margin... did nothing: the installed format dialogs left the
// margin dialog at the interface's default, which cancels, and the list saw
// only that the seam was installed. Each installed seam now names every
// virtual of its interface that has a default, and a reader of the header
// finds no other.
TEST(ProgramSeams, EveryDefaultOfAnInstalledInterfaceIsListed)
{
    QSet<QString> checked;
    for (const TSeamOverrides& overrides : InstalledSeamOverrides()) {
        SCOPED_TRACE(overrides.Seam);
        const TProgramSeam* seam = SeamNamed(QLatin1String(overrides.Seam));
        ASSERT_NE(seam, nullptr) << "not in the seam list";
        EXPECT_EQ(seam->Fill, TSeamFill::Installed);
        EXPECT_EQ(ListedMethods(overrides), VirtualsWithDefaults(QLatin1String(overrides.Seam)));
        checked.insert(QLatin1String(overrides.Seam));
    }
    for (const TProgramSeam& seam : ProgramSeams()) {
        const QString name = QLatin1String(seam.Name);
        if (seam.Fill != TSeamFill::Installed || name.contains(QLatin1String("::")) || SeamsMadeByKind.count(name))
            continue;
        SCOPED_TRACE(seam.Name);
        EXPECT_TRUE(VirtualsWithDefaults(name).isEmpty() || checked.contains(name))
            << "installed, with defaults that app/SeamOverrides.cpp does not name";
    }
}

// On the program's own set-up every installed seam holds the class its
// entry names, and that class overrides every default not named as meant.
TEST(ProgramSeams, InstalledClassesOverrideEveryDefaultTheyDoNotName)
{
    TWindowedStart start;
    for (const TSeamOverrides& overrides : InstalledSeamOverrides()) {
        SCOPED_TRACE(overrides.Seam);
        const TProgramSeam* seam = SeamNamed(QLatin1String(overrides.Seam));
        ASSERT_NE(seam, nullptr);
        if (!seam->NeedsDisplay || HasDisplay()) {
            EXPECT_TRUE(overrides.IsInstalled()) << "the windowed start installs no " << overrides.InstalledClass;
        }
        EXPECT_EQ(SeamMethodFaults(overrides), std::vector<std::string>());
    }
}

// The check itself, on doubles of the format dialogs installed in place of
// the program's: a method left at its default fails it, as does a reason
// given for a method that is overridden after all.
TEST(ProgramSeams, TheOverrideCheckFindsADefaultLeftOver)
{
    TWindowedStart start;
    TFormatDialogs::Install(std::make_unique<TFormatDialogsWithoutMargin>());
    struct {
        const char* name;
        TSeamOverrides overrides;
        bool installed;
        std::vector<std::string> faults;
    } cases[] = {
        {"the margin dialog left at its default",
         FormatDialogsAs<TFormatDialogsWithoutMargin>("TFormatDialogsWithoutMargin", nullptr), true,
         {"MarginDialog is left at its default by TFormatDialogsWithoutMargin"}},
        {"the same default named with its reason",
         FormatDialogsAs<TFormatDialogsWithoutMargin>("TFormatDialogsWithoutMargin", "cancels"), true, {}},
        {"a reason for a method overridden after all",
         FormatDialogsAs<TFormatDialogsComplete>("TFormatDialogsComplete", "cancels"), false,
         {"MarginDialog is named as a default, but TFormatDialogsComplete overrides it"}},
        {"the program's own format dialogs",
         FormatDialogsAs<TWindowedFormatDialogs>("TWindowedFormatDialogs", nullptr), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.overrides.IsInstalled(), c.installed);
        EXPECT_EQ(SeamMethodFaults(c.overrides), c.faults);
    }
}
