/*
 * Builds and runs the about box: program name, version, date of the installed build, and a panel
 * in which the library notices scroll upwards. The notices are one tall label inside a small fixed
 * panel, which clips it, and scrolling is just moving that label. The constructor lays everything
 * out and sets up the timer, showEvent starts it, and each timeout moves the label by a pixel or
 * sends it back below the panel.
 */
#include "dialogs/application/TAboutDlg.h"

#include "core/InstalledBuild.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int32_t AboutHelp = 5009;
// The caption's text in the string table; the product name is joined straight on to it, so any
// space between them has to be part of that text.
constexpr int32_t AboutCaption = 580;
// The text shown in place of the date when InstalledBuildDate gives none.
constexpr int32_t UnknownDate = 101;

const QString Product = QStringLiteral("Lectiora");

// Each library the program links, with the notice its licence asks to be
// shown.
const char* const Libraries[] = {
    "Qt 6",
    "Copyright (C) The Qt Company Ltd. and other contributors",
    "GNU Lesser General Public License v3",
    "",
    "ICU - International Components for Unicode",
    "Copyright (C) Unicode, Inc.",
    "Unicode License",
    "",
    "HarfBuzz",
    "Copyright (C) the HarfBuzz authors",
    "MIT License",
    "",
    "FreeType",
    "Portions of this software are copyright (C) The FreeType Project",
    "(www.freetype.org). All rights reserved.",
    "",
    "Fontconfig",
    "Copyright (C) Keith Packard and others",
    "MIT License",
    "",
    "libxkbcommon",
    "Copyright (C) the xkbcommon authors",
    "MIT License",
    "",
    "Hunspell",
    "Copyright (C) Nemeth Laszlo and others",
    "Mozilla Public License 1.1 / GNU LGPL 2.1",
    "",
    "PCRE2",
    "Copyright (C) University of Cambridge",
    "BSD License",
    "",
    "libxml2 and libxslt",
    "Copyright (C) Daniel Veillard",
    "MIT License",
    "",
    "SQLite",
    "Public domain",
    "",
    "zlib",
    "Copyright (C) Jean-loup Gailly and Mark Adler",
    "zlib License",
    "",
    "libzip",
    "Copyright (C) Dieter Baron and Thomas Klausner",
    "BSD License",
    "",
    "qpdf",
    "Copyright (C) Jay Berkenbilt",
    "Apache License 2.0",
    "",
    "Pictures are read through Qt's image plug-ins;",
    "this software is based in part on the work",
    "of the Independent JPEG Group.",
};

// The line height the scrolling text is measured with.
constexpr int LineGap = 2;
// Pixels of the panel the text scrolls through.
constexpr int MinPanelWidth = 300;
constexpr int PanelHeight = 110;
// Counted twice in the panel's width, once for each side of the widest line.
constexpr int PanelMargin = 8;

}  // namespace

QString TAboutDlg::VersionText()
{
    QStringList parts = QStringLiteral(LECTIORA_VERSION).split(u'.');
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join(u'.') + QStringLiteral(" - ") + QString::number(QSysInfo::WordSize) +
           QStringLiteral("bit");
}

QStringList TAboutDlg::Acknowledgements()
{
    QStringList lines;
    for (const char* line : Libraries)
        lines << QString::fromUtf8(line);
    return lines;
}

TAboutDlg::TAboutDlg(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowTitle(LoadStr(AboutCaption) + Product);
    setProperty("HelpContext", AboutHelp);
    // Setting the whole set of flags, not adding to it, leaves the title bar with a close button
    // only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    ProgramIcon = new QLabel(this);
    ProgramIcon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    ProductName = new QLabel(Product, this);
    QFont bold = ProductName->font();
    bold.setBold(true);
    ProductName->setFont(bold);
    Version = new QLabel(VersionText(), this);
    const QString installed = InstalledBuildDate();
    LLastUpdate = new QLabel(tr("Updated: ") + (installed.isEmpty() ? LoadStr(UnknownDate) : installed), this);

    PAck = new QWidget(this);
    PAck->setObjectName(QStringLiteral("PAck"));
    // The label is a child of the panel but in no layout; a layout would put it back in place and
    // undo the scrolling.
    EAcknowledgements = new QLabel(Acknowledgements().join(u'\n'), PAck);
    EAcknowledgements->setObjectName(QStringLiteral("EAcknowledgements"));
    EAcknowledgements->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    EAcknowledgements->setFocusPolicy(Qt::NoFocus);
    // Wide enough for the longest notice, so that no line is cut.
    int widest = 0;
    for (const QString& line : Acknowledgements())
        widest = std::max(widest, EAcknowledgements->fontMetrics().horizontalAdvance(line));
    // With a widest line of 280 pixels the sum is 296 and the minimum of 300 holds; with 320 the
    // panel becomes 336.
    PAck->setFixedSize(std::max(MinPanelWidth, widest + 2 * PanelMargin), PanelHeight);
    const int lines = int(Acknowledgements().size());
    // Takes the larger of the estimate and Qt's own size, so that the last lines are not cut off.
    // 40 lines of 15 pixels are estimated at 680.
    const int height = std::max(lines * (EAcknowledgements->fontMetrics().height() + LineGap),
                                EAcknowledgements->sizeHint().height());
    // The label starts just below the visible part, so the panel is empty at first and the text
    // scrolls in.
    EAcknowledgements->setGeometry(0, PAck->height(), PAck->width(), height);

    auto* buttons = new QDialogButtonBox(this);
    OKButton = buttons->addButton(QDialogButtonBox::Ok);
    HelpBtn = buttons->addButton(QDialogButtonBox::Help);
    HelpBtn->setEnabled(false);
    // Hidden: only there so that Esc closes the box as Cancel.
    BCancel = buttons->addButton(QDialogButtonBox::Cancel);
    BCancel->setFocusPolicy(Qt::NoFocus);
    BCancel->hide();
    OKButton->setDefault(true);

    auto* titles = new QVBoxLayout;
    titles->addWidget(ProductName);
    titles->addWidget(Version);
    titles->addWidget(LLastUpdate);
    auto* head = new QHBoxLayout;
    head->addWidget(ProgramIcon, 0, Qt::AlignTop);
    head->addLayout(titles, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(PAck, 0, Qt::AlignHCenter);
    layout->addWidget(buttons);
    // Keeps the dialog at the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Only prepared here and started in showEvent, so nothing scrolls before the box is on screen.
    // As a child of the dialog the timer goes with it.
    Timer1 = new QTimer(this);
    Timer1->setInterval(ScrollIntervalMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // The button box's own accepted and rejected signals are not connected, so these two
    // connections are what makes the buttons close the dialog.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
    OKButton->setFocus();
}

void TAboutDlg::PlaceAtBottom()
{
    EAcknowledgements->move(0, PAck->height());
}

void TAboutDlg::Timer1Timer()
{
    // The label is wholly above the panel once its lower edge reaches 0. With a panel of 110 and a
    // label of 680 it moves 790 times, from 110 to -680, and the next timeout starts it again at
    // 110.
    if (EAcknowledgements->y() + EAcknowledgements->height() <= 0)
        PlaceAtBottom();
    else
        EAcknowledgements->move(0, EAcknowledgements->y() - 1);
}

void TAboutDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // If the box is shown again, start only begins the interval anew; the text goes on from where
    // it was.
    Timer1->start();
}

int32_t ExecuteAboutDlg(QWidget* Owner)
{
    auto* dialog = new TAboutDlg(Owner);
    // With this attribute exec deletes the dialog before it returns, so the pointer must not be
    // used afterwards; only the result code is passed on.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog->exec();
}
