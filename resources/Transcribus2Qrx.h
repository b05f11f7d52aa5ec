#pragma once

#include <QString>

// The stylesheet "TRANSCRIBUS2QRX": a Transkribus METS export (with its
// PAGE files beside it) to the TEI the TEI reader accepts: one paragraph
// per text region, its lines separated by line breaks, a page break before
// each page.
QString Transcribus2QrxStylesheet();
