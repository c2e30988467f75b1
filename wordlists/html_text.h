// The text of a field that Anki holds as HTML, line by line: what a reader of
// the card sees, in the characters it is written with.
//
// - tags are dropped, and comments, style and script with what they hold;
// - <br> ends a line, and so do the tags that begin or end a block of text
//   (<div>, </div>, <p>, </p>, <li> ...) where a line has text;
// - a line end in the HTML itself ends a line too, so that lines written
//   one under the other are never run together;
// - entities are decoded: named ones (&amp; &egrave; ...), decimal (&#232;)
//   and hex (&#xE8;); a no-break space is a blank, as Anki has it;
// - Anki's sound references ([sound:file.mp3]) are dropped;
// - an "&" or "<" that begins nothing above is an ordinary character, and
//   line ends at the very end are dropped.
#pragma once

#include <string>
#include <string_view>

namespace vocabolo {

// `html` as text in UTF-8, its lines separated by '\n'.
std::string htmlToText(std::string_view html);

// `text` written for an HTML field: '&', '<' and '>' as entities, and the
// '[' of a text that Anki would take for a sound reference; a line end as
// <br>.
std::string textToHtml(std::string_view text);

}  // namespace vocabolo
