// The text of an Anki field written in HTML, and text written as HTML.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "wordlists/html_text.h"

namespace vocabolo {
namespace {

// The name ends up as the last part of the test's name, so it must be unique in the table and hold
// only letters, digits and underscores, as GoogleTest requires.
struct HtmlCase {
  const char* name;
  std::string html;
  std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HtmlCase; without it a failure would print the struct's raw bytes.
void PrintTo(const HtmlCase& c, std::ostream* out) {
  *out << c.name;
}

// Line ends are the subtle part: a block begins a new line only where the text is not at the start
// of one already, so "a<br><div>b</div>" gives one line end, while "a<br><br>b" gives two.
const HtmlCase kCases[] = {
    {"PlainTextAsItIs", "  two  blanks ", "  two  blanks "},
    {"TagsDropped", "<b>il</b> <i class=\"x\">gatto</i>", "il gatto"},
    {"BreakEndsALine", "caffè<br>Sounds like: kahf<BR/>x<br />y", "caffè\nSounds like: kahf\nx\ny"},
    {"LeadingBreakKeepsAnEmptyFirstLine", "<br>Sounds like: x", "\nSounds like: x"},
    {"DivsAsAnkisEditorWritesThem", "caffè<div>the coffee</div><div>il caffè</div>",
     "caffè\nthe coffee\nil caffè"},
    {"ParagraphsAndListItems", "<p>one</p><p>two</p><ul><li>a</li><li>b</li></ul>",
     "one\ntwo\na\nb"},
    {"ABlockAfterABreakMakesNoEmptyLine", "a<br><div>b</div>", "a\nb"},
    {"TwoBreaksMakeAnEmptyLine", "a<br><br>b", "a\n\nb"},
    {"BreaksAtTheEndDropped", "a<br><br>", "a"},
    {"NamedEntities", "&amp; &lt;&gt; &quot;&apos; caff&egrave; &Egrave; &agrave;",
     "& <> \"' caffè È à"},
    {"NumberedEntities", "&#233;&#xE8;&#XE0;&#8364;", "éèà€"},
    {"NoBreakSpaceIsABlank", "a&nbsp;b&#160;c", "a b c"},
    {"AnAmpersandThatBeginsNoEntity", "AT&T &bogus; &#; &#x; &#99999999; a & b",
     "AT&T &bogus; &#; &#x; &#99999999; a & b"},
    {"ALessThanThatBeginsNoTag", "1 < 2 <3 <", "1 < 2 <3 <"},
    {"AnUnendedTagIsText", "a <b c", "a <b c"},
    {"AQuotedGreaterThanInsideATag", "<span title=\"a>b\">x</span>", "x"},
    {"CommentsStyleAndScriptWithWhatTheyHold",
     "a<!-- note -->b<style>p { x }</style>c<SCRIPT>alert(1)</script>d", "abcd"},
    {"SoundReferencesDropped", "gatto[sound:gatto.mp3] [sound:x]", "gatto "},
    {"ASoundReferenceWrittenAsEntitiesStays", "&#91;sound:x]", "[sound:x]"},
    {"LineEndsOfTheHtmlItself", "a\nb\r\nc\rd", "a\nb\nc\nd"},
};

class HtmlText : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(HtmlText, IsWhatTheCardShows) {
  EXPECT_EQ(htmlToText(GetParam().html), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Anki, HtmlText, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(TextAsHtml, EscapesWhatHtmlWouldReadAndComesBackWhole) {
  const std::string text = "a<b> & \"c\" 'd'\n è  two blanks\n";
  // Each line end becomes one <br>, the last one too. htmlToText drops breaks at the end, so this
  // text would not come back whole; the round trips below use texts that end without one.
  EXPECT_EQ(textToHtml(text), "a&lt;b&gt; &amp; \"c\" 'd'<br> è  two blanks<br>");
  // The text itself looks like HTML: its "&amp;" has to go out as "&amp;amp;", or it would come
  // back as a bare "&".
  EXPECT_EQ(htmlToText(textToHtml("x &amp; <br>\ny")), "x &amp; <br>\ny");
  // Only a bracket that begins "[sound:" is escaped; the one of "[s]" stays.
  EXPECT_EQ(textToHtml("[sound:x] [s]"), "&#91;sound:x] [s]");
  EXPECT_EQ(htmlToText(textToHtml("[sound:x]")), "[sound:x]");
}

}  // namespace
}  // namespace vocabolo
