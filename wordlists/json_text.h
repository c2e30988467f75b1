// A text as a JSON string, for the JSON an Anki collection keeps in its
// col row (RFC 8259): quoted, with '"', '\' and the control characters
// escaped; other characters as they are, in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace vocabolo {

std::string jsonString(std::string_view text);

}  // namespace vocabolo
