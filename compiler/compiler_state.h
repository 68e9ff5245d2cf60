// The compiler's single working state for one run, shared by every unit of the core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/command_tail.h"
#include "compiler/compile.h"
#include "compiler/compile_events.h"
#include "compiler/token_cache.h"
#include "language/keyword_table.h"
#include "platform/platform.h"
#include "platform/scoped_handle.h"

namespace irtl::compiler {

// The input is read in large blocks: how far the reader reads ahead is not observable (a
// directive keeps the read-ahead of the outer file), and it saves most of the system calls.
inline constexpr size_t kInputBufferSize = 32768;
// The output goes out in blocks of 1024 bytes, which decides what a failed run has written and
// when console output appears.
inline constexpr size_t kOutputBufferSize = 1024;
// An output whose writes nobody sees (a temporary file that takes its name's place when the run
// has succeeded) keeps the blocks it is handed, up to this many bytes of them, and writes them
// together: the same bytes, with the same outcome on a full medium, in far fewer writes.
inline constexpr size_t kGatheredOutputSize = 32768;
// Blocks kept at most before they are written, full or not: a block ends early wherever an
// included file ends.
inline constexpr size_t kMostGatheredBlocks = 64;
// Room after the input buffer for whole loads past its last byte that counts, so that short
// stretches are examined and copied without a loop per byte.
inline constexpr size_t kBufferSlack = 64;
// Room after the output buffer: the run encoding stores whole blocks past the bytes that count
// and may fill a block past its end by one window's output (at most 64 bytes) before it is
// handed on. What stands there starts the next block or is overwritten, never written with the
// block before.
inline constexpr size_t kOutputSlack = 160;
inline constexpr size_t kTokenLimit = 256;            // bytes a token may collect
inline constexpr size_t kWordTextSize = kTokenLimit;  // the longest word (255) and its NUL
inline constexpr uint16_t kMaxOpenDirectiveFiles = 32;
// Include and copy files one pass may open in all: a tree of files that include each other
// several times over would otherwise grow without end.
inline constexpr uint32_t kMaxDirectiveOpensPerPass = 65536;
// The first output position that five decimal digits cannot hold: a label defined there or
// later gets no value.
inline constexpr uint64_t kFirstUnwritablePosition = 100000;

inline constexpr uint64_t kSizeUnknown = UINT64_MAX;

// The input handle of a main input that the caller holds in memory: no platform handle is
// negative.
inline constexpr Handle kHeldSourceHandle = -2;

// The reader: the current input file's bytes, a buffer at a time. The main input has the buffer
// here; an included or copied file is read into one of its directive's own, so that the outer
// file's read-ahead stays where it stands until its reading goes on.
struct ReaderState {
  uint8_t* buffer = mainBuffer;  // the current file's
  uint16_t count = 0;            // valid bytes in the buffer; 0 = refill on the next read
  uint16_t position = 0;         // next byte to deliver
  uint32_t fills = 0;            // reads into a buffer so far, so that a look ahead knows its age
  // For a file whose open told its size: the bytes it held then that no read has delivered yet,
  // or kSizeUnknown. A read that delivers the last of them without filling the buffer has met
  // the file's end, so the read that would only say so is not made (atEnd).
  uint64_t unread = kSizeUnknown;
  bool atEnd = false;
  // A main input held in memory (kHeldSourceHandle): its bytes, and how many of them this pass
  // has read into the main buffer.
  std::string_view held;
  size_t heldRead = 0;
  // Its slack is zeroed after each read: scans read whole blocks past the last byte.
  uint8_t mainBuffer[kInputBufferSize + kBufferSlack];
};

// The output writer: the bytes not yet written, and the count of all of them. The block being
// filled stands from blockStart to fill; it is handed on when it reaches blockEnd, or earlier
// where it is flushed. Blocks handed on are written at once, or gathered in front of it.
struct OutputState {
  uint8_t buffer[kGatheredOutputSize + kOutputSlack];
  uint16_t fill = 0;
  uint16_t blockStart = 0;
  uint16_t blockEnd = kOutputBufferSize;
  bool gathers = false;                        // blocks are gathered (in the writing pass)
  uint8_t gathered = 0;                        // blocks handed on and not yet written
  uint16_t gatheredEnds[kMostGatheredBlocks];  // where each of them ends
  // Every byte handed to the byte emitter since the start, both passes. 64 bits wide, so that a
  // position in an output beyond 4 GiB never wraps back into the range of label values.
  uint64_t byteCounter = 0;
};

// Flags of the current token, in tokenFlags.
enum TokenFlag : uint16_t {
  BetweenWords = 0x8000,  // no word is open
  Unrecognised = 0x2000,  // the token is echoed with a warning at its end
  OnPending = 0x0010,     // "on" was word 2; the background colour has not come yet
  DefineMark = 0x0002,    // a "/" was read outside comment mode
};

// The token being read, and the last word that ended outside a comment.
struct TokenState {
  uint16_t tokenFlags = 0;
  // The group of the keyword that stood as word 1 (a colour, a command group, a directive or
  // "comment"); none when word 1 was no keyword, or one that may not stand there.
  std::optional<KeywordGroup> command;
  bool number = false;     // a number word gave codeByte its value
  uint8_t codeByte = 0;    // the colours, the keyword's code or the number's value
  uint16_t wordStart = 0;  // position of the current word's first byte in tokenText, from 1
  bool usedLabel = false;  // a word of the token went to the label store
  TokenProblem problem = TokenProblem::kNone;  // why the token is unrecognised, the first found
  uint8_t tokenText[kTokenLimit];
  uint8_t wordText[kWordTextSize];  // the last word, A to Z lower-cased, NUL-terminated
  uint16_t wordSize = 0;            // length of that word plus one

