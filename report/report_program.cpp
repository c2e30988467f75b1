#include "report/report_program.h"

namespace vocabolo {

ReportProgram::ReportProgram(Environment& env, FilingProgram& filing)
    : env_(env), filing_(filing) {}

ReportProgram::~ReportProgram() = default;

Place ReportProgram::enterReport() { return Place::EntryScreen; }
Place ReportProgram::openReportFiles() { return Place::EntryScreen; }
Place ReportProgram::drawReportScreen() { return Place::EntryScreen; }
Place ReportProgram::reportMenu() { return Place::EntryScreen; }

}  // namespace vocabolo
