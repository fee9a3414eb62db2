/*
 * Reads input scripts and writes the words that they are made of. Both read functions feed one
 * Parser line by line; it splits a line into words, looks the second one up in two tables, and
 * stores either an input event or a fact about the run. The first malformed line throws
 * ScriptError, so a caller never gets half a script. ScriptEvents keeps the events packed, with
 * their numbers and click names in arrays beside them, and rebuilds an event when it is asked for.
 */
#include "platform/backends/headless/input_script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/float_text.h"

namespace rr {

namespace {

// Messages show at most this many characters of a word, so that a huge or binary word cannot
// flood the terminal.
constexpr size_t kQuoteLimit = 60;
constexpr int kMaxFrame = 100000000;
constexpr int kMaxTouchId = 100000000;
constexpr int kMaxScreenSide = 8192;  // as --size
// A stick pushed fully along a diagonal may come out a rounding step over 1.
constexpr float kStickLimit = 1.0f + 1e-5f;

// The line feed is absent because the readers cut the text at it. The carriage return counts as
// space, so lines that end in CR LF read like the others.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Always adds four characters: a line feed, 0x0a, becomes \x0a. The unsigned parameter keeps c >>
// 4 within the 16 digits.
void appendEscaped(std::string& out, unsigned char c) {
  static const char digits[] = "0123456789abcdef";
  out += "\\x";
  out += digits[c >> 4];
  out += digits[c & 15];
}

// A word as a message shows it: in quotes, bytes that do not print escaped, cut after some 60
// characters.
std::string quoteWord(std::string_view word) {
  std::string shown;
  size_t cut = 0;  // the length of `shown` up to the last whole character that leaves room for "..."
  for (unsigned char c : word) {
    if (c >= 0x20 && c < 0x7f)
      shown += static_cast<char>(c);
    else
      appendEscaped(shown, c);
    // `cut` moves only after a whole character, so a four-character escape is never split. For 61
    // plain letters it stops at 57, and with the three dots the text is 60 long.
    if (shown.size() <= kQuoteLimit - 3) cut = shown.size();
    if (shown.size() > kQuoteLimit) {
      shown.resize(cut);
      shown += "...";
      break;
    }
  }
  return "\"" + shown + "\"";
}

// Infinity and NaN are refused, so the numbers of an event are finite.
bool toFloat(std::string_view s, float& out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  return readNumber(s, out) && std::isfinite(out);
}

bool toDouble(std::string_view s, double& out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  return readNumber(s, out) && std::isfinite(out);
}

// std::from_chars takes no leading plus, so it is removed first. The whole word must be used up,
// which refuses 12x, and for an unsigned Int a minus sign is refused too.
template <typename Int>
bool toWhole(std::string_view s, Int& out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// A whole number that a stored integer (32 bits) cannot hold.
bool wholeBeyondInt32(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // On overflow from_chars still moves `end` past all the digits, so a number of thirty digits
  // gets by this test and is reported as out of range below. 3000000000 fits in 64 bits and is
  // caught by the comparison instead; 1.5 is not whole and gives false.
  if (s.empty() || end != s.data() + s.size()) return false;
  return ec == std::errc::result_out_of_range ||
         (ec == std::errc() && (v < std::numeric_limits<int32_t>::min() ||
                                v > std::numeric_limits<int32_t>::max()));
}

// Accepts 0 to `max`, both included, and leaves `out` alone on failure.
bool toCount(std::string_view s, int max, int& out) {
  int v = 0;
  if (!toWhole(s, v) || v < 0 || v > max) return false;
  out = v;
  return true;
}

// The flag has to outlive the split, because quoting changes the meaning: a quoted word is no
// frame number, command or number, and "set" stores it as a string.
struct Word {
  std::string text;  // with a quoted word's escapes resolved
  bool quoted = false;
};

// `numbers` may exceed neither `args` nor 3, the size of the array that Parser::event reads them
// into.
struct Shape {
  std::string_view name;
  size_t args;
  int numbers;  // how many leading args are numbers (touch ids count)
  ScriptCommand command;
};

// A new command needs a row here, a case in Parser::event, and matching cases in ScriptEvents::add
// and operator[].
constexpr std::array<Shape, 12> kEventShapes = {{
    {"down", 2, 2, ScriptCommand::Down},
    {"move", 2, 2, ScriptCommand::Move},
    {"up", 0, 0, ScriptCommand::Up},
    {"touch", 3, 3, ScriptCommand::Touch},
    {"untouch", 1, 1, ScriptCommand::Untouch},
    {"stick", 2, 2, ScriptCommand::Stick},
    {"press", 1, 0, ScriptCommand::Press},
    {"release", 1, 0, ScriptCommand::Release},
    {"key", 1, 0, ScriptCommand::Key},
    {"click", 1, 0, ScriptCommand::Click},
    {"quit", 0, 0, ScriptCommand::Quit},
    {"hide", 0, 0, ScriptCommand::Hide},
}};

// The lines that are no input event: the run's start (frame 0 only), the clock and the end.
struct RunShape {
  std::string_view name;
  size_t args;
  bool startOnly;
};
// Names are matched against kEventShapes first, so a name used in both tables would never get
// here.
constexpr std::array<RunShape, 7> kRunShapes = {{
    {"seed", 1, true},
    {"size", 1, true},
    {"scene", 1, true},
    {"set", 2, true},
    {"ads", 1, true},
    {"step", 1, false},
    {"end", 0, false},
}};

// Takes the lines in file order through line(), then one call of finish(), which moves the script
// out. It keeps a reference to the file name, so that string must outlive it.
class Parser {
 public:
  explicit Parser(const std::string& fileName) : fileName_(fileName) {}

  void line(std::string_view text) {
    // Counted before anything can return or throw, so that blank lines and comments count too and
    // a message names the right line.
    ++lineNo_;
    std::vector<Word> w = split(text);
    if (w.empty()) return;
    int frame = 0;
    if (w[0].quoted || !toCount(w[0].text, kMaxFrame, frame))
      fail("the first word must be a frame number, not " + quoteWord(w[0].text));
    if (w.size() < 2) fail("a command must follow the frame number");
    const std::string& command = w[1].text;
    // Only the words from the third on are moved out; `command` still refers to w[1], which stays
    // whole.
    std::vector<Word> args(std::make_move_iterator(w.begin() + 2),
                           std::make_move_iterator(w.end()));
    for (const Shape& s : kEventShapes)
      if (!w[1].quoted && command == s.name) return event(frame, s, args);
    for (const RunShape& s : kRunShapes)
      if (!w[1].quoted && command == s.name) return runLine(frame, s, args);
    fail("unknown command " + quoteWord(command));
  }

  InputScript finish() {
    script_.events.sortByFrame();
    // Lines may come in any frame order. The stable sort leaves two steps of one frame as they
    // were written, and sortByFrame does the same for events, where a "down" before an "up" must
    // stay so.
    std::stable_sort(script_.steps.begin(), script_.steps.end(),
                     [](const ClockStep& a, const ClockStep& b) { return a.frame < b.frame; });
    return std::move(script_);
  }

 private:
  // Never returns, which lets callers go on without a return and use the checked values right
  // after the test.
  [[noreturn]] void fail(const std::string& why) const {
    throw ScriptError(fileName_ + ":" + std::to_string(lineNo_) + ": " + why);
  }

  std::vector<Word> split(std::string_view text) const {
    std::vector<Word> words;
    size_t i = 0;
    for (;;) {
      while (i < text.size() && isSpace(text[i])) ++i;
      // A # starts a comment even right behind a word: "5 up#note" gives the words 5 and up.
      // Inside quotes it is an ordinary character, since readQuoted has consumed it by then.
      if (i == text.size() || text[i] == '#') break;
      Word word;
      if (text[i] == '"') {
        word.quoted = true;
        i = readQuoted(text, i + 1, word.text);
        if (i < text.size() && !isSpace(text[i]) && text[i] != '#')
          fail("a quoted string must be a word of its own");
      } else {
        // A quote in the middle of a bare word is kept as it is; only one at the start opens a
        // string.
        size_t start = i;
        while (i < text.size() && !isSpace(text[i]) && text[i] != '#') ++i;
        word.text.assign(text.substr(start, i - start));
      }
      words.push_back(std::move(word));
    }
    return words;
  }

  // Reads the string after an opening quote at `i`; returns the position after the closing one.
  size_t readQuoted(std::string_view text, size_t i, std::string& out) const {
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    for (; i < text.size(); ++i) {
      char c = text[i];
      if (c == '"') return i + 1;
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash at the very end of the line escapes nothing; the loop ends and the missing
      // closing quote is reported.
      if (++i == text.size()) break;
      char e = text[i];
      if (e == '"' || e == '\\') {
        out += e;
      } else if (e == 'n') {
        out += '\n';
      } else if (e == 't') {
        out += '\t';
      } else if (e == 'r') {
        out += '\r';
      } else if (e == 'x' && i + 2 < text.size() && hex(text[i + 1]) >= 0 &&
                 hex(text[i + 2]) >= 0) {
        // For \x41 this is 4 * 16 + 1 = 65, the letter A. The two digits are skipped here and the
        // loop's own step passes the x or the last digit.
        out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
        i += 2;
      } else {
        fail("a string may escape only \\\" \\\\ \\n \\t \\r and \\xHH, not " +
             quoteWord(text.substr(i - 1, 2)));
      }
    }
    fail("a string without its closing quote");
  }

  void event(int frame, const Shape& shape, const std::vector<Word>& args) {
    // This test must come first, since the code below indexes `args` up to the count in the table.
    if (args.size() != shape.args)
      fail(quoteWord(shape.name) + " takes " + std::to_string(shape.args) + " argument(s)");
    float numbers[3] = {};
    for (int i = 0; i < shape.numbers; ++i)
      if (args[i].quoted || !toFloat(args[i].text, numbers[i]))
        fail(quoteWord(args[i].text) + " is not a number");
    ScriptEvents::Event e;
    e.frame = frame;
    e.command = shape.command;
    switch (shape.command) {
      case ScriptCommand::Down:
      case ScriptCommand::Move:
        e.at = {numbers[0], numbers[1]};
        break;
      case ScriptCommand::Touch:
      case ScriptCommand::Untouch:
        // The id is read again from its text, because a float cannot hold every whole number of
        // this size: 16777217 would come out as 16777216.
        if (!toCount(args[0].text, kMaxTouchId, e.id)) fail("a touch id is a whole number");
        if (shape.command == ScriptCommand::Touch) e.at = {numbers[1], numbers[2]};
        break;
      case ScriptCommand::Stick:
        if (std::abs(numbers[0]) > kStickLimit || std::abs(numbers[1]) > kStickLimit)
          fail("stick values run from -1 to 1");
        e.at = {numbers[0], numbers[1]};
        break;
      case ScriptCommand::Press:
      case ScriptCommand::Release:
        if (args[0].text != "west" && args[0].text != "south")
          fail("the buttons are west and south");
        // ScriptEvents packs this into one byte, with 0 for west and 1 for south.
        e.id = args[0].text == "south" ? 1 : 0;
        break;
      case ScriptCommand::Key:
        if (args[0].text != "back") fail("the only key is back");
        break;
      case ScriptCommand::Click:
        e.name = args[0].text;
        // Whether the object exists shows only when the click is played, so the line number goes
        // along for the message.
        e.line = lineNo_;
        break;
      case ScriptCommand::Up:
      case ScriptCommand::Quit:
      case ScriptCommand::Hide:
        break;
    }
    script_.events.add(e);
  }

  void runLine(int frame, const RunShape& shape, const std::vector<Word>& args) {
    const std::string name(shape.name);
    if (args.size() != shape.args)
      fail(quoteWord(name) + " takes " + std::to_string(shape.args) + " argument(s)");
    if (shape.startOnly && frame != 0)
      fail(quoteWord(name) + " gives the start of the run and belongs on frame 0");
    // Guards the facts that a run has only once. "set", "step" and "end" lines may repeat.
    auto once = [&](bool given) {
      if (given) fail("a second " + quoteWord(name) + " line");
    };
    if (name == "seed") {
      once(script_.seed.has_value());
      uint64_t seed = 0;
      if (args[0].quoted || !toWhole(args[0].text, seed))
        fail("a seed is a whole number, not " + quoteWord(args[0].text));
      script_.seed = seed;
    } else if (name == "size") {
      once(script_.size.has_value());
      const std::string& v = args[0].text;
      size_t x = v.find('x');
      int width = 0, height = 0;
      // 540x960 splits at the first x into 540 and 960; in "540x" the second part is empty and
      // toCount refuses it. As toCount lets 0 pass, the sides are also tested against 1.
      if (x == std::string::npos || !toCount(std::string_view(v).substr(0, x), kMaxScreenSide, width) ||
          !toCount(std::string_view(v).substr(x + 1), kMaxScreenSide, height) || width < 1 ||
          height < 1)
        fail("a size is WxH, each from 1 to " + std::to_string(kMaxScreenSide) + ", not " +
             quoteWord(v));
      script_.size = {width, height};
    } else if (name == "scene") {
      once(script_.scene.has_value());
      script_.scene = args[0].text;
    } else if (name == "ads") {
      once(script_.ads.has_value());
      script_.ads = args[0].text;
    } else if (name == "set") {
      if (args[0].text.empty()) fail("a stored key has a name");
      int32_t n = 0;
      // Must come before the toWhole test: that one fails on such a number too, and the digits
      // would then be stored as a string without a word. Other bare words, such as 1.5, do become
      // strings.
      if (!args[1].quoted && wholeBeyondInt32(args[1].text))
        fail(quoteWord(args[1].text) +
             " is beyond the stored integers (-2147483648 to 2147483647); quote it to store a string");
      if (!args[1].quoted && toWhole(args[1].text, n))
        script_.settings.emplace_back(args[0].text, n);
      else
        script_.settings.emplace_back(args[0].text, args[1].text);
    } else if (name == "step") {
      double seconds = 0;
      if (args[0].quoted || !toDouble(args[0].text, seconds) || seconds < 0 || seconds > 1)
        fail("a step is from 0 to 1 seconds, not " + quoteWord(args[0].text));
      script_.steps.push_back({frame, seconds});
    } else if (name == "end") {
      // The earliest end wins wherever it stands: after ends at 300 and 120 the value is 120. For
      // the first one value_or supplies the frame itself.
      script_.end = std::min(frame, script_.end.value_or(frame));
    }
  }

  const std::string& fileName_;
  int lineNo_ = 0;
  InputScript script_;
};

}  // namespace

namespace {
// A float kept in a 32-bit slot, bit for bit.
uint32_t floatBits(float v) {
  // Copying the bytes is the defined way to see a float as an integer; a cast would convert its
  // value instead.
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}
float floatOfBits(uint32_t bits) {
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}
}  // namespace

// The mirror of add: each case must read the same slots in the same order as add wrote them. `i`
// must be below the number of events.
ScriptEvents::Event ScriptEvents::operator[](size_t i) const {
  const Packed& p = packed_[i];
  Event e;
  e.frame = p.frame;
  e.command = p.command;
  auto number = [&](size_t k) { return floatOfBits(values_[p.at + k]); };
  switch (p.command) {
    case ScriptCommand::Down:
    case ScriptCommand::Move:
    case ScriptCommand::Stick:
      e.at = {number(0), number(1)};
      break;
    case ScriptCommand::Touch:
      // The id was stored as a whole number, not as float bits, so it is cast back and not passed
      // through number().
      e.id = static_cast<int>(values_[p.at]);
      e.at = {number(1), number(2)};
      break;
    case ScriptCommand::Untouch:
      e.id = static_cast<int>(values_[p.at]);
      break;
    case ScriptCommand::Press:
    case ScriptCommand::Release:
      e.id = p.button;
      break;
    case ScriptCommand::Click:
      e.name = clicks_[p.at].name;
      e.line = clicks_[p.at].line;
      break;
    case ScriptCommand::Up:
    case ScriptCommand::Key:
    case ScriptCommand::Quit:
    case ScriptCommand::Hide:
      break;
  }
  return e;
}

void ScriptEvents::add(const Event& e) {
  // `at` is the index of the first slot that this event will fill, so it has to be taken before
  // any value is pushed. A "down" added first has at 0 and fills slots 0 and 1; a "touch" after it
  // has at 2 and fills 2 to 4.
  Packed p{e.frame, e.command, 0, static_cast<uint32_t>(values_.size())};
  auto number = [&](float v) { values_.push_back(floatBits(v)); };
  switch (e.command) {
    case ScriptCommand::Down:
    case ScriptCommand::Move:
    case ScriptCommand::Stick:
      number(e.at.x);
      number(e.at.y);
      break;
    case ScriptCommand::Touch:
      values_.push_back(static_cast<uint32_t>(e.id));
      number(e.at.x);
      number(e.at.y);
      break;
    case ScriptCommand::Untouch:
      values_.push_back(static_cast<uint32_t>(e.id));
      break;
    case ScriptCommand::Press:
    case ScriptCommand::Release:
      p.button = static_cast<uint8_t>(e.id);
      break;
    case ScriptCommand::Click:
      // For a click, `at` counts in clicks_ and not in values_.
      p.at = static_cast<uint32_t>(clicks_.size());
      clicks_.push_back({std::string(e.name), e.line});
      break;
    case ScriptCommand::Up:
    case ScriptCommand::Key:
    case ScriptCommand::Quit:
    case ScriptCommand::Hide:
      break;
  }
  packed_.push_back(p);
}

// Only the packed records move. Their `at` indices stay right because values_ and clicks_ keep the
// order in which events were added.
void ScriptEvents::sortByFrame() {
  auto byFrame = [](const Packed& a, const Packed& b) { return a.frame < b.frame; };
  // Scripts are mostly written in frame order (recordings always are): no sort, no sort buffer.
  if (!std::is_sorted(packed_.begin(), packed_.end(), byFrame))
    std::stable_sort(packed_.begin(), packed_.end(), byFrame);
}

// Reads 64 KiB at a time and parses each line once it is whole, so beyond the parsed script it
// holds only a chunk and the text of an unfinished line.
InputScript readInputScript(std::istream& in, const std::string& fileName, size_t maxBytes) {
  Parser parser(fileName);
  std::string pending;     // the text after the last whole line read
  size_t searched = 0;     // how much of `pending` holds no line end
  std::vector<char> chunk(size_t{1} << 16);
  size_t total = 0;
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const size_t n = static_cast<size_t>(in.gcount());
    // A short last read sets only the end and fail flags, and its bytes are still used below;
    // bad() tells a real read error from that.
    if (in.bad()) throw ScriptError(fileName + ": cannot be read");
    total += n;
    // Tested before the chunk is parsed; a file of exactly maxBytes still passes.
    if (total > maxBytes)
      throw ScriptError(fileName + ": larger than " + std::to_string(maxBytes >> 20) +
                        " MB, the most that an input script may hold");
    pending.append(chunk.data(), n);
    size_t start = 0;
    // The search starts behind the bytes already known to hold no line feed, so a line that spans
    // many chunks is not scanned from its beginning each time. Once a line has been found, `start`
    // is the larger of the two.
    for (size_t end; (end = pending.find('\n', std::max(start, searched))) != std::string::npos;
         start = end + 1)
      parser.line(std::string_view(pending).substr(start, end - start));
    pending.erase(0, start);
    searched = pending.size();
  }
  // The last line may lack its line feed.
  if (!pending.empty()) parser.line(pending);
  return parser.finish();
}

InputScript parseInputScript(std::string_view text, const std::string& fileName) {
  Parser parser(fileName);
  while (!text.empty()) {
    size_t end = text.find('\n');
    // Without a further line feed `end` is npos, and substr then takes all the text that is left.
    parser.line(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return parser.finish();
}

// Kept apart from the double version, since 0.1f widened to a double is about 0.100000001490116
// and would need far more digits.
std::string scriptNumber(float value) { return shortestText(value); }

std::string scriptNumber(double value) { return shortestText(value); }

// Undoes what readQuoted does, byte by byte. A line feed comes out as \x0a, so the string stays on
// its line, and a character of several UTF-8 bytes becomes one escape for each byte.
std::string scriptString(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      appendEscaped(out, c);
    }
  }
  return out + "\"";
}

}  // namespace rr