  bool foreground() const { return command == KeywordGroup::kColour; }
  bool commentMode() const { return command == KeywordGroup::kComment; }
  bool directive() const { return command == KeywordGroup::kDirective; }
};

// A label in a bucket of the label table. A label whose name stands in its slot is found, read
// and changed with the bucket's one line, its length and name compared in two loads; a longer
// name is compared only when its hash matches.
struct LabelSlot {
  uint8_t length;  // of the name; 0 = an empty slot
  // The name, zero-padded, when it has up to 13 bytes; else the name's hash (4 bytes) and where
  // the name stands in the names blocks (4 bytes: block << 16 | offset).
  uint8_t name[13];
  uint8_t state;  // undefined, defined, or defined with no value (label_store.cc)
  uint8_t value[5];
};
static_assert(sizeof(LabelSlot) == 20);

// The buckets of the label table, in blocks taken from the platform, a cache line's size each:
// a bucket holds a few labels with their values and short names, so that most label uses read
// one line; a bucket that fills up goes on into one taken from the overflow blocks. Slots are
// filled in order, and a label is never removed.
struct LabelBucket {
  uint32_t link;  // the overflow bucket the chain goes on in, as its number + 1; 0 = none
  LabelSlot slots[3];
};
static_assert(sizeof(LabelBucket) == 64);

// The label table grows a bucket at a time as the labels outgrow it (linear hashing): buckets
// below `split` have been split in two in this round, which ends when all `level` of them have.
struct LabelStore {
  std::vector<LabelBucket*> table;     // the buckets, in order; empty until the first label
  uint32_t level = 0;                  // a power of two; 0 until the first label
  uint32_t split = 0;                  // buckets split in this round
  uint32_t count = 0;                  // labels stored
  std::vector<LabelBucket*> overflow;  // buckets that chains go on into
  uint32_t overflowUsed = 0;           // buckets taken from the last overflow block
  uint32_t freeOverflow = 0;           // overflow buckets given back, chained; 0 = none
  std::vector<uint8_t*> names;         // names too long to stand in a bucket
  uint32_t namesUsed = 0;              // bytes taken from the last names block
  // Where in the input buffer the last guess of a label to come ended, and which filling of
  // the buffer it was made in.
  uint32_t guessEnd = 0;
  uint32_t guessFill = 0;

