// A print job's sheets as a PDF: one page a sheet, on the paper given, the
// 66 lines and 80 columns of a sheet in a monospace font as large as fits
// within half an inch of every edge, the text kept as text, so that it can
// be selected and searched, and read back by pdftotext. The font is DejaVu
// Sans Mono (fonts-dejavu-core), which has every letter code page 437 holds;
// without it fontconfig's monospace font stands in.
#pragma once

#include <string>
#include <vector>

#include "console/pdf_paper.h"
#include "console/printed_sheets.h"

namespace vocabolo {

struct RenderedPdf {
  std::string bytes;    // the PDF, when it was made
  std::string failure;  // why it was not, else empty
};

RenderedPdf renderSheetsAsPdf(const std::vector<PrintedSheet>& sheets, const Paper& paper);

}  // namespace vocabolo
