#include "dialogs/application/TSGMLTagDlg.h"

#include "core/GeneralProcs.h"
#include "core/text/LegacyCodePage.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "platform/TUserInteraction.h"
#include "platform/storage/TSettingsLocations.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {

constexpr int32_t TagHelp = 5030;
constexpr int32_t FileErrorCaption = 620;
constexpr int32_t HtmlFileMissing = 621;
constexpr int32_t TeiFileMissing = 622;

// The caller's buffer held 255 characters.
constexpr qsizetype MaxTagLine = 255;
// Shown lines longer than this are cut to ShownPart characters and "...".
constexpr qsizetype MaxShown = 18;
constexpr qsizetype ShownPart = 15;
// A tag list is a few kilobytes; a file far beyond that is no tag list.
constexpr qint64 MaxTagFileBytes = 4 * 1024 * 1024;

const QByteArray Utf8Mark("\xEF\xBB\xBF");

QString BaseName(int32_t Art)
{
    return Art == TSGMLTagDlg::KindHtml ? QStringLiteral("HTML") : QStringLiteral("TEI");
}

// Shipped files lie in share/lectiora beside the program's folder, as the
// help does.
QString ShippedFile(const QString& name)
{
    return QDir::cleanPath(GetProgramDir() + QStringLiteral("../share/lectiora/") + name);
}

// Files of the old platform's editors are in its 8-bit code page; a file
// saved as UTF-8 says so by its mark.
QString DecodedTagFile(const QByteArray& bytes)
{
    if (bytes.startsWith(Utf8Mark))
        return QString::fromUtf8(bytes.mid(Utf8Mark.size()));
    return FromLegacyCodePage(bytes);
}

QString ExpandedPair(const QString& line)
{
    if (!line.startsWith(u'*'))
        return line;
    const QString name = line.mid(1);
    return name + QStringLiteral("||/") + name;
}

// Cut without leaving half of a surrogate pair.
QString CutTo(const QString& line, qsizetype length)
{
    if (line.size() <= length)
        return line;
    if (line.at(length - 1).isHighSurrogate())
        --length;
    return line.left(length);
}

}  // namespace

QString TSGMLTagDlg::TagFileName(int32_t Art)
{
    const QString own = QDir(UserConfigFolder()).filePath(BaseName(Art) + QStringLiteral("_.txt"));
    if (QFileInfo::exists(own))
        return own;
    return ShippedFile(BaseName(Art) + QStringLiteral(".txt"));
}

QString TSGMLTagDlg::ShownTag(const QString& line)
{
    qsizetype end = line.indexOf(QStringLiteral("||"));
    if (end < 0)
        end = line.indexOf(u'>');
    const QString shown = end < 0 ? line : line.left(end);
    if (shown.size() > MaxShown)
        return CutTo(shown, ShownPart) + QStringLiteral("...");
    return shown;
}

TSGMLTagDlg::TSGMLTagDlg(QWidget* AOwner, QString& APC, int32_t AArt) : QDialog(AOwner), PC(APC), Art(AArt)
{
    APC.clear();
    setWindowTitle(tr("Insert %1 Tag").arg(Art == KindHtml ? QStringLiteral("HTML") : QStringLiteral("XML/TEI")));
    setProperty("HelpContext", TagHelp);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Two columns: the items flow down and wrap into the next column.
    LBTags = new QListWidget(this);
    LBTags->setObjectName(QStringLiteral("LBTags"));
    LBTags->setFlow(QListView::TopToBottom);
    LBTags->setWrapping(true);
    LBTags->setResizeMode(QListView::Adjust);
    LBTags->setUniformItemSizes(true);
    LBTags->setGridSize(QSize(150, LBTags->fontMetrics().height() + 4));

    auto* buttons = new QDialogButtonBox(this);
    BOK = buttons->addButton(QDialogButtonBox::Ok);
    CancelBtn = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    HelpBtn = buttons->addButton(QDialogButtonBox::Help);
    HelpBtn->setEnabled(false);
    BOK->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LBTags);
    layout->addWidget(buttons);
    setFixedSize(340, 300);

    connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
    connect(LBTags, &QListWidget::itemDoubleClicked, this, [this] { BOKClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    LoadTags();
}

// Blank lines give no tag.
void TSGMLTagDlg::LoadTags()
{
    QFile file(TagFileName(Art));
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxTagFileBytes)
        return;
    const QByteArray bytes = file.read(MaxTagFileBytes);
    if (file.error() != QFileDevice::NoError)
        return;
    for (QString line : DecodedTagFile(bytes).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        line = ExpandedPair(line);
        LBTags1 << line;
        LBTags->addItem(ShownTag(line));
    }
    FLoaded = true;
    if (LBTags->count() > 0)
        LBTags->setCurrentRow(0);
}

// The line goes on as read: converting it to an 8-bit code page would lose
// every character outside it.
void TSGMLTagDlg::BOKClick()
{
    const int row = LBTags->currentRow();
    if (row < 0 || row >= LBTags1.size() || !LBTags->currentItem()->isSelected()) {
        reject();
        return;
    }
    PC = CutTo(LBTags1.at(row), MaxTagLine);
    accept();
}

bool ExecuteSGMLTagDlg(QWidget* Owner, QString& Tag, int32_t Kind)
{
    auto dialog = std::make_unique<TSGMLTagDlg>(Owner, Tag, Kind);
    if (!dialog->Loaded()) {
        dialog.reset();
        ResMessageBox(Kind == TSGMLTagDlg::KindHtml ? HtmlFileMissing : TeiFileMissing, FileErrorCaption,
                      MsgBox::Ok | MsgBox::IconError);
        return false;
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog.release()->exec() == QDialog::Accepted;
}
