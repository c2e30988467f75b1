/*
 * Turns the paper setting into a sheet size: a named paper takes its size from the two constants
 * here, an empty setting asks libpaper, and A4 stands in when libpaper gives no size.
 */
#include "console/pdf_paper.h"

#include <paper.h>

#include <cstdlib>

namespace vocabolo {

namespace {

// ISO 216's 210 mm × 297 mm, and 8.5 in × 11 in.
const Paper kA4{"a4", 210 / 25.4 * 72, 297 / 25.4 * 72};
const Paper kLetter{"letter", 612, 792};

// libpaper's size of a paper it knows by this name.
std::optional<Paper> libpaperSize(const char* name) {
  if (name == nullptr) return std::nullopt;
  // The constants come before libpaper's figures, so A4 and Letter measure the same whether the
  // setting or the system names them.
  if (std::optional<Paper> exact = namedPaper(name)) return exact;
  const struct paper* known = paperinfo(name);
  if (known == nullptr) return std::nullopt;
  return Paper{papername(known), paperpswidth(known), paperpsheight(known)};
}

}  // namespace

std::optional<Paper> namedPaper(std::string_view name) {
  if (sameIgnoringCase(name, "a4")) return kA4;
  if (sameIgnoringCase(name, "letter")) return kLetter;
  return std::nullopt;
}

Paper systemPaper() {
  paperinit();
  char* named = systempapername();  // the caller's to free
  std::optional<Paper> paper = libpaperSize(named);
  // The Paper holds its own copy of the name, so it outlives this string and paperdone.
  std::free(named);
  if (!paper) paper = libpaperSize(defaultpapername());
  paperdone();
  return paper ? *paper : kA4;
}

SettingChoice<Paper> paperFromEnvironment() {
  return settingFromEnvironment<Paper>(
      kPaperSetting,
      [](std::string_view value) {
        return value.empty() ? std::optional<Paper>(systemPaper()) : namedPaper(value);
      },
      "paper", "a4 or letter, or leave it unset for the system's paper");
}

}  // namespace vocabolo
