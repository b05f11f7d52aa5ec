#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <vector>

class QWidget;
class TAbschnitt;
class TDatei;
class TDateiFormat;
class TDCFile;
struct TAbsatz;
struct TChapter;
struct TFootnote;
struct TMargin;
struct TMs;
struct TQRXObjRef;
struct TSchrift;

// The one way every subsystem opens a dialog: callers know the launcher,
// not the dialog class. A launcher makes its dialog owned by the given
// window, shows it modally (the sigla window excepted), lets it free itself
// when it closes and hands back the result: "OK result" launchers answer
// true exactly on OK, the others pass the dialog's modal result on. A
// dialog edits a copy of what it is given and writes it back only on OK.
// Errors while a dialog is made reach the caller: launchers catch nothing.
//
// Launchers whose dialogs come with later work are defined in
// PendingLaunchers.cpp: each says that its command is not available.

// The number of a notes (Kind 2) or apparatus part (Kind 3) out of Count.
// The last number chosen for each kind is remembered for the run and
// preselected when it still exists (else 1); with at most one part no
// dialog opens. 0 for Cancel or a number outside 1..Count.
int32_t ExecuteAppNotNrDlg(QWidget* Owner, int32_t Count, int32_t Kind);

// The sigla window. An open one is only brought up (false); with the
// preference "SiglaWindowStaysOnTop" a new one stays open beside the
// document (true); otherwise it runs modally and the result is OK.
bool ExecuteSiglaDlg(QWidget* Owner, TDateiFormat& Format, uint32_t Selection);

// OK results.
// Mrgs 0 edits the whole paragraph format; 1, 2 and -1 only its part 0
// (inner margin, outer margin, a part without margin options). OpenType as
// ExecuteSchriftDlg takes it.
bool ExecuteAbsatzDlg(QWidget* Owner, TAbsatz& Absatz, int32_t Mrgs, bool DelTabs, int32_t OpenType);
// D may be none: the font and paragraph dialogs then offer OpenType.
bool ExecuteMarginDataDlg(QWidget* Owner, TDatei* D, TMargin& Margin);
bool ExecuteTabulatorDlg(QWidget* Owner, TAbsatz& Absatz, bool DelTabs);
bool ExecuteFootnoteDlg(QWidget* Owner, TFootnote& Footnote);
// The word count by which the references after the caret, or one
// reference, move; Shift is 0 unless OK.
bool ExecuteRepairDlg(QWidget* Owner, int32_t& Shift);
bool ExecuteReferenceShiftDlg(QWidget* Owner, int32_t& Shift);
// On OK the reference's scale factors follow the new size.
bool ExecuteOLEScaleDlg(QWidget* Owner, TQRXObjRef& Ref);
bool ExecutePhysicalSizeDlg(QWidget* Owner, int32_t& Width, int32_t& Height, int32_t PictureWidth,
                            int32_t PictureHeight, bool& Isotropic);
// The whole line of the chosen tag of kind 0 (HTML) or 1 (XML/TEI), as its
// tag file has it; a missing tag file is reported and cancels.
bool ExecuteSGMLTagDlg(QWidget* Owner, QString& Tag, int32_t Kind);
// The chapter caption and line to go to; the line is -1 when none was typed.
bool ExecuteLocationDlg(QWidget* Owner, QString& Caption, int32_t& Line);
bool ExecuteTransliterationDlg(QWidget* Owner, QString& FileName);
// OpenType > 0 offers the OpenType features, 0 says where to enable them,
// below 0 neither. AllowGrayed 0: no box can be made indeterminate by the
// user; 1: the boxes that open so and every feature; 2: all.
bool ExecuteSchriftDlg(QWidget* Owner, TSchrift& Schrift, int32_t OpenType, int32_t AllowGrayed);

// Modal results.
// Format and Part may be none; Options bit 0: the part's first section.
int32_t ExecuteAbschnittDlg(QWidget* Owner, TAbschnitt& Abschnitt, TDateiFormat* Format, TDCFile* Part,
                            uint8_t Options);
int32_t ExecuteFormatDlg(QWidget* Owner, TDateiFormat& Format, QString& Beschreibung);
// The part's settings edited in place; Format: the format the part belongs
// to when that is a working copy (none: the part's document format).
int32_t ExecuteAppNotSetDlg(QWidget* Owner, TDCFile& Part, TDateiFormat* Format = nullptr);
int32_t ExecuteChapterDlg(QWidget* Owner, TChapter& Chapter);
// A flag word of marked-up areas with its raster (the bits known in every
// area edited); on OK both words are written back.
int32_t ExecuteReferenceFlgDlg(QWidget* Owner, uint16_t& Flags, uint16_t& Raster);
int32_t ExecuteLineReferenceFlgDlg(QWidget* Owner, uint16_t& Flags, uint16_t& Raster);
int32_t ExecuteSiglaEditDlg(QWidget* Owner, TDateiFormat& Format, bool DocumentButton);
// Zoom in percent, 10 to 2000.
int32_t ExecuteZoomDlg(QWidget* Owner, int32_t& Zoom);
int32_t ExecuteAboutDlg(QWidget* Owner);
// The witnesses to delete, confirmed; Mss is written on OK.
int32_t ExecuteDeleteMssDlg(QWidget* Owner, std::vector<TMs>& Mss);
int32_t ExecutePreferencesDlg(QWidget* Owner);
int32_t ExecuteHyphMechanDlg(QWidget* Owner);

// The windows and dialogs the main window's menus open. The file-search,
// find-witnesses and navigator windows and the manual collation of a
// document exist at most once: an open one is shown, else one is made owned
// by Owner; each launcher answers the window shown (none while its window
// is not built). The undo list of D opens at Where (global pixels, its top
// left), modal or not.
QWidget* ShowFileSearchDlg(QWidget* Owner);
bool IsFileSearchDlg(const QWidget* Window);
QWidget* ShowFindMssWnd(QWidget* Owner);
QWidget* ShowDocNavigation(QWidget* Owner);
QWidget* ShowManualCollation(QWidget* Owner, TDatei& D);
void ExecuteUndoDlg(QWidget* Owner, QPoint Where, TDatei& D, bool Modal);
// Modal results.
int32_t ExecuteCollateDlg(QWidget* Owner, TDatei& D);
int32_t ExecuteStatisticsDlg(QWidget* Owner, TDatei& D);
int32_t ExecuteIndexDlg(QWidget* Owner, TDatei& D);
// "Go to" from the caret position Result; Result becomes the main-text
// position jumped to, -1 on Cancel.
int32_t ExecuteGotoDlg(QWidget* Owner, TDatei& D, int32_t& Result);
// "Edit Autotext" over the program's autotext list.
int32_t ExecuteShortcutEditDlg(QWidget* Owner);
