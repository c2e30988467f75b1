// What the printer's settings in the environment share: a value read as
// text, names of values compared without regard to capitals
// (platform/ascii_case.h), and the one
// form of the message that refuses a value the program cannot follow.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ascii_case.h"

namespace vocabolo {

// The value of the environment variable `name`; empty when it is unset.
std::string_view settingValue(const char* name);

// `NAME="value" is not a <what>: use <accepted>`, the value with its control
// bytes shown as "?" so that the message cannot drive a terminal.
std::string settingRefusal(const char* name, std::string_view value, std::string_view what,
                           std::string_view accepted);

// What a setting chose, or the message that refuses its value.
template <typename T>
struct SettingChoice {
  std::optional<T> value;
  std::string refusal;
};

// The environment's setting `name` as `parse` reads it; a value it does not
// take is refused as not a `what`, naming the `accepted` ones.
template <typename T, typename Parse>
SettingChoice<T> settingFromEnvironment(const char* name, Parse parse, std::string_view what,
                                        std::string_view accepted) {
  const std::string_view value = settingValue(name);
  SettingChoice<T> choice{parse(value), {}};
  if (!choice.value) choice.refusal = settingRefusal(name, value, what, accepted);
  return choice;
}

}  // namespace vocabolo
