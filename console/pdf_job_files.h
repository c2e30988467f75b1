// Each print job a file of its own, for a printer that is a file: a PDF
// cannot be appended to the one before it. A job's file is named after the
// printer's file, in the same folder: its name without the extension, a
// dash, the job's number in at least three digits, and ".pdf" ("LPT1.TXT"
// makes LPT1-001.pdf, LPT1-002.pdf and so on; "prints/list" makes
// prints/list-001.pdf). A job's number is one more than the highest of such
// files in the folder, so the newest printout has the highest number, and
// no file is ever written over.
//
// The job is written to a hidden file beside it (".LPT1-pdf.XXXXXX") and
// renamed to its name when it is finished, so that a job's file is there
// whole or not at all; a job given up leaves nothing, and what a stopped
// program left is cleared away at the next job.
#pragma once

#include <memory>
#include <string>

#include "console/printer_port.h"

namespace vocabolo {

std::unique_ptr<PrinterPort> makeJobFilesPort(std::string printerFile);

}  // namespace vocabolo
