// The input script's text: the lines that give a run's start, the clock and its end; strings
// that read back byte for byte; the size cap; and messages that stay short whatever the word.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/backends/headless/input_script.h"

namespace rr {
namespace {

// Gives the text of the ScriptError that parsing raises. Another exception type passes through and
// fails the test. A script that parses gives "(no error)", which matches no expected message, so a
// missing refusal shows up in the comparison.
std::string errorOf(const std::string& text) {
  try {
    parseInputScript(text, "s.txt");
  } catch (const ScriptError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(InputScriptRunLines, GiveTheRunItsStartClockAndEnd) {
  // The lines are out of order on purpose: steps for frames 0, 7 and 3, and an end at 900 before
  // one at 400. The checks below show that the parser sorts the steps and keeps the smaller end.
  InputScript s = parseInputScript(
      "0 seed 18446744073709551615\n"
      "0 size 450x800\n"
      "0 scene Stage1\n"
      "0 set LIVES 3\n"
      "0 set NAME \"Ann # \\\"B\\\" \\\\ \\x01\"\n"
      "0 set CODE \"42\"\n"
      "0 set WORD roach\n"
      "0 set LOW -2147483648\n"
      "0 set BIG \"99999999999\"\n"
      "0 set ODD 99999999999x\n"
      "0 step 0.025000008\n"
      "7 step 0.1\n"
      "3 step 0\n"
      "5 down 1.5 -2\n"
      "900 end\n"
      "400 end\n",
      "s.txt");
  // The largest 64-bit unsigned value; a detour through a signed integer or a double would not
  // keep it.
  EXPECT_EQ(s.seed, 18446744073709551615ull);
  EXPECT_EQ(s.size, std::make_pair(450, 800));
  EXPECT_EQ(s.scene, "Stage1");
  using V = SettingsStore::Value;
  // Quotes decide the type: 3 is stored as an integer but "42" stays text. Unquoted words that are
  // not whole numbers are text too, so 99999999999x is accepted although its digits alone would be
  // out of range. The settings keep the order of their lines.
  const std::vector<std::pair<std::string, V>> settings = {{"LIVES", V(3)},
                                                           {"NAME", V("Ann # \"B\" \\ \x01")},
                                                           {"CODE", V("42")},
                                                           {"WORD", V("roach")},
                                                           {"LOW", V(INT32_MIN)},
                                                           {"BIG", V("99999999999")},
                                                           {"ODD", V("99999999999x")}};
  EXPECT_EQ(s.settings, settings);
  ASSERT_EQ(s.steps.size(), 3u);  // in frame order
  // Exact equality on purpose: the decimal text must give the same double as the literal, or
  // replayed frame times would drift from the recorded ones.
  EXPECT_EQ(s.steps[0].seconds, 0.025000008);
  EXPECT_EQ(s.steps[1].frame, 3);
  EXPECT_EQ(s.steps[1].seconds, 0.0);
  EXPECT_EQ(s.steps[2].frame, 7);
  EXPECT_EQ(s.end, 400);  // the earliest end
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].frame, 5);
  EXPECT_TRUE(s.describesRun());
  // Steps, an end and input events alone do not make a script describe a run.
  EXPECT_FALSE(parseInputScript("0 step 0.03\n9 end\n0 up\n", "s.txt").describesRun());
}

TEST(InputScriptRunLines, MalformedOnesAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"0 up\n3 seed 4\n", "s.txt:2: \"seed\" gives the start of the run and belongs on frame 0"},
      {"1 set A 1\n", "s.txt:1: \"set\" gives the start of the run and belongs on frame 0"},
      {"0 seed 1\n0 seed 2\n", "s.txt:2: a second \"seed\" line"},
      {"0 seed -1\n", "s.txt:1: a seed is a whole number, not \"-1\""},
      {"0 size 720\n", "s.txt:1: a size is WxH, each from 1 to 8192, not \"720\""},
      {"0 size 0x1280\n", "s.txt:1: a size is WxH"},
      {"0 size 9000x1280\n", "s.txt:1: a size is WxH"},
      {"4 step 1.5\n", "s.txt:1: a step is from 0 to 1 seconds, not \"1.5\""},
      {"4 step -0.1\n", "s.txt:1: a step is from 0 to 1 seconds"},
      {"4 step nan\n", "s.txt:1: a step is from 0 to 1 seconds"},
      {"4 end now\n", "s.txt:1: \"end\" takes 0 argument(s)"},
      {"0 set A \"open\n", "s.txt:1: a string without its closing quote"},
      {"0 set A \"a\\q\"\n", "s.txt:1: a string may escape only"},
      {"0 set A \"a\\x4\"\n", "s.txt:1: a string may escape only"},
      {"0 set A \"a\"b\n", "s.txt:1: a quoted string must be a word of its own"},
      {"0 move \"1\" 2\n", "s.txt:1: \"1\" is not a number"},
      {"0 set A 1\n0 set HI_SCORE 99999999999\n",
       "s.txt:2: \"99999999999\" is beyond the stored integers (-2147483648 to 2147483647)"},
      {"0 set A -2147483649\n", "s.txt:1: \"-2147483649\" is beyond the stored integers"},
      {"0 set A +99999999999999999999999\n", "s.txt:1: \"+99999999999999999999999\" is beyond"},
  };
  // rfind from position 0 can match only at the start, so this is a starts-with test.
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.text).rfind(c.message, 0), 0u) << errorOf(c.text);
}

