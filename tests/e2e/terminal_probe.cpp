// terminal_probe: the terminal back end on its own, for the end-to-end tests.
// It draws all 256 CP437 codes in a 16x16 grid and a few colour cells, then
// shows the codes of every key it reads on the status row ("KEY 8",
// "KEY 0 59"). "q" ends it with status 0, "x" leaves through exit() without
// unwinding, "!" crashes it with SIGSEGV; each must give the terminal back.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include <unistd.h>

#include "console/script_console.h"
#include "console/terminal_console.h"
#include "console/text_console.h"
#include "platform/file_system.h"
#include "platform/trap.h"

namespace vocabolo {
namespace {

constexpr int kGridTop = 3;   // row of codes 0-15
constexpr int kGridLeft = 5;  // column of the first code of a row
constexpr int kColourRow = 20;
constexpr int kStatusRow = 22;
constexpr std::uint8_t kPlain = attributeOf(7, 0);

struct ColourCell {
  int foreground;  // + 16 blinks
  int background;
  const char* label;
};

const ColourCell kColourCells[] = {
    {14, 1, " yellow on blue "},
    {14 + 16, 4, " blinking yellow on red "},
    {15, 0, " white on black "},
};

void writeAt(TextConsole& console, int row, int column, const std::string& text) {
  console.locate(row, column);
  console.writeText(text);
}

void drawGrid(TextConsole& console) {
  console.setColor(7, 0);
  console.clearScreen();
  writeAt(console, 1, 1, "terminal probe: all 256 codes");
  const char* hex = "0123456789ABCDEF";
  for (int low = 0; low < 16; ++low) {
    console.screen().put(kGridTop - 1, kGridLeft + 2 * low, static_cast<std::uint8_t>(hex[low]),
                         kPlain);
  }
  for (int high = 0; high < 16; ++high) {
    const int row = kGridTop + high;
    console.screen().put(row, 1, static_cast<std::uint8_t>(hex[high]), kPlain);
    console.screen().put(row, 2, '_', kPlain);
    // Straight into video memory: writeText would act on 7, 11 and 28-31.
    for (int low = 0; low < 16; ++low) {
      console.screen().put(row, kGridLeft + 2 * low, static_cast<std::uint8_t>(high * 16 + low),
                           kPlain);
    }
  }
  console.locate(kColourRow, 1);
  for (const ColourCell& cell : kColourCells) {
    console.setColor(cell.foreground, cell.background);
    console.writeText(cell.label);
    console.setColor(7, 0);
    console.writeText(" ");
  }
  writeAt(console, 24, 1, "q quits, x leaves through exit(), ! crashes");
  writeAt(console, 25, 1, "PID " + std::to_string(::getpid()));
  console.locate(kStatusRow, 1, 0);
}

void showKey(TextConsole& console, const std::string& key, int count) {
  std::string status = "KEY";
  for (char byte : key) status += " " + std::to_string(static_cast<unsigned char>(byte));
  status += " (key " + std::to_string(count) + ")";
  status.resize(kScreenColumns - 1, ' ');
  writeAt(console, kStatusRow, 1, status);
}

int readKeys(TextConsole& console) {
  for (int count = 1;; ++count) {
    std::string key = console.waitKey();
    if (key == "q") return 0;
    if (key == "x") std::exit(5);
    if (key == "!") std::raise(SIGSEGV);
    showKey(console, key, count);
  }
}

}  // namespace
}  // namespace vocabolo

int main() {
  using namespace vocabolo;
  PosixFileSystem files;
  SystemClock clock;
  try {
    TerminalConsole terminal;
    TextConsole console(terminal, files, clock);
    drawGrid(console);
    return readKeys(console);
  } catch (const ProgramEnd& end) {
    return end.status;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "terminal_probe: %s\n", failure.what());
    return 70;
  }
}
