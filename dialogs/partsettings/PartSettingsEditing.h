#pragma once

class QWidget;
class TDateiFormat;
class TDCFile;

// The part settings dialog on a part of Frm (the format dialog's working
// copy). A copy of the same kind keeps the old settings; on OK every other
// part of Frm whose standard template is this part's or based on it takes
// the change over. True on OK.
bool EditPartSettings(QWidget* Owner, TDCFile& Part, TDateiFormat& Frm);
