// curses_field_echo: the yardstick for the terminal benchmark. The least a
// curses program can do for a key typed into a field: a blocking read of the
// key, the 20 cells of the field drawn again (the typed characters, the rest
// placeholders, yellow on black), one refresh. Backspace (127 or 8) takes
// the last character back; Enter ends the program. It prints "FIELD READY"
// once the field is first on the screen.
#include <curses.h>

#include <algorithm>
#include <clocale>
#include <string>

namespace {

constexpr int kRow = 4;
constexpr int kColumn = 29;
constexpr int kWidth = 20;
constexpr wchar_t kPlaceholder = L'\u25A0';

void drawField(const std::wstring& text) {
  cchar_t cells[kWidth];
  for (int i = 0; i < kWidth; ++i) {
    const wchar_t glyph[2] = {i < static_cast<int>(text.size()) ? text[i] : kPlaceholder, L'\0'};
    setcchar(&cells[i], glyph, A_NORMAL, 1, nullptr);
  }
  mvwadd_wchnstr(stdscr, kRow, kColumn, cells, kWidth);
  wmove(stdscr, kRow, kColumn + std::min(static_cast<int>(text.size()), kWidth - 1));
  wrefresh(stdscr);
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  if (newterm(nullptr, stdout, stdin) == nullptr) return 1;
  raw();
  noecho();
  nonl();
  if (has_colors()) {
    start_color();
    init_pair(1, COLOR_YELLOW, COLOR_BLACK);
  }
  mvwaddstr(stdscr, 0, 0, "FIELD READY");
  std::wstring text;
  drawField(text);
  for (;;) {
    const int key = wgetch(stdscr);
    if (key == ERR || key == '\r' || key == '\n') break;
    if (key == 127 || key == 8) {
      if (!text.empty()) text.pop_back();
    } else if (static_cast<int>(text.size()) < kWidth) {
      text += static_cast<wchar_t>(key);
    }
    drawField(text);
  }
  endwin();
  return 0;
}
