/*
 * Checks the order in which a program start runs its steps and how its command line is read.
 * RunStart is given a TStartSteps that does nothing but log each call and return prepared answers,
 * so the log and the exit code show the path taken. The other tests need no such object: they pass
 * parameter lists to ClassifyStart and MakeParamsAbsolute, and send lists through
 * FormatStoredParams and ParseStoredParams, the form in which parameters outlast a restart.
 */
#include "app/startup/StartUp.h"
#include "app/startup/StoredParams.h"

#include <gtest/gtest.h>

namespace {

// Records the steps in the order the start runs them.
class TRecordingSteps : public TStartSteps {
public:
    bool PassParamsToRunningInstance() override { return Log("hand-off check", FHandedOver); }
    // The splash makes the globals itself, so the log shows both steps in a row; an automation
    // start has "InitGlobals" alone.
    void ShowLogoWithInitGlobals() override { FLog << "splash"; InitGlobals(); }
    void InitGlobals() override { FLog << "InitGlobals"; }
    bool CheckForUpdateAtStart() override { return Log("update check", FUpdate); }
    void StoreParamsForRestart() override { FLog << "store params"; }
    void SetHelpFile() override { FLog << "help file"; }
    void CreateMainForm() override { FLog << "main window"; }
    void CreateRelativeFontDialog() override { FLog << "relative font dialog"; }
    // Any value but 0 would do: it shows that the loop's result becomes the exit code, while a
    // start that stops early gives 0.
    int RunMessageLoop() override { FLog << "loop"; return 7; }
    void DeleteRestartParams() override { FLog << "delete Update/Params"; }
    void DoneGlobals() override { FLog << "DoneGlobals"; }

    // Logs the step before answering, so a step that ends the start is still on record.
    bool Log(const char* step, bool answer)
    {
        FLog << QLatin1String(step);
        return answer;
    }
    // Compared as a whole, so a missing, additional or misplaced step fails the test.
    QStringList FLog;
    bool FHandedOver = false;
    bool FUpdate = false;
};

// The common end of each start that reaches the message loop. The restart parameters are deleted
// only after the loop has ended and before the globals go.
const QStringList StartUpTestShown = {"help file", "main window", "relative font dialog", "loop", "delete Update/Params",
                           "DoneGlobals"};

}  // namespace

// A start handed over stops after its first step, before any globals exist. One that takes an
// update ends with storing the parameters and never reaches the step that deletes them, so they
// remain for the restart.
TEST(StartUp, StepsRunInTheirOrder)
{
    struct {
        const char* name;
        TStartKind kind;
        bool handedOver, update;
        int exitCode;
        QStringList steps;
    } cases[] = {
        {"automation: no hand-off, no splash", TStartKind::Automation, false, false, 7,
         QStringList{"InitGlobals"} + StartUpTestShown},
        {"normal", TStartKind::Normal, false, false, 7,
         QStringList{"hand-off check", "splash", "InitGlobals", "update check"} + StartUpTestShown},
        {"handed over: nothing made", TStartKind::Normal, true, false, 0, {"hand-off check"}},
        {"update taken: parameters kept", TStartKind::Normal, false, true, 0,
         {"hand-off check", "splash", "InitGlobals", "update check", "store params"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, as the log would otherwise carry over.
        TRecordingSteps steps;
        steps.FHandedOver = c.handedOver;
        steps.FUpdate = c.update;
        EXPECT_EQ(RunStart(steps, c.kind), c.exitCode);
        EXPECT_EQ(steps.FLog, c.steps);
    }
}

TEST(StartUp, KindsOfStart)
{
    // A slash begins both switches and absolute paths: "/H" must count as a switch,
    // "/home/u/a.qrx" as a file. The rows also mix dash and slash, upper and lower case.
    struct {
        const char* name;
        QStringList params;
        TStartKind kind;
    } cases[] = {
        {"nothing", {}, TStartKind::Normal},
        {"files, one absolute", {"/home/u/a.qrx", "b.qrx"}, TStartKind::Normal},
        {"check", {"--check", "a.qrx"}, TStartKind::Batch},
        {"version", {"--version"}, TStartKind::Batch},
        {"print switch", {"-P", "a.qrx"}, TStartKind::Switches},
        {"slash switch", {"/H", "a.qrx"}, TStartKind::Switches},
        {"unknown switch", {"-Z"}, TStartKind::Switches},
        {"automation", {"-Automation"}, TStartKind::Automation},
        {"embedding, slash", {"/EMBEDDING"}, TStartKind::Automation},
        {"registration", {"/RegServer"}, TStartKind::Registration},
        {"per-user removal", {"-unregserverperuser"}, TStartKind::Registration},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClassifyStart(c.params), c.kind);
    }
}

TEST(StartUp, FileParametersBecomeAbsoluteAgainstTheStartFolder)
{
    // "../c.qrx" is resolved as well as prefixed, giving "/home/u/c.qrx". Absolute paths and
    // switches pass unchanged, "/P" included.
    EXPECT_EQ(MakeParamsAbsolute({"b.qrx", "../c.qrx", "/x/a.qrx", "-P", "/P"}, "/home/u/work"),
              QStringList({"/home/u/work/b.qrx", "/home/u/c.qrx", "/x/a.qrx", "-P", "/P"}));
}

TEST(StartUp, RestartParametersAreQuotedAndReadBack)
{
    const QStringList params = {"/home/u/my file.qrx", "-P"};
    // Every parameter is quoted, even "-P", which has no blank in it.
    EXPECT_EQ(FormatStoredParams(params), QStringLiteral("\"/home/u/my file.qrx\" \"-P\""));
    EXPECT_EQ(ParseStoredParams(FormatStoredParams(params)), params);
    EXPECT_EQ(FormatStoredParams({}), QString());
    // Empty text must give no parameters, not a single empty one.
    EXPECT_EQ(ParseStoredParams(QString()), QStringList());
}

// A quote inside a parameter was stored as it stood and split the
// parameter in two when read back; it is doubled now.
TEST(StartUp, RestartParameterWithAQuoteSurvives)
{
    const QStringList params = {"-P", "/home/u/the \"best\" copy.qrx", "\"", ""};
    // The lone quote becomes four: two around it and the quote itself doubled. The empty parameter
    // becomes two and is kept as a parameter when read back.
    EXPECT_EQ(FormatStoredParams(params), QStringLiteral("\"-P\" \"/home/u/the \"\"best\"\" copy.qrx\" \"\"\"\" \"\""));
    EXPECT_EQ(ParseStoredParams(FormatStoredParams(params)), params);
}

TEST(StartUp, StoredParametersSplitAtBlanksOutsideQuotes)
{
    // Tabs and line ends separate like blanks. A quoted part joins the text next to it, so "my
    // doc" followed by .qrx is one parameter, and a quote left open runs to the end of the text.
    struct {
        const char* text;
        QStringList params;
    } cases[] = {
        {"-P a.qrx", {"-P", "a.qrx"}},
        {"  \"-P\"\t\"a b.qrx\"\r\n", {"-P", "a b.qrx"}},
        {"-O \"my doc\".qrx", {"-O", "my doc.qrx"}},
        {"\"unclosed one", {"unclosed one"}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseStoredParams(QString::fromUtf8(c.text)), c.params);
    }
}
