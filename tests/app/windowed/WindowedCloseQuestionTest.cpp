// The window system's close (the main window's ×, or its close message)
// while the program asks whether to save a changed document: the question
// waits for its answer, whichever road asked it.
#include "app/mainwindow/TMainForm.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "platform/ModalCounts.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "support/Fakes.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QSignalSpy>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

// Answers as the recording interaction does; while a box waits, as the
// program's own boxes it holds a modal phase, and the close sent then
// arrives.
class TQuestionWithClose : public TRecordingInteraction {
public:
    int32_t MessageBox(const QString& text, const QString& caption, uint32_t flags) override
    {
        TModalPhase phase;
        if (std::function<void()> during = std::exchange(FDuring, nullptr))
            during();
        return TRecordingInteraction::MessageBox(text, caption, flags);
    }
    std::function<void()> FDuring;
};

// The close event as the window system hands it to the main window; true
// when the window took it (and goes).
bool WindowSystemClose(TMainForm& form)
{
    QCloseEvent close;
    QCoreApplication::sendEvent(form.windowHandle(), &close);
    return close.isAccepted();
}

}  // namespace

// Regression: File > Exit asks inside the main window's own close, where
// Qt lets the window system's close through and takes it for that close
// done: the program ended under the question with the typed words lost.
TEST(WindowedCloseQuestion, TheWindowSystemsCloseWaitsForEverySaveQuestion)
{
    struct {
        const char* name;
        std::function<void(TMainForm&)> ask;
    } roads[] = {
        {"File > Exit", [](TMainForm& form) { TriggerMenuItem(form, "FileExit"); }},
        {"File > Close", [](TMainForm& form) { TriggerMenuItem(form, "FileClose"); }},
        {"the main window's close button", [](TMainForm& form) { EXPECT_FALSE(WindowSystemClose(form)); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        TWindowedStart start;
        auto owned = std::make_unique<TQuestionWithClose>();
        TQuestionWithClose& ui = *owned;
        TAppContext::Current().SetUI(std::move(owned));
        const QString copy = start.Context().TempFolder() + QStringLiteral("/Sample.qrx");
        ASSERT_TRUE(QFile::copy(SamplePath(), copy));
        TDatei* D = Dateien().Get(copy, true, nullptr);
        ASSERT_NE(D, nullptr);
        D->IsDirty = true;
        TMainForm& form = start.Form();
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        bool takenDuringQuestion = true;
        ui.FDuring = [&] { takenDuringQuestion = WindowSystemClose(form); };
        ui.FAnswers = {MsgBox::IdCancel};
        road.ask(form);
        EXPECT_FALSE(takenDuringQuestion);
        ASSERT_EQ(ui.FBoxes.size(), 1u) << "one question, asked once";
        EXPECT_TRUE(ui.FBoxes[0].text.startsWith(QStringLiteral("Do you want to save"))) << ui.FBoxes[0].text.toStdString();
        ASSERT_NE(form.windowHandle(), nullptr);
        EXPECT_NE(form.windowHandle()->handle(), nullptr) << "the main window is still there";
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(lastClosed.count(), 0);
        ASSERT_EQ(Dateien().Count(), 1);
        EXPECT_TRUE(Dateien().Datei(0)->IsDirty);
        Dateien().Datei(0)->CloseWithoutSaving();
        TAppContext::Current().SetUI(std::make_unique<TRecordingInteraction>());
    }
}
