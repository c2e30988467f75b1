// A field's text as the HTML of a flashcard, for the programs that show a
// card's fields as HTML (Mnemosyne, Anki), so that the card shows the text
// as it was typed, whatever signs it holds.
//
// - '&', '<', '>' and '"' are entities: a '<' would begin a tag, and a
//   quote would let Mnemosyne read `src="..."` as a media file to copy;
// - the no-break space (code page 437's 0xFF) is "&nbsp;": Mnemosyne's text
//   import strips the white space at the end of a line, that one included.
// No numeric entity is written: Mnemosyne's text import decodes "&#...;"
// before it splits a line at its tabs.
//
// A field of an Anki package has more to keep from its reader: Anki, and
// Mnemosyne's import of Anki's packages, act on markers within a field's
// text. There the '[' that begins [sound:, [latex], [$], [$$] (each also
// closed with a '/'), [[type: or [anki:, in any case, is "&#91;", and the
// first '{' of "{{" is "&#123;" (Mnemosyne renders a note's templates
// again over the fields put into them).
#pragma once

#include <string>
#include <string_view>

namespace vocabolo {

std::string cardHtml(std::string_view text);

std::string ankiFieldHtml(std::string_view text);

}  // namespace vocabolo
