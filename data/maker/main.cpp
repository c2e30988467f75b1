// make_screen_image: turns the readable source of a screen into a
// screen-image file of the whole 80x25 screen. The build makes the title
// screen USR.SCR with it.
//
//   make_screen_image <source.txt> <image.scr>
#include <fstream>
#include <iostream>
#include <string>

#include "console/screen_image_file.h"
#include "console/text_console.h"
#include "data/maker/screen_source.h"
#include "platform/file_replacement.h"
#include "platform/file_system.h"

namespace {

int fail(const std::string& message) {
  std::cerr << "make_screen_image: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vocabolo;
  if (argc != 3) return fail("usage: make_screen_image <source.txt> <image.scr>");
  std::ifstream in(argv[1]);
  if (!in) return fail(std::string("cannot read ") + argv[1]);
  std::string memory;
  try {
    memory = screenMemoryFromSource(in);
  } catch (const ScreenSourceError& error) {
    return fail(error.what());
  }
  try {
    PosixFileSystem files;
    replaceWholeFile(files, argv[2], encodeScreenImage({kColorSegment, 0, memory}));
  } catch (const RunTimeError& error) {
    return fail(error.what());
  }
  return 0;
}
