// Page layout over arbitrary apparatus text: the input is the marked-up
// text of the apparatus and of the notes part of a small edition (entries
// are walked alike in both), which is read from memory
// and laid out page by page on the program's line engine, as the print
// preview does. Every input must be laid out or refused, never hang, and
// leave no document behind.
#include "FuzzSupport.h"

#include "app/TPrintLineLayout.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/text/part/TLineLayout.h"
#include "platform/Errors.h"
#include "print/arrange/TPrintOuts.h"

#include <QGuiApplication>
#include <cstdlib>
#include <exception>
#include <memory>

namespace {

// More pages than the main text below can fill: a layout that runs past
// them has lost its way.
constexpr int32_t MaxPages = 60;

QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "ApparatusLayoutFuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

// Four paragraphs of forty words, with chapters, for the entries to refer to.
QByteArray MainText()
{
    QByteArray text;
    for (int p = 1; p <= 4; ++p) {
        text += "{C\\" + QByteArray::number(p) + "\\C}";
        for (int w = 1; w <= 40; ++w)
            text += (w % 7 == 0 ? "verbum " : "deum ");
        text += "\r\n";
    }
    return text + "{S\\\\S}\r\n";
}

QByteArray Edition(const QByteArray& apparatus)
{
    const QList<std::pair<QByteArray, QByteArray>> parts{
        {"Fonts", "|1|Liberation Serif|"},
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Sigla", "N|I1|TA|l0|S0|H0|P100|M|N|I2|TB|l0|S0|H0|P100|M"},
        {"Text", MainText()},
        {"HeaderFooter", "Edition\r\n\r\n\r\n{S\\\\S}\r\n"},
        {"Notes1", apparatus},
        {"Apparatus1", apparatus},
    };
    QByteArray bytes("\xEF\xBB\xBFQRX_10.04\x01\x01");
    for (const auto& [name, content] : parts)
        bytes += "{" + name + "\\" + content + "\\" + name + "}\r\n";
    return bytes + '\x01';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TFuzzContext fuzz;
    static const bool installed = [] {
        App();
        TLineLayout::Install(std::make_unique<TPrintLineLayout>());
        return true;
    }();
    (void)installed;
    const QByteArray bytes = Edition(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    TDatei* D = nullptr;
    try {
        D = TDatei::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
    } catch (const std::exception&) {
        // refused as damaged
    }
    if (D != nullptr) {
        try {
            TPrintOuts outs(D);
            for (int32_t page = 1; page <= MaxPages && outs.GetPage(page, false); ++page) {
            }
        } catch (const ESilentAbort&) {
            // refused; the user was told
        }
        D->CloseWithoutSaving();
    }
    if (Dateien().Count() != 0)
        std::abort();
    return 0;
}
