// What the program asks of its terminal at the start and gives back at the
// end, for each answer a terminal may give.
#include "console/mode_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vocabolo {
namespace {

using Kind = TerminalReport::Kind;

// Every terminal in the table that answers in full sends this report last, so it marks the end of
// the answers.
const TerminalReport kAttributes{Kind::DeviceAttributes};
const std::string kReset = "\x1b[?1036l";

TEST(ModeRequestsTest, TheStartAsksThenSetsThenAsksForTheAttributes) {
  // The state of mode 1036 is asked before it is set, or the answer would always be "set". The
  // attributes come last because terminals that ignore the first question still answer this one.
  EXPECT_EQ(ModeRequests::startBytes(), "\x1b[?1036$p\x1b[?1036h\x1b[c");
}

TEST(ModeRequestsTest, TheEndGivesBackWhatTheTerminalTold) {
  struct Case {
    const char* name;
    std::vector<TerminalReport> answers;
    std::string end;
    bool answered;
  };
  // The mode is reset at the end if it was reset before or its state was never told; in the other
  // states it is left alone.
  const Case kCases[] = {
      {"set before", {{Kind::ModeState, 1036, 1}, kAttributes}, "", true},
      {"reset before", {{Kind::ModeState, 1036, 2}, kAttributes}, kReset, true},
      {"a mode it does not know", {{Kind::ModeState, 1036, 0}, kAttributes}, "", true},
      {"always set", {{Kind::ModeState, 1036, 3}, kAttributes}, "", true},
      {"always reset", {{Kind::ModeState, 1036, 4}, kAttributes}, "", true},
      {"the state told, the attributes still to come", {{Kind::ModeState, 1036, 1}}, "", false},
      // tmux, screen, the Linux console: no DECRQM, only the attributes
      {"cannot tell", {kAttributes}, kReset, true},
      {"no answer yet", {}, kReset, false},
      {"another mode's state", {{Kind::ModeState, 1, 1}, kAttributes}, kReset, true},
  };
  for (const Case& c : kCases) {
    ModeRequests modes;
    for (const TerminalReport& answer : c.answers) modes.take(answer);
    EXPECT_EQ(modes.endBytes(), c.end) << c.name;
    EXPECT_EQ(modes.answered(), c.answered) << c.name;
  }
}

// The end starts out as a reset. "Set" empties it, the attributes leave it so, "reset" brings it
// back, and the same report again changes nothing.
TEST(ModeRequestsTest, TakeSaysWhenTheEndChanges) {
  ModeRequests modes;
  EXPECT_TRUE(modes.take({Kind::ModeState, 1036, 1}));
  EXPECT_FALSE(modes.take(kAttributes));
  EXPECT_TRUE(modes.take({Kind::ModeState, 1036, 2}));
  EXPECT_FALSE(modes.take({Kind::ModeState, 1036, 2}));
}

}  // namespace
}  // namespace vocabolo
