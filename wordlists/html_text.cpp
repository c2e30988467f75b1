/*
 * Turns HTML fields into plain text, and plain text into HTML. htmlToText moves one index through
 * the input: at each position it tries a comment, a tag, an entity, a sound reference and a line
 * end, in that order, jumps past what it recognises, and otherwise copies one byte. entityAt and
 * tagEnd only look ahead and return where their piece ends, so a failed try leaves the index where
 * it was. TextMaker gathers the output and settles block line ends by its last byte. textToHtml
 * escapes in a single pass.
 */
#include "wordlists/html_text.h"

#include <array>
#include <cctype>
#include <optional>
#include <utility>

#include "platform/ascii_case.h"
#include "platform/utf8.h"

namespace vocabolo {

namespace {

// The names of the characters U+00A0 to U+00FF, in their order.
constexpr std::array<std::string_view, 96> kLatin1Names = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// The other names a field is likely to hold: the characters HTML must
// escape, typographic signs, and the Greek letters and signs of code page 437.
constexpr std::pair<std::string_view, char32_t> kOtherNames[] = {
    {"amp", U'&'},        {"lt", U'<'},         {"gt", U'>'},          {"quot", U'"'},
    {"apos", U'\''},      {"euro", U'\u20AC'},  {"ndash", U'\u2013'},  {"mdash", U'\u2014'},
    {"lsquo", U'\u2018'}, {"rsquo", U'\u2019'}, {"sbquo", U'\u201A'},  {"ldquo", U'\u201C'},
    {"rdquo", U'\u201D'}, {"bdquo", U'\u201E'}, {"hellip", U'\u2026'}, {"bull", U'\u2022'},
    {"trade", U'\u2122'}, {"OElig", U'\u0152'}, {"oelig", U'\u0153'},  {"alpha", U'\u03B1'},
    {"Gamma", U'\u0393'}, {"pi", U'\u03C0'},    {"Sigma", U'\u03A3'},  {"sigma", U'\u03C3'},
    {"tau", U'\u03C4'},   {"Phi", U'\u03A6'},   {"Theta", U'\u0398'},  {"Omega", U'\u03A9'},
    {"delta", U'\u03B4'}, {"infin", U'\u221E'}, {"phi", U'\u03C6'},    {"epsilon", U'\u03B5'},
    {"cap", U'\u2229'},   {"equiv", U'\u2261'}, {"ge", U'\u2265'},     {"le", U'\u2264'},
    {"asymp", U'\u2248'}, {"radic", U'\u221A'}, {"fnof", U'\u0192'},
};

// The tags that begin or end a block of text, as Anki breaks lines at them.
constexpr std::string_view kBlockTags[] = {
    "address",  "article",    "aside",  "blockquote", "canvas", "dd",    "div", "dl",       "dt",
    "fieldset", "figcaption", "figure", "footer",     "form",   "h1",    "h2",  "h3",       "h4",
    "h5",       "h6",         "header", "hr",         "li",     "main",  "nav", "noscript", "ol",
    "output",   "p",          "pre",    "section",    "table",  "tfoot", "tr",  "ul",       "video",
};

// Unlike std::isalpha, the answer does not vary with the locale.
bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The first place at or after `from` where `wanted` stands in any case, or npos. The loop bound
// keeps each substr at full length, and a `from` too near the end gives npos at once.
std::size_t findFolded(std::string_view text, std::string_view wanted, std::size_t from) {
  for (std::size_t at = from; at + wanted.size() <= text.size(); ++at) {
    if (sameIgnoringCase(text.substr(at, wanted.size()), wanted)) return at;
  }
  return std::string_view::npos;
}

// Case matters here, since "Agrave" and "agrave" are different characters. A Latin-1 name's place
// in the table is its code: "egrave" is at index 72, and 0xA0 + 72 is 0xE8. A name added or moved
// there would shift the ones after it.
std::optional<char32_t> namedCharacter(std::string_view name) {
  for (std::size_t i = 0; i < kLatin1Names.size(); ++i) {
    if (kLatin1Names[i] == name) return static_cast<char32_t>(0xA0 + i);
  }
  for (const auto& [known, character] : kOtherNames) {
    if (known == name) return character;
  }
  return std::nullopt;
}

// The character of the entity at html[at] ('&'), and where it ends; nothing
// when no entity begins there.
std::optional<std::pair<char32_t, std::size_t>> entityAt(std::string_view html, std::size_t at) {
  const std::size_t end = html.find(';', at + 1);
  // No entity is longer than this, the longest name and a hex number alike.
  if (end == std::string_view::npos || end - at > 10) return std::nullopt;
  // Without the '&' and the ';': for "&lt;" at 0, end is 3, the body is "lt" and the position
  // returned is 4.
  const std::string_view body = html.substr(at + 1, end - at - 1);
  if (body.empty()) return std::nullopt;
  if (body.front() != '#') {
    const std::optional<char32_t> named = namedCharacter(body);
    if (!named) return std::nullopt;
    return std::pair{*named, end + 1};
  }
  // "&#;" and "&#x;" both leave no digits and so are no entities.
  const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
  const std::string_view digits = body.substr(hex ? 2 : 1);
  if (digits.empty()) return std::nullopt;
  char32_t value = 0;
  for (const char c : digits) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    // For "&#xE8;" the value goes 14, then 14 * 16 + 8 = 232, which is U+00E8.
    value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    // Tested after each digit, so the value stays far below what 32 bits hold before the next
    // multiplication.
    if (value > 0x10FFFF) return std::nullopt;
  }
  // Surrogates are no characters and have no valid UTF-8 form; such an entity stays in the text as
  // written.
  if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return std::pair{value, end + 1};
}

// Where the tag that begins at html[at] ('<') ends, past its '>'; quoted
// attribute values may hold a '>'. Nothing when it does not end.
std::optional<std::size_t> tagEnd(std::string_view html, std::size_t at) {
  // The quote character that is open, or 0 outside quotes. In <a title="x>y"> the first '>' is
  // passed over because quote is '"' there. A quote left open runs to the end of the input and
  // gives nothing.
  char quote = 0;
  for (std::size_t i = at + 1; i < html.size(); ++i) {
    const char c = html[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return std::nullopt;
}

class TextMaker {
 public:
  void character(char32_t c) {
    // Both "&nbsp;" and "&#160;" arrive here as U+00A0.
    if (c == U'\u00A0') c = U' ';
    appendUtf8(text_, c);
  }
  void bytes(std::string_view bytes) { text_ += bytes; }
  void lineEnd() { text_ += '\n'; }
  // A block begins or ends: the line that has text ends.
  void blockEdge() {
    // An empty text or a line already ended gets no second line end, so <div>a</div><div>b</div>
    // gives "a\nb" with no empty line between; two <br> in a row do leave one, through lineEnd.
    if (!text_.empty() && text_.back() != '\n') text_ += '\n';
  }
  std::string take() {
    while (!text_.empty() && text_.back() == '\n') text_.pop_back();
    // Moves the text out, so this is the last call on the object.
    return std::move(text_);
  }

 private:
  std::string text_;
};

}  // namespace

std::string htmlToText(std::string_view html) {
  TextMaker out;
  constexpr std::string_view kSound = "[sound:";
  std::size_t at = 0;
  while (at < html.size()) {
    const char c = html[at];
    // Must come before the tag test, which also accepts "<!" and would end the comment at the
    // first '>' inside it. A comment that is not closed drops the rest of the input.
    if (c == '<' && html.substr(at).starts_with("<!--")) {
      const std::size_t end = html.find("-->", at + 4);
      at = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    // A '<' before a blank or a digit begins no tag, so "a < b" keeps it.
    if (c == '<' && at + 1 < html.size() &&
        (isAsciiLetter(html[at + 1]) || html[at + 1] == '/' || html[at + 1] == '!' ||
         html[at + 1] == '?')) {
      // When the tag has no end, control falls through the tests below and the '<' is copied as
      // text.
      if (const std::optional<std::size_t> end = tagEnd(html, at)) {
        const bool closing = html[at + 1] == '/';
        std::size_t nameEnd = at + (closing ? 2 : 1);
        // Digits count as part of a name, for h1 to h6. After "<!" or "<?" the name is empty,
        // matches no tag below, and the whole piece is dropped.
        while (nameEnd < *end && std::isalnum(static_cast<unsigned char>(html[nameEnd]))) {
          ++nameEnd;
        }
        const std::string_view name =
            html.substr(at + (closing ? 2 : 1), nameEnd - at - (closing ? 2 : 1));
        at = *end;
        if (!closing && (sameIgnoringCase(name, "style") || sameIgnoringCase(name, "script"))) {
          // What they hold is no text of the card.
          const std::string closeTag = "</" + std::string(name);
          // Searched without its '>', so that "</STYLE >" is found too; tagEnd then finds the real
          // end. With no closing tag the rest of the input is dropped.
          const std::size_t close = findFolded(html, closeTag, at);
          const std::optional<std::size_t> closeEnd =
              close == std::string_view::npos ? std::nullopt : tagEnd(html, close);
          at = closeEnd.value_or(html.size());
        } else if (sameIgnoringCase(name, "br")) {
          out.lineEnd();
        } else {
          for (const std::string_view block : kBlockTags) {
            if (sameIgnoringCase(name, block)) out.blockEdge();
          }
        }
        continue;
      }
    }
    if (c == '&') {
      if (const auto entity = entityAt(html, at)) {
        out.character(entity->first);
        // Jumping past the entity means it is decoded once: "&amp;lt;" becomes "&lt;", not "<".
        at = entity->second;
        continue;
      }
    }
    if (c == '[' && html.substr(at).starts_with(kSound)) {
      const std::size_t end = html.find(']', at + kSound.size());
      if (end != std::string_view::npos) {
        at = end + 1;
        continue;
      }
    }
    if (c == '\r' || c == '\n') {
      out.lineEnd();
      // A carriage return and line feed together are one line end; either alone is one as well.
      at += c == '\r' && html.substr(at).starts_with("\r\n") ? 2 : 1;
      continue;
    }
    // Copying single bytes keeps UTF-8 whole: each test above looks for an ASCII byte, and none
    // occurs inside a multi-byte character.
    out.bytes(html.substr(at, 1));
    ++at;
  }
  return out.take();
}

std::string textToHtml(std::string_view text) {
  std::string html;
  // Room for some growth by escaping; longer results still fit, at the cost of another allocation.
  html.reserve(text.size() + text.size() / 8);
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    switch (c) {
      // htmlToText reads "&#91;" back as 9 * 10 + 1 = 91, the '[', and by then it is past its test
      // for sound references.
      case '[':
        // Not a sound reference, which Anki would play and leave out.
        html += text.substr(at).starts_with("[sound:") ? "&#91;" : "[";
        break;
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '\n':
        html += "<br>";
        break;
      default:
        html += c;
    }
  }
  return html;
}

}  // namespace vocabolo