  bool used() const { return level != 0; }
  uint32_t buckets() const { return level + split; }
};

// Where the reader stands in the current file, kept only while an observer needs places.
struct FileTracking {
  std::string_view name;
  uint64_t bufferStart = 0;  // file offset of the input buffer's first byte
  uint64_t linesBefore = 0;  // LF bytes before it
  uint64_t lineStart = 0;    // file offset of the first byte after the last of those LFs
  uint32_t bufferBytes = 0;  // bytes the last read put into the buffer
  uint32_t countedUpTo = 0;  // buffer bytes whose lines are counted
};

// The words of the current token with their places, kept only while an observer is told of
// every token.
struct TokenPlaces {
  std::vector<TokenWord> words;  // room for the most a token holds, taken once
  uint64_t wordEnd = 0;          // after the last byte stored in the open word
  bool rememberLater = false;    // tokens are remembered once they are no longer told
};
// Every word but the last has a blank, a TAB or a "]" after it.
static_assert(kMostWordsInAToken == kTokenLimit / 2);

struct CompilerState {
  explicit CompilerState(Platform& p)
      : platform(p),
        mainInput(p),
        outputFile(p, kStdoutHandle),
        tokenCache(static_cast<TokenCache*>(std::calloc(1, sizeof(TokenCache)))) {}
  ~CompilerState();
  CompilerState(const CompilerState&) = delete;
  CompilerState& operator=(const CompilerState&) = delete;

  Platform& platform;

  // Driver.
  ArgumentNote arguments = ArgumentNote::kNone;  // set by the program before the run starts
  // The file the reader reads: the main input, or an include or copy file while one is read.
  Handle inputHandle = kStdinHandle;
  // The main input and the output, held so that the run closes them however it ends (the
  // standard streams excepted, which are closed only at irtc's normal end).
  ScopedHandle mainInput;
  ScopedHandle outputFile;
  bool outputNamed = false;  // the output is a file named on the command line
  // A library compile: the display file goes to `display` (or is only counted), not to a
  // handle, and the caller's standard streams are left open.
  bool toSink = false;
  DisplaySink* display = nullptr;
  uint64_t displayBytes = 0;   // handed to the sink
  bool writesMessages = true;  // the messages go to the standard error stream
  // The directory that relative names are taken from (empty: the current one), and the room
  // where a name is joined to it, taken once.
  std::string_view directory;
  std::string pathName;
  OpenMode sourceMode = OpenMode::kAnyReadable;  // how the named source is opened
  // The files an include or copy must not read: the output being written and the file it is to
  // replace. Learnt once, as the output is created.
  FileIdentity outputIdentity;
  bool outputReplaces = false;
  FileIdentity replacedIdentity;
  bool sizingPass = true;  // false in the writing pass, which alone writes
  bool twoPassRun = true;  // false when the input is read once (console, pipe)
  uint16_t includeDepth = 0;
  // The files open in the chain of includes: the main input (when it is a file) at 0, the
  // include or copy file at each depth above it.
  FileIdentity openChain[kMaxOpenDirectiveFiles + 1] = {};
  bool inputIdentified = false;  // openChain[0] holds the main input
  uint32_t directiveOpens = 0;   // include and copy files this pass has tried to open
  uint32_t directiveOpenLimit = kMaxDirectiveOpensPerPass;  // lower only in tests
  int fatalExit = -1;                // the exit code once a fatal error has ended the run
  Reason failureReason = kNoReason;  // the system's, for a source not opened or a failed read
  std::string_view fatalLine;        // its message as one line

  ReaderState input;
  OutputState output;

  TokenState token;
  // Off to check remembered tokens against a full scan, and while an observer is told of every
  // token (in the first pass, until it no longer needs them).
  bool rememberTokens = true;
  // On only to check the sizing pass's shortcut past the last label position against a count
  // of every byte; an observer that needs places always gets every byte counted.
  bool exactSizing = false;
  // Taken zeroed from the system, which hands out untouched pages: a run pays only for the
  // slots its tokens use. Without it, no token is remembered.
  TokenCache* tokenCache;

  LabelStore labels;

  // Listening, for tools that report on a source; nullptr for a plain compilation.
  CompileObserver* observer = nullptr;
  // The observer needs the places of what it is told; one told of every token needs them only
  // while it needs the tokens.
  bool tracksPlaces = false;
  bool tellsTokens = false;  // it is told of every token of this pass, with its words' places
  FileTracking file;
  SourcePosition tokenPosition;  // of the current token, while places are tracked
  TokenPlaces places;

  bool failed() const { return fatalExit >= 0; }
};

}  // namespace irtl::compiler
