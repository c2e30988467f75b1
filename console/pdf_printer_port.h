// The printer of VOCABOLO_PRINTER_FORMAT=pdf: each print job's bytes are
// gathered as they are sent, and when the job ends they are laid out on
// sheets as the old printer put them on paper and rendered as a PDF, one
// page a sheet, which then goes to the destination VOCABOLO_PRINTER names:
// - "|command": each job's PDF is the command's standard input, so that
//   "|lp" prints a program page on each sheet whatever the queue;
// - a device or a FIFO: each job's PDF is written to it in turn;
// - a file (LPT1.TXT when the setting is unset or empty): each job is a
//   file of its own beside it (see pdf_job_files.h).
// A job given up (abandonJob), or cut short by the program's end, makes no
// PDF. A failure to send the PDF keeps it for a retry: one that timed out
// goes on where it stopped, any other sends the whole PDF again.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "console/pdf_paper.h"
#include "console/printer_charset.h"
#include "console/printer_port.h"

namespace vocabolo {

// The port for a VOCABOLO_PRINTER setting: "" for the default file, a path,
// or "|command"; the bytes it takes are in `charset`.
std::unique_ptr<PrinterPort> makePdfPrinterPort(
    const std::string& setting, PrinterCharset charset, Paper paper,
    std::chrono::milliseconds timeout = kPrinterTimeout);

// The port for the environment's VOCABOLO_PRINTER.
std::unique_ptr<PrinterPort> makePdfPrinterPortFromEnvironment(
    PrinterCharset charset, Paper paper, std::chrono::milliseconds timeout = kPrinterTimeout);

}  // namespace vocabolo