TEST(InputScriptStrings, EveryByteReadsBackAsWritten) {
  std::string all;
  // Includes the zero byte, so writer and parser must go by the string's length and not stop at a
  // terminator.
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  std::string written = scriptString(all);
  // A raw line break would split the setting over two script lines.
  EXPECT_EQ(written.find('\n'), std::string::npos);
  // The string holds a # of its own, which must stay data, while the # after the closing quote
  // starts a comment.
  InputScript s = parseInputScript("0 set PHOTO " + written + " # a comment\n", "s.txt");
  ASSERT_EQ(s.settings.size(), 1u);
  EXPECT_EQ(s.settings[0].second, SettingsStore::Value(all));
}

// A 5 MB word, or one of unprintable bytes, is quoted in at most some 60 characters.
TEST(InputScriptMessages, QuoteAtMostSixtyCharactersOfTheOffendingWord) {
  const std::string huge = "x" + std::string(5'000'000, 'y');
  const std::string binary = std::string("\x01\x02\xff", 3) + std::string(1000, '\x7f');
  // Puts the bad word in each place in turn: the frame number, the command, and arguments of
  // several commands.
  const char* lines[] = {"WORD up", "0 WORD", "0 move WORD 1", "0 touch 1 2 WORD", "0 seed WORD",
                         "0 size WORD", "3 step WORD"};
  for (const std::string& word : {huge, binary})
    for (const char* line : lines) {
      std::string text = line;
      text.replace(text.find("WORD"), 4, word);
      std::string message = errorOf(text + "\n");
      // Bounds the whole message, with the file name and the fixed wording around the quoted word.
      EXPECT_LT(message.size(), 140u) << line;
      // The first and last quote marks enclose the word only while a message quotes nothing else;
      // a second quoted word would be counted in the span.
      auto open = message.find('"'), close = message.rfind('"');
      ASSERT_NE(open, close) << message;
      // The limit of 60 covers the dots that mark the cut as well.
      EXPECT_LE(close - open - 1, 60u) << message;
      EXPECT_NE(message.find("..."), std::string::npos) << message;
      // Printable ASCII only, so raw control bytes or 0xff from the word must not reach the
      // message.
      for (unsigned char c : message) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << line;
    }
  // A word that fits is quoted whole.
  EXPECT_EQ(errorOf("0 " + std::string(60, 'z') + "\n"),
            "s.txt:1: unknown command \"" + std::string(60, 'z') + "\"");
}

TEST(InputScriptLimits, AScriptOverTheCapIsRefusedAndOneAtTheCapIsRead) {
  std::string text;
  while (text.size() < 100'000) text += "12 move 100.5 200.25\n";
  {
    std::istringstream in(text);
    // Each line is 21 bytes, so 4762 lines make 100,002 bytes and as many events. The cap equals
    // the size here and is thus inclusive.
    EXPECT_EQ(readInputScript(in, "s.txt", text.size()).events.size(), text.size() / 21);
  }
  std::istringstream in(text);
  try {
    // One byte less than the text is enough to refuse it. The stream is a new one, since the first
    // has been read to its end.
    readInputScript(in, "s.txt", text.size() - 1);
    ADD_FAILURE() << "a script over the cap was read";
  } catch (const ScriptError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("s.txt: larger than", 0), 0u) << e.what();
  }
}

// Lines split across the reader's chunks, a last line without its end, and lines out of frame
// order (kept in line order within a frame) read as in one piece.
TEST(InputScriptLimits, ReadInChunksAsAWhole) {
  std::string text = "# events\r\n";
  // Frames run down from 20000 to 1 while x runs up from 0, so x tells which line an event came
  // from: frame 5 has x 19995.
  for (int i = 0; i < 20000; ++i) text += std::to_string(20000 - i) + " move " + std::to_string(i) + " 1\n";
  // Both go to frame 5, whose move came much earlier in the text, so sorting by frame must be
  // stable to keep the three in line order.
  text += "5 untouch 3\n5 press south";
  std::istringstream in(text);
  InputScript read = readInputScript(in, "s.txt");
  InputScript parsed = parseInputScript(text, "s.txt");
  ASSERT_EQ(read.events.size(), 20002u);
  ASSERT_EQ(parsed.events.size(), read.events.size());
  for (size_t i = 0; i < read.events.size(); ++i) {
    EXPECT_EQ(read.events[i].frame, parsed.events[i].frame);
    EXPECT_EQ(read.events[i].at, parsed.events[i].at);
  }
  EXPECT_EQ(read.events[0].frame, 1);
  // Frames 1 to 4 have one event each and fill indices 0 to 3, so frame 5 starts at index 4.
  EXPECT_EQ(read.events[4].command, ScriptCommand::Move);  // frame 5: its move, then its untouch
  EXPECT_EQ(read.events[4].at, (Vec2{19995, 1}));
  EXPECT_EQ(read.events[5].command, ScriptCommand::Untouch);
  EXPECT_EQ(read.events[6].command, ScriptCommand::Press);
  // A press carries its button in id; south is 1.
  EXPECT_EQ(read.events[6].id, 1);
  EXPECT_EQ(read.events[20001].frame, 20000);
}

}  // namespace
}  // namespace rr
