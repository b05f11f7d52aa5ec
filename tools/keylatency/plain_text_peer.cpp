// The peer of key_latency.py: Qt's plain-text view showing the main text of
// an edition file (the markup left as it stands), the caret at its end,
// in a window of the document window's client size.
//
//     g++ -O2 -std=c++20 -fPIC plain_text_peer.cpp -o plain_text_peer \
//         $(pkg-config --cflags --libs Qt6Widgets)
//     plain_text_peer EDITION.qrx
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextCursor>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    const qsizetype start = bytes.indexOf("{Text\\");
    const qsizetype end = bytes.lastIndexOf("\\Text}");
    const QByteArray text = start >= 0 && end > start ? bytes.mid(start + 6, end - start - 6) : bytes;
    QPlainTextEdit edit;
    edit.setWindowTitle(QStringLiteral("plain text peer"));
    edit.setPlainText(QString::fromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(16);
    edit.setFont(font);
    edit.resize(1000, 1080);
    edit.moveCursor(QTextCursor::End);
    edit.show();
    return app.exec();
}
