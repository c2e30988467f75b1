// The report's prompt line and its answer input.
#include "report/report_program.h"
#include "screen/console_texts.h"
#include "screen/line_editor.h"

namespace vocabolo {

void ReportProgram::reportPrompt(const std::string& text) {
  // The second line start brings the cursor back over the 79 blanks; after the text it stays there
  // for the answer unless the caller moves it.
  console_.writeText(promptLineStart() + std::string(79, ' ') + promptLineStart());
  console_.writeText(text);
}

std::string ReportProgram::reportInput(int width, int helpContext, Typing typing) {
  state_.helpContext = helpContext;
  LineOptions options;
  options.width = width;
  options.typing = typing;
  // Reads the page from state_ when help is called for, hence the assignment above.
  options.help = [this] { help_.showReportHelp(state_.helpContext); };
  options.backspaceAtStart = BackspaceAtStart::Ends;
  options.echo = Echo::MarkedCell;
  return LineEditor(console_, std::move(options)).read();
}

}  // namespace vocabolo
