// The token scanner: how a token's bytes are collected and split into words, the literal
// bracket, line ends inside tokens, the 256-byte limit, tokens cut short by the end of the
// input, and the echo of an unrecognised token with its warning.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "compiler/compile_for_test.h"

namespace irtl::compiler::test {
namespace {

struct Case {
  const char* name;
  std::string source;
  std::string output;
  std::string warnings;  // written once per pass
};

// File input has two passes, so each warning comes twice; console input has one.
void expectBothInputs(const Case& c, const std::string& consoleOutput) {
  {
    SCOPED_TRACE("file input");
    expectCompleted(compileFile(c.source), c.output, c.warnings + c.warnings);
  }
  {
    SCOPED_TRACE("console input");
    expectCompleted(compileConsole(c.source), consoleOutput, c.warnings);
  }
}

// Cases whose output is the same for file and console input.
void expectCases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    expectBothInputs(*c, c->output);
  }
}

TEST(TokenScannerTest, EmptyTokensAndLiteralBrackets) {
  const Case cases[] = {
      {"empty token", "a[]b", "ab", ""},
      {"blank token", "a[ ]b", "ab", ""},
      {"TABs and blanks only", "a[ \t \t]b", "ab", ""},
      {"CR only", "a[\r]b", "ab", ""},
      {"LF only", "a[\n\n]b", "ab", ""},
      {"only a mark", "a[/]b", "ab", ""},
      {"literal bracket", "[[", "[", ""},
      {"literal bracket in text", "a[[b", "a[b", ""},
      {"two literal brackets", "[[[[", "[[", ""},
      {"three brackets: the third opens a token", "[[[65]", "[A", ""},
      {"three brackets at the end", "[[[", "[[", ""},
      {"a literal bracket is not a run", "[[[[[[[[", "[[[[", ""},
      {"LF before the second bracket", "[\n[x", "[x", ""},
      {"several LFs before the second bracket", "[\n\n\n[x", "[x", ""},
      {"a lone bracket at the end", "x[", "x[", ""},
      {"a bracket and LFs at the end", "x[\n\n", "x[", ""},
  };
  expectCases(std::begin(cases), std::end(cases));
}

TEST(TokenScannerTest, BracketsInsideTokens) {
  const Case cases[] = {
      // CR is a blank, so the second "[" is an ordinary byte of the word "[red".
      {"CR LF before a bracket", "x[/[red][\r\n[red]", "x00001", ""},
      {"an undefined word [red", "[\r\n[red]", kUndefined, ""},
      {"a bracket inside a word", "[/a[b]x[a[b]", "x00000", ""},
      {"a bracket at a word's start", "[/[x]y[[x]", "y[x]", ""},
  };
  expectCases(std::begin(cases), std::end(cases));
}

TEST(TokenScannerTest, LineEndsInsideTokens) {
  const Case cases[] = {
      {"three lines with LF are one word", "x[/redonblue][red\non\nblue]", "x00001", ""},
      {"three lines with CR LF are three words", "[red\r\non\r\nblue]",
       bytes({0x16, 0x01, 0x10, 0x94}), ""},
      {"LF joins", "[c\nl\ns]", bytes({0x0C}), ""},
      {"CR separates", "[cls\r7]", bytes({0x07}), ""},
      {"LF before the first word", "[\ncls]", bytes({0x0C}), ""},
      // The echo shows a CR as a blank and drops every LF.
      {"echo of CR and LF", "[red\ron\n]", "[red on]", unrecognised("red on]")},
  };
  expectCases(std::begin(cases), std::end(cases));
}

