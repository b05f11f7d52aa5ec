/*
 * Gives tests of the document commands a scripted surrounding. The fakes for dialogs, output and
 * file requests log a call as text and then answer with what the test has set; an exhausted queue
 * answers 0 or an empty name. TCommandScene installs all the fakes, gives up their ownership and
 * keeps plain pointers through which a test scripts and reads them. The free functions build
 * documents with more parts and name parts in the logs.
 */
#include "CommandTestSupport.h"

#include "document/TDatei.h"
#include "document/text/part/TDCFile.h"

#include <QIODevice>
#include <stdexcept>

TRect TFakeCommandHost::WindowBounds(TDChildBas& W)
{
    // A set FBounds wins even over the place of a fake window. Without it, a window of another
    // type gets a default TRect.
    if (FBounds)
        return FBounds(W);
    auto* fake = dynamic_cast<TFakeWindow*>(&W);
    return fake != nullptr ? fake->FPlace : TRect{};
}

void TFakeCommandHost::SetMdiScrollBars(bool on)
{
    FScrollBars = on;
    // Counts calls with false, not changes of state: off, off, on adds 2.
    FScrollBarsOff += on ? 0 : 1;
}

int32_t TFakeCommandHost::SearchWindow(TDChildBas& W, int32_t, bool FromCaret)
{
    // The key must match FHits exactly, as in "T doc caret". Searches from the caret and from the
    // top therefore have separate queues, while the search type plays no part.
    const QString name = PartName(*W.File()) + (FromCaret ? QStringLiteral(" caret") : QStringLiteral(" top"));
    FSearches << name;
    std::deque<THit>& hits = FHits[name];
    if (hits.empty())
        return 0;
    // Copied, because pop_front destroys the element.
    const THit hit = hits.front();
    hits.pop_front();
    W.SetPosAtCaret(hit.Caret);
    W.SetPosAtMark(hit.Mark);
    return 1;
}

bool TFakeDialogs::ExecuteFormatDlg(TDChildBas*, TDateiFormat&, QString&)
{
    FCalls << QStringLiteral("format");
    return FFormatOk;
}

int32_t TFakeDialogs::ExecuteSiglaEditDlg(TDateiFormat&, bool)
{
    FCalls << QStringLiteral("sigla");
    return FSiglaResult;
}

bool TFakeDialogs::ExecuteDeleteMssDlg(TDatei&, std::vector<TMs>& Mss)
{
    FCalls << QStringLiteral("delete mss");
    // Overwrites the caller's list even when the answer is Cancel, which then leaves it empty.
    Mss = FDeleteMss;
    return !FDeleteMss.empty();
}

int32_t TFakeDialogs::ExecuteAppNotNrDlg(int32_t Count, int32_t Kind)
{
    // The kind comes first in the log: Count 3 and Kind 1 give "number 1 of 3".
    FCalls << QStringLiteral("number %1 of %2").arg(Kind).arg(Count);
    if (FNumbers.empty())
        return 0;
    const int32_t n = FNumbers.front();
    FNumbers.pop_front();
    return n;
}

bool TFakeOutput::ExportRTF(TDCFile&, int32_t A, int32_t B, QIODevice& Out)
{
    FCalls << QStringLiteral("rtf %1 %2").arg(A).arg(B);
    // Half is written before a possible throw, so a failing export leaves a partial file: of the
    // 11 default bytes, the first 5. With FExportOk false everything is written and the answer is
    // still false.
    Out.write(FRtf.left(FRtf.size() / 2));
    if (FExportThrows)
        throw std::runtime_error("exporter failed");
    Out.write(FRtf.mid(FRtf.size() / 2));
    return FExportOk;
}

bool TFakeOutput::ExportTEIFile(TDatei&, const QString& FN, int32_t DocType)
{
    FCalls << QStringLiteral("tei %1 %2").arg(FN).arg(DocType);
    return FExportOk;
}

QString TCommandShell::OpenDialog(const TOpenDialogRequest& R)
{
    // Passing both strings to one arg call keeps a percent sign in the title from being taken as a
    // placeholder.
    FRequests << QStringLiteral("open %1|%2").arg(R.Title, R.Filter);
    return FOpenAnswers.isEmpty() ? QString() : FOpenAnswers.takeFirst();
}

QString TCommandShell::SaveFileDialog(TOpenDialogRequest& R)
{
    FRequests << QStringLiteral("save %1|%2|%3").arg(R.FileName, R.Filter).arg(R.HelpContext);
    // Set even when the answer is Cancel.
    R.FilterIndex = FSaveFilterIndex;
    return FSaveAnswers.isEmpty() ? QString() : FSaveAnswers.takeFirst();
}

TCommandScene::TCommandScene() : TUndoScene()
{
    // The base scene is already built here, so calls made during its construction do not reach
    // these fakes.
    InstallFakes();
}

TCommandScene::TCommandScene(const QList<std::pair<QByteArray, QByteArray>>& parts) : TUndoScene(parts)
{
    InstallFakes();
}

void TCommandScene::InstallFakes()
{
    auto host = std::make_unique<TFakeCommandHost>();
    // The pointer is taken before the move, which empties the unique_ptr. It stays valid only
    // while the fake is installed; the same goes for the three below.
    FHost = host.get();
    SetDocumentCommandHost(std::move(host));
    auto dialogs = std::make_unique<TFakeDialogs>();
    FDialogs = dialogs.get();
    SetDocumentDialogs(std::move(dialogs));
    auto output = std::make_unique<TFakeOutput>();
    FOutput = output.get();
    SetDocumentOutput(std::move(output));
    auto shell = std::make_unique<TCommandShell>();
    FShell = shell.get();
    SetDateiShell(std::move(shell));
}

QList<std::pair<QByteArray, QByteArray>> PartsWith(int32_t nNot, int32_t nApp)
{
    QList<std::pair<QByteArray, QByteArray>> parts = GoldenParts();
    for (auto& part : parts)
        if (part.first == "Format")
            part.second = "\\Version=100400\\nNotes=" + QByteArray::number(nNot) + "\\nApparatus=" +
                          QByteArray::number(nApp);
    // Starts at 2 because the golden parts bring the first one. PartsWith(3, 1) adds Notes2 and
    // Notes3 and no apparatus; a count of 0 changes Format but removes no part.
    for (int32_t n = 2; n <= nNot; ++n)
        parts.push_back({"Notes" + QByteArray::number(n), "note " + QByteArray::number(n) + "\r\n"});
    for (int32_t n = 2; n <= nApp; ++n)
        parts.push_back({"Apparatus" + QByteArray::number(n), "app " + QByteArray::number(n) + "\r\n"});
    return parts;
}

QString PartName(TDCFile& part)
{
    auto* D = dynamic_cast<TDatei*>(part.Datei());
    // If the owner is no TDatei, the name is the id followed by a space.
    return part.IDStr() + u' ' + (D != nullptr ? D->Caption() : QString());
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TRect.
void PrintTo(const TRect& r, std::ostream* os)
{
    *os << "{" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << "}";
}
