// The paper a rendered printout is laid on: the one VOCABOLO_PAPER names
// ("a4" or "letter", capitals or small letters), or, when it is unset or
// empty, the system's paper as libpaper tells it (PAPERSIZE, then the file
// PAPERCONF names, then /etc/papersize, which paperconf(1) reads too).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/printer_setting.h"

namespace vocabolo {

inline constexpr const char* kPaperSetting = "VOCABOLO_PAPER";

// A sheet's size in PostScript points (1/72 inch), portrait.
struct Paper {
  std::string name;
  double width = 0;
  double height = 0;
};

// "a4" or "letter", capitals or small letters; nothing for any other.
std::optional<Paper> namedPaper(std::string_view name);

// The system's paper. A name libpaper does not know, or none at all, is
// libpaper's own default paper; A4 if even that is unknown.
Paper systemPaper();

// The paper of the environment's VOCABOLO_PAPER, or the message that
// refuses its value and names the accepted ones.
SettingChoice<Paper> paperFromEnvironment();

}  // namespace vocabolo
