/*
 * Tests how labels and the text layout beneath them draw text. The checks cover a label showing at
 * most its number of lines and ending a cut text in an ellipsis at scales 1 and 2, and word
 * wrapping breaking lines differently from character wrapping. They also cover any text, however
 * long, drawing like a bounded prefix, and breaks, tabs and NULs being replaced on one line.
 * Further checks cover a label renewing its kept layout when text, look or size change, and
 * isolates keeping their content from reordering the text around them. Most checks compare
 * rendered pictures pixel by pixel, helped by functions that scan pictures for ink and count UTF-8
 * code points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/Snapshot.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextMeasure.h"
#include "tests/support/PicturesCompare.h"

namespace {

using platform::Font;
using platform::Label;
using platform::LineBreakMode;
using platform::Object;
using platform::Rect;
using testing_support::samePixels;

// Whether column range [x0, x1) of both pictures is the same.
bool sameColumns(const platform::Image& a, const platform::Image& b, int x0, int x1) {
  // Pictures of different heights differ; widths are not compared, so both must be at least x1
  // pixels wide for the reads below.
  if (a.pixelHeight() != b.pixelHeight()) return false;
  for (int y = 0; y < a.pixelHeight(); ++y) {
    for (int x = x0; x < x1; ++x) {
      if (!(a.pixelAt(x, y) == b.pixelAt(x, y))) return false;
    }
  }
  return true;
}

// First and last pixel rows with ink.
std::pair<int, int> inkRows(const platform::Image& image) {
  int first = -1;
  int last = -1;
  // A row counts as inked if any pixel's alpha is above 0.2, and the inner loop stops at the first
  // such pixel; ink in rows 3 to 14 gives {3, 14}, and a blank picture gives {-1, -1}.
  for (int y = 0; y < image.pixelHeight(); ++y) {
    for (int x = 0; x < image.pixelWidth(); ++x) {
      if (image.pixelAt(x, y).alpha > 0.2) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  return {first, last};
}

// The first `count` code points of `text`.
std::string firstCharacters(const std::string& text, std::size_t count) {
  std::size_t at = 0;
  // Each step passes one lead byte and then every continuation byte (10xxxxxx), so a multi-byte
  // character is never split; if the text runs out before count, the whole text is returned.
  for (std::size_t n = 0; n < count && at < text.size(); ++n) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return text.substr(0, at);
}

std::size_t characterCount(const std::string& text) {
  // Counts the bytes that are not continuation bytes, one per code point; "…" is three bytes but
  // counts once.
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

struct LabelLook {
  const char* name;
  Rect frame;
  Font font;
  int numberOfLines;
  LineBreakMode lineBreakMode;
};

std::shared_ptr<Label> makeLabel(const LabelLook& look, const std::string& text) {
  auto label = Object::make<Label>(look.frame);
  label->setFont(look.font);
  label->setNumberOfLines(look.numberOfLines);
  label->setLineBreakMode(look.lineBreakMode);
  label->setText(text);
  return label;
}

// Whether `label`'s picture at `scale` is that of its text cut somewhere and
// followed by "…".
bool showsShortenedWithEllipsis(Label& label, double scale) {
  // The label must have text, since the optional from text() is dereferenced unchecked.
  const std::string text = *label.text();
  const auto shown = platform::Snapshot::render(label, scale);
  // The second label differs from the first only in its text, so equal pictures mean equal shown
  // text.
  auto other = Object::make<Label>(label.frame());
  other->setFont(label.font());
  other->setNumberOfLines(label.numberOfLines());
  other->setLineBreakMode(label.lineBreakMode());
  // The condition decrements before the body, so count runs from characterCount - 1 down to 0; the
  // first prefix plus "…" that draws the same picture proves the label cut its text there.
  for (std::size_t count = characterCount(text); count-- > 0;) {
    other->setText(firstCharacters(text, count) + "…");
    if (samePixels(*shown, *platform::Snapshot::render(*other, scale))) return true;
  }
  return false;
}

TEST(TextLayout, LabelsShowTheirLinesAtMostAndEndACutTextInAnEllipsisAtEveryScale) {
  struct Case {
    LabelLook look;
    std::string text;
    int lines;  // lines that show
  };
  const Case cases[] = {
      {{"a bar title", {0, 0, 215, 44}, Font::boldSystemFont(17), 1, LineBreakMode::wordWrap},
       "Nearby Amusement Park",
       1},
      {{"a one-line phone number", {0, 0, 200, 16}, Font::systemFont(12), 1, LineBreakMode::wordWrap},
       "Phone Num: +44 20 7946 0003 \u260e \u260e \u260e",
       1},
      {{"line breaks in a one-line label", {0, 0, 200, 16}, Font::systemFont(12), 1, LineBreakMode::wordWrap},
       "Phone Num:\n+44 20 7946 0003\next. 1234 (ask for the fair)\n",
       1},
      {{"a web address over two lines", {0, 0, 200, 30}, Font::systemFont(12), 2, LineBreakMode::charWrap},
       "Website: https://www.a-rather-long-name-for-a-fun-fair.example/visit/tickets?from=today",
       2},
      {{"words over two lines", {0, 0, 153, 34}, Font::boldSystemFont(13), 2, LineBreakMode::wordWrap},
       "Monmouth Coffee Company Covent Garden and Borough Market",
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.look.name);
    // Line height is in points and the pictures are in pixels, so the bounds below are multiplied
    // by scale.
    const double line = c.look.font.lineHeight();
    for (const double scale : {1.0, 2.0}) {
      SCOPED_TRACE(scale);
      const auto label = makeLabel(c.look, c.text);
      const auto [first, last] = inkRows(*platform::Snapshot::render(*label, scale));
      ASSERT_GE(first, 0);
      // Ink runs from the top of the first line's glyphs to the bottom of the last line's, so with
      // two lines of height 15 at scale 2 the span must lie between 30 and 60 pixels.
      EXPECT_LT(last - first, c.lines * line * scale);
      EXPECT_GT(last - first, (c.lines - 1) * line * scale);
      EXPECT_TRUE(showsShortenedWithEllipsis(*label, scale));
    }
  }
}

// The rightmost pixel column with ink in rows [y0, y1).
int rightmostInk(const platform::Image& image, int y0, int y1) {
  for (int x = image.pixelWidth() - 1; x >= 0; --x) {
    for (int y = y0; y < y1; ++y) {
      if (image.pixelAt(x, y).alpha > 0.2) return x;
    }
  }
  return -1;
}

TEST(TextLayout, AWebAddressWrapsAtAnyCharacterAndAWordTextBetweenWords) {
  const Font font = Font::systemFont(12);
  const double line = font.lineHeight();
  const std::string address = "Website: https://www.theroyalamusementparkandpleasuregardens.example/";
  LabelLook look{"two lines", {0, 0, 200, 2 * line}, font, 2, LineBreakMode::wordWrap};
  // Between words the first line ends after "https://"; at any character it fills the width.
  const int firstLine = static_cast<int>(line) - 1;
  const int byWords = rightmostInk(*platform::Snapshot::render(*makeLabel(look, address)), 0, firstLine);
  look.lineBreakMode = LineBreakMode::charWrap;
  const int byCharacters = rightmostInk(*platform::Snapshot::render(*makeLabel(look, address)), 0, firstLine);
  // Both bounds are pixel columns in the 200-point frame rendered at scale 1.
  EXPECT_LT(byWords, 130);
  EXPECT_GT(byCharacters, 185);
}

TEST(TextLayout, ATextOfAnyLengthDrawsAsTheFirstCharactersThatCanShow) {
  const LabelLook looks[] = {
      {"one line", {0, 0, 200, 16}, Font::systemFont(12), 1, LineBreakMode::wordWrap},
      {"two lines of words", {0, 0, 153, 34}, Font::boldSystemFont(13), 2, LineBreakMode::wordWrap},
      {"two lines of characters", {0, 0, 200, 30}, Font::systemFont(12), 2, LineBreakMode::charWrap},
      {"as many lines as fit", {0, 0, 200, 60}, Font::systemFont(12), 0, LineBreakMode::wordWrap},
  };
  // Each text is built by repetition until it passes a set byte size, far beyond what any look can
  // show.
  std::string words;
  while (words.size() < 300'000) words += "amusement park ride, ";
  std::string huge;
  while (huge.size() < 10'000'000) huge += "fair ";
  std::string narrow;
  while (narrow.size() < 100'000) narrow += "il.i\u0301 ";
  const struct {
    const char* name;
    std::string text;
  } texts[] = {
      {"one word of 30 KB", std::string(30'000, 'w')},
      {"300 KB of words", words},
      {"10 MB", huge},
      {"narrow letters and marks", narrow},
      {"30 KB of line breaks", std::string(30'000, '\n')},
  };
  for (const auto& look : looks) {
    platform::TextLayout::Options options;
    options.width = look.frame.width();
    options.maxHeight = look.frame.height();
    options.numberOfLines = look.numberOfLines;
    // Characters the look can show at most with these options; keeping this under 1000 keeps the
    // prefix renders small.
    const std::size_t most = platform::mostShownCharacters(look.font, options);
    ASSERT_LT(most, 1000u) << look.name;
    for (const auto& t : texts) {
      SCOPED_TRACE(std::string(look.name) + ", " + t.name);
      // A text just short enough to reach pango whole shows the same.
      const auto whole = platform::Snapshot::render(*makeLabel(look, firstCharacters(t.text, most - 1)));
      EXPECT_TRUE(samePixels(*platform::Snapshot::render(*makeLabel(look, t.text)), *whole));
    }
  }
  // Measuring without bounds takes a bounded prefix too.
  const Font font = Font::systemFont(12);
  // The full 10 MB text must measure as tall as its first kMostLaidOutCharacters characters plus
  // an ellipsis, so unbounded measuring also lays out only that prefix.
  EXPECT_EQ(platform::measureText(huge, font, {200, 0}).height,
            platform::measureText(firstCharacters(huge, platform::TextLayout::kMostLaidOutCharacters) + "…", font,
                                  {200, 0})
                .height);
}

// A text with "e" and `marks` combining acute accents `count` times.
std::string markedLetters(int count, int marks) {
  // For count 10 and marks 6 this is 10 letters of 1 byte and 60 marks of 2 bytes each: 130 bytes
  // and 70 code points.
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "e";
    for (int m = 0; m < marks; ++m) text += "\u0301";
  }
  return text;
}

TEST(TextLayout, TextsShowAsTheyCameWithBreaksAndTabsAsSpacesOnOneLine) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string text;
    int lines;
    double width;
    std::string laidOut;  // what reaches pango; its start on one line when cut
    bool cut;
  };
  const std::string marked = markedLetters(10, 6);  // 70 code points, about 70 points wide
  // On one line, every kind of break and each tab becomes a space and a NUL becomes U+FFFD; over
  // two lines, tabs and breaks stay while NULs are still replaced.
  const Case cases[] = {
      {"a tab and a line break on one line", "Phone Num: 020\t7946\n0008", 1, 200, "Phone Num: 020 7946 0008", false},
      {"CR LF, CR, LF and the other breaks on one line", "a\r\nb\rc\nd\u2028e\u2029f\vg\fh\u0085i", 1, 200,
       "a b c d e f g h i", false},
      {"a NUL on one line", "https://c.example/\0x"s, 1, 200, "https://c.example/\uFFFDx", false},
      {"a NUL over two lines", "Website: https://c.example/\0x\0"s, 2, 200, "Website: https://c.example/\uFFFDx\uFFFD",
       false},
      {"tabs and breaks over two lines stay", "a\tb\nc", 2, 200, "a\tb\nc", false},
      {"combining marks that fit", marked, 1, 100, marked, false},
      {"a long text with a break on one line", "Phone Num:\n" + std::string(200, '0'), 1, 200,
       "Phone Num: 0000000000", true},
      {"paragraphs below the last line", "Address: a\nb\nc", 2, 200, "Address: a\nb\u2026", true},
      {"blank lines below the last line", "Address: a\nb\n\n \n", 2, 200, "Address: a\nb\n\n \n", false},
  };
  const Font font = Font::systemFont(12);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::TextLayout::Options options;
    options.width = c.width;
    // The height allows exactly lines line heights, so the line count and the height limit agree.
    options.maxHeight = c.lines * font.lineHeight();
    options.numberOfLines = c.lines;
    const platform::TextLayout layout(c.text, font, options);
    // Where a single line is cut, the point of the ellipsis depends on glyph widths, so only the
    // start is fixed; every other case must match in full.
    if (c.cut && c.lines == 1) {
      EXPECT_EQ(layout.text().substr(0, c.laidOut.size()), c.laidOut);
      EXPECT_TRUE(layout.isEllipsized());  // the one paragraph ends in "…"
    } else {
      EXPECT_EQ(layout.text(), c.laidOut);
    }
    // A text counts as cut only when something visible is left out: the paragraph "c" below two
    // lines is, while blank lines and a space below them are not.
    EXPECT_EQ(layout.isCut(), c.cut);
    EXPECT_LE(layout.lineCount(), c.lines);
  }
}

TEST(TextLayout, ATextOfMarksIsLaidOutToABoundedLength) {
  // One letter followed by a million combining marks is a single grapheme, yet the layout must
  // still stop by code point count.
  const std::string marks = markedLetters(1, 1'000'000);
  const platform::TextLayout layout(marks, Font::systemFont(12), {});
  EXPECT_TRUE(layout.isCut());
  EXPECT_EQ(characterCount(std::string(layout.text())), platform::TextLayout::kMostLaidOutCodePoints + 1);
}

TEST(TextLayout, BreaksTabsAndNulsDrawAsWhatShowsInTheirPlace) {
  const LabelLook phone{"phone", {0, 0, 200, 16}, Font::systemFont(12), 1, LineBreakMode::wordWrap};
  const LabelLook website{"website", {0, 0, 200, 30}, Font::systemFont(12), 2, LineBreakMode::charWrap};
  // The text with the NUL is built with an explicit length of 29, which keeps the NUL and the x
  // after it.
  const struct {
    const LabelLook& look;
    std::string text;
    std::string shown;
  } cases[] = {
      {phone, "Phone Num: 020\t7946\n0008", "Phone Num: 020 7946 0008"},
      {website, std::string("Website: https://c.example/\0x", 29), "Website: https://c.example/\uFFFDx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.look.name);
    for (const double scale : {1.0, 2.0}) {
      const auto label = makeLabel(c.look, c.text);
      EXPECT_TRUE(samePixels(*platform::Snapshot::render(*label, scale),
                              *platform::Snapshot::render(*makeLabel(c.look, c.shown), scale)));
      // sizeThatFits must agree too, so measuring sees the same replaced text as drawing.
      EXPECT_EQ(label->sizeThatFits({200, 100}), makeLabel(c.look, c.shown)->sizeThatFits({200, 100}));
    }
  }
}

TEST(TextLayout, ALabelKeepsItsLayoutOnlyWhileTextLookAndSizeStay) {
  const LabelLook look{"start", {0, 0, 120, 40}, Font::systemFont(12), 2, LineBreakMode::wordWrap};
  const std::string text = "Website: https://www.theroyalamusementpark.example/";
  struct Change {
    const char* name;
    std::function<void(Label&)> apply;
  };
  const Change changes[] = {
      {"text", [](Label& label) { label.setText("Phone Num: 020 7946 0003"); }},
      {"font", [](Label& label) { label.setFont(Font::boldSystemFont(14)); }},
      {"lines", [](Label& label) { label.setNumberOfLines(1); }},
      {"line breaks", [](Label& label) { label.setLineBreakMode(LineBreakMode::charWrap); }},
      {"alignment", [](Label& label) { label.setTextAlignment(platform::TextAlignment::right); }},
      {"size", [](Label& label) { label.setFrame({0, 0, 90, 40}); }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    const auto label = makeLabel(look, text);
    // The label is drawn before the change so it has a layout to keep; a fresh label given the
    // same change shows what the changed label must now draw.
    const auto before = platform::Snapshot::render(*label);
    change.apply(*label);
    const auto fresh = makeLabel(look, text);
    change.apply(*fresh);
    const auto after = platform::Snapshot::render(*label);
    // Every change must alter the picture, or the next check could not tell a kept layout from a
    // renewed one.
    EXPECT_FALSE(samePixels(*before, *after));
    EXPECT_TRUE(samePixels(*after, *platform::Snapshot::render(*fresh)));
  }
}

TEST(TextLayout, IsolatedTextsDoNotTurnWhatStandsAroundThem) {
  const Font font = Font::systemFont(12);
  LabelLook look{"plain", {0, 0, 300, 16}, font, 1, LineBreakMode::wordWrap};
  const std::string hebrew = "\u05e9\u05dc\u05d5\u05dd";
  struct Case {
    const char* name;
    std::string text;
    std::string alone;  // what stands at the left, drawn by itself
  };
  // U+2068 and U+2069 open and close an isolate, U+202E starts a right-to-left override and U+2067
  // opens a right-to-left isolate.
  const Case cases[] = {
      {"an override after a prefix", "Website: \u2068\u202eevil.exe\u2069", "Website: "},
      {"an isolated right-to-left name before a suffix", "\u2068" + hebrew + "\u2069 Website", "\u2068" + hebrew + "\u2069"},
      {"an isolated override before a suffix", "\u2068\u202eevil.exe\u2069 Website", "\u2068\u202eevil.exe\u2069"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // As wide as the text, so that where the paragraph's direction aligns it does not matter.
    look.frame.size.width = std::ceil(platform::measureText(c.text, font, {0, 0}).width) + 2.0;
    const auto shown = platform::Snapshot::render(*makeLabel(look, c.text), 2.0);
    const auto alone = platform::Snapshot::render(*makeLabel(look, c.alone), 2.0);
    // The width of the left part in pixels at scale 2; columns up to two before it are compared,
    // leaving a margin where the neighbouring glyphs begin.
    const int width = static_cast<int>(platform::measureText(c.alone, font, {0, 0}).width * 2.0);
    // Ensures the comparison covers enough columns to mean something.
    ASSERT_GT(width, 10);
    EXPECT_TRUE(sameColumns(*shown, *alone, 0, width - 2));
  }
}

}  // namespace