TEST(TokenScannerTest, TheLimitOf256Bytes) {
  std::string digits255 = times("0", 253) + "65";
  std::string digits256 = times("0", 254) + "65";
  std::string letters256 = pattern(256);
  const Case cases[] = {
      {"255 bytes and the bracket", "[" + digits255 + "]", "A", ""},
      {"256 bytes and the bracket", "[" + digits256 + "]", "[" + digits256 + "]",
       unrecognised(digits256)},
      // The rest after the 256th byte is plain text, where a "[" opens a new token.
      {"the rest is plain text", "[" + letters256 + "x[65]]", "[" + letters256 + "xA]",
       unrecognised(letters256)},
      {"the rest holds runs", "[" + letters256 + "zzzz]",
       "[" + letters256 + bytes({0x19, 'z', 4}) + "]", unrecognised(letters256)},
      {"255 blanks and the bracket", "[" + times(" ", 255) + "]", "", ""},
      {"256 blanks", "[" + times(" ", 256) + "]", "[" + times(" ", 256) + "]",
       unrecognised(times(" ", 256))},
      // LFs are not stored, so they do not count.
      {"LFs do not count", "[" + times("0\n", 253) + "65]", "A", ""},
      {"CRs count", "[" + times("\r", 250) + "123456]", "[" + times(" ", 250) + "123456]",
       unrecognised(times(" ", 250) + "123456")},
  };
  expectCases(std::begin(cases), std::end(cases));
}

TEST(TokenScannerTest, OverlongComments) {
  // "comment " and 247 bytes fill 255; the 256th byte makes the comment over-long.
  std::string filler = times("a", 247);
  const Case cases[] = {
      {"dropped through the next bracket", "[comment " + filler + "bc[red]xyz", "xyz", ""},
      {"LF, CR and [ are dropped too", "[comment " + filler + "b\r\n[[\r\n]xyz", "xyz", ""},
      {"a bracket as the 256th byte ends a complete comment", "[comment " + filler + "]q]", "q]",
       ""},
      {"far away", "[comment " + filler + times("bcd", 1000) + "]z", "z", ""},
      {"cut by the end of input", "z[comment " + filler + times("b", 100), "z", ""},
      {"cut right at the limit", "z[comment " + filler + "b", "z", ""},
  };
  expectCases(std::begin(cases), std::end(cases));
}

TEST(TokenScannerTest, TokensCutShortByTheEnd) {
  const Case cases[] = {
      {"[abc at the end", "x[abc", "x[abc", unrecognised("abc")},
      {"[comment abc at the end", "[comment abc", "[comment abc", unrecognised("comment abc")},
      {"a keyword is not classified", "[cls", "[cls", unrecognised("cls")},
      {"a blank after the last word", "[cls ", "[cls ", unrecognised("cls ")},
      // The CR ends the word a, a label reference, before the echo.
      {"a CR turns into a blank, an LF is dropped", "[a\r\nb\nc", kUndefined + "[a bc",
       unrecognised("a bc")},
      {"case is kept", "[AbC", "[AbC", unrecognised("AbC")},
      {"a mark alone", "[/", "[/", unrecognised("/")},
      // Words that ended earlier have had their effect.
      {"an ended word emits first", "[xyz abc", kUndefined + "[xyz abc", unrecognised("xyz abc")},
  };
  expectCases(std::begin(cases), std::end(cases));
}

TEST(TokenScannerTest, EchoOfAnUnrecognisedToken) {
  const Case cases[] = {
      {"keeps case", "[RED ON]", "[RED ON]", unrecognised("RED ON]")},
      {"keeps TABs", "[on\tred]", "[on\tred]", unrecognised("on\tred]")},
      {"shows the mark", "[/on]", "[/on]", unrecognised("/on]")},
      {"is no run", "[7 cls][7 cls]", "[7 cls][7 cls]",
       unrecognised("7 cls]") + unrecognised("7 cls]")},
      // The second word is a label reference: its bytes come before the echo.
      {"holds high and control bytes", "[on \x01\xFF]", kUndefined + "[on \x01\xFF]",
       unrecognised("on \x01\xFF]")},
  };
  expectCases(std::begin(cases), std::end(cases));
}

TEST(TokenScannerTest, WarningsOfTwoTokensInOrder) {
  Case c = {"two tokens", "[on]x[abc", "[on]x[abc", unrecognised("on]") + unrecognised("abc")};
  expectBothInputs(c, c.output);
}

}  // namespace
}  // namespace irtl::compiler::test
