// The error stack: posts, pops and severities with the resulting error
// levels and the exact printed text, message templates, settings, the
// traceback and the message files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "Statistics/ErrorStack.h"
#include "Statistics/GeneratorCall.h"
#include "Statistics/RandomGenerators.h"
#include "Statistics/StatsError.h"
#include "StatsTestSupport.h"

namespace {

// Tests the library's error stack, where routines push a frame by name, post an error with a type
// and code, and pop by the same name. The tests check the error read back at each level, the text
// written to the error stream, and whether a pop or post throws StatsError. Helpers capture
// output: a recording printer keeps the last message, and substituted() renders a template through
// an immediate warning. writeMessageFile builds binary message files so lookups can be checked in
// both byte orders and several alignments. The stack, flags, hook and search path are shared
// library state, so tests clear the caller's frame with stats_e1mes(0, 0, nullptr), restore
// options and release message files before the next test.
std::string blanks(std::size_t n) { return std::string(n, ' '); }

// Printer that records the last message handed to it.
std::string g_printed;
// -1 means nothing has been printed yet; the RecordingPrinter constructor resets it so a test sees
// only messages of its own.
int g_printedType = -1;
// Ignores the code and the third argument and overwrites the previous record, so only the last
// message handed to the printer stays visible.
void recordingPrinter(int type, std::int32_t, const char*, const char* message) {
    g_printedType = type;
    g_printed = message;
}

// Scoped installer: while one lives, messages go to recordingPrinter instead of the error stream.
// The destructor sets the printer back to null, so later code is not left writing into the
// recorder.
class RecordingPrinter {
public:
    RecordingPrinter() {
        g_printed.clear();
        g_printedType = -1;
        // The trailing 0 ends the option list, as in every stats_error_options call here.
        stats_error_options(STATS_OPT_SET_PRINTER, &recordingPrinter, 0);
    }
    ~RecordingPrinter() { stats_error_options(STATS_OPT_SET_PRINTER, static_cast<stats_printer_fn>(nullptr), 0); }
};

// The text a template gives with the current message arguments.
std::string substituted(const char* messageTemplate) {
    RecordingPrinter printer;
    l_error_push("format_test");
    // An immediate warning is printed when posted and does not stop, so the substituted text
    // reaches g_printed before the pop and no exception is thrown.
    stats_e1mes(STATS_WARNING_IMMEDIATE, 1, messageTemplate);
    l_error_pop("format_test");
    return g_printed;
}

}  // namespace

// Routine "outer" calls "mid", which calls "inner". Each row posts an error in
// "inner" (and optionally one in "outer" before or after the call) and checks
// the levels, what is written and whether the library stops.
TEST(ErrorStack, PostsPopsAndSeverities) {
    // One scenario per row. A type of 0 means no post at that point. The AfterMid pair is what
    // level 1 holds once mid has returned, and the final pair is what it holds after outer returns
    // or stops.
    struct Row {
        const char* label;
        int outerBeforeType;
        std::int32_t outerBeforeCode;
        int innerType;
        std::int32_t innerCode;
        const char* innerTemplate;
        int outerAfterType;
        std::int32_t outerAfterCode;
        int level1TypeAfterMid;
        std::int32_t level1CodeAfterMid;
        int finalType;
        std::int32_t finalCode;
        bool stops;
        const char* printed;
    };
    const Row rows[] = {
        {"warning travels up and prints at the outermost return", 0, 0, STATS_WARNING, 11, "W11", 0, 0,
         STATS_WARNING, 11, STATS_WARNING, 11, false, "\n*** WARNING  Error 11 from outer.  W11\n\n"},
        {"fatal prints at the outermost return and stops", 0, 0, STATS_FATAL, 12, "F12", 0, 0, STATS_FATAL, 12,
         STATS_FATAL, 12, true, "\n*** FATAL    Error 12 from outer.  F12\n\n"},
        {"terminal prints once when posted and stops at the return", 0, 0, STATS_TERMINAL, 13, "T13", 0, 0,
         STATS_TERMINAL, 13, STATS_TERMINAL, 13, true, "\n*** TERMINAL Error from outer.  T13\n\n"},
        {"note and alert are silent", 0, 0, STATS_NOTE, 14, "N14", 0, 0, STATS_NOTE, 14, STATS_NOTE, 14, false, ""},
        {"a blank template prints nothing but still stops", 0, 0, STATS_FATAL, 15, " ", 0, 0, STATS_FATAL, 15,
         STATS_FATAL, 15, true, ""},
        {"immediate warning prints at once and does not stop", 0, 0, STATS_WARNING_IMMEDIATE, 16, "WI16", 0, 0,
         STATS_WARNING_IMMEDIATE, 16, STATS_WARNING_IMMEDIATE, 16, false,
         "\n*** WARNING_IMMEDIATE Error from outer.  WI16\n\n"},
        {"a more severe caller keeps its own error", STATS_FATAL, 20, STATS_NOTE, 22, nullptr, 0, 0, STATS_NOTE, 22,
         STATS_FATAL, 20, true, ""},
        {"a later error of the caller replaces the returned one", 0, 0, STATS_WARNING, 23, "W23", STATS_FATAL, 24,
         STATS_WARNING, 23, STATS_FATAL, 24, true, "\n*** FATAL    Error 24 from outer.  F24\n\n"},
    };
    // Each row builds the outer, mid, inner nesting afresh with its own captured stream, so the
    // printed text belongs to that row alone.
    for (const Row& row : rows) {
        CapturedErrorStream stream;
        l_error_push("outer");
        if (row.outerBeforeType != 0) stats_e1mes(row.outerBeforeType, row.outerBeforeCode, "before");
        l_error_push("mid");
        l_error_push("inner");
        stats_e1mes(row.innerType, row.innerCode, row.innerTemplate);
        EXPECT_EQ(row.innerType, l_error_type_at(0)) << row.label;
        // Popping a frame returns the code posted in it: here the inner code, e.g. 11 for the
        // first row.
        EXPECT_EQ(row.innerCode, l_error_pop("inner")) << row.label;
        l_error_pop("mid");
        EXPECT_EQ(row.level1TypeAfterMid, l_error_type_at(1)) << row.label;
        EXPECT_EQ(row.level1CodeAfterMid, l_error_code_at(1)) << row.label;
        // The fixed text "F24" matches the only row that posts after the call, whose expected
        // printout ends in F24.
        if (row.outerAfterType != 0) stats_e1mes(row.outerAfterType, row.outerAfterCode, "F24");
        bool stopped = false;
        try {
            // A stop shows up as a StatsError thrown by the outermost pop, not by the post. The
            // terminal row prints at its post yet still throws only here.
            l_error_pop("outer");
        } catch (const StatsError& e) {
            stopped = true;
            EXPECT_EQ(row.finalType, e.type()) << row.label;
            EXPECT_EQ(row.finalCode, e.code()) << row.label;
            EXPECT_EQ("outer", e.routine()) << row.label;
        }
        EXPECT_EQ(row.stops, stopped) << row.label;
        EXPECT_EQ(row.finalType, l_error_type_at(1)) << row.label;
        EXPECT_EQ(row.finalCode, l_error_code_at(1)) << row.label;
        // Even when the pop throws, the stack is left empty, so the next row starts from depth 0.
        EXPECT_EQ(0, l_error_depth()) << row.label;
        EXPECT_EQ(row.printed, stream.text()) << row.label;
        stats_e1mes(0, 0, nullptr);  // leave the caller's frame clean
    }
}

// Type -1 with a positive code changes only the code; type -1 with code -1 re-posts the current
// error unchanged; type 0 clears the frame.
TEST(ErrorStack, RepostAndCodeOnlyPosts) {
    l_error_push("repost");
    stats_e1mes(STATS_NOTE, 31, "n");
    stats_e1mes(-1, 32, nullptr);  // code only
    EXPECT_EQ(STATS_NOTE, l_error_type_at(0));
    EXPECT_EQ(32, l_error_code_at(0));
    stats_e1mes(-1, 0, nullptr);  // neither -1 nor positive: changes nothing
    EXPECT_EQ(32, l_error_code_at(0));
    stats_e1mes(-1, -1, "again");  // re-post the current error
    EXPECT_EQ(STATS_NOTE, l_error_type_at(0));
    EXPECT_EQ(32, l_error_code_at(0));
    stats_e1mes(0, 0, nullptr);
    EXPECT_EQ(0, l_error_type_at(0));
    // The frame was cleared just above, so its pop returns 0.
    EXPECT_EQ(0, l_error_pop("repost"));
}

// 199 frames are accepted; the next push is refused as INTERNAL error 60000. That throws, empties
// the stack, and leaves the error readable afterwards.
TEST(ErrorStack, NestingLimit) {
    CapturedErrorStream stream;
    for (int i = 0; i < 199; ++i) l_error_push("level");
    EXPECT_EQ(199, l_error_depth());
    try {
        l_error_push("one_too_many");
        ADD_FAILURE() << "the 200th frame was accepted";
    } catch (const StatsError& e) {
        EXPECT_EQ(STATS_INTERNAL, e.type());
        EXPECT_EQ(60000, e.code());
    }
    EXPECT_EQ(0, l_error_depth());
    EXPECT_EQ(STATS_INTERNAL, l_error_type_at(0));
    EXPECT_EQ(60000, l_error_code_at(1));
    // The machinery works normally again.
    l_error_push("after");
    EXPECT_EQ(0, l_error_pop("after"));
}

// A pop whose name differs from the top frame throws with code 60001 and empties the stack. A pop
// at depth 0 also throws, whatever the name.
TEST(ErrorStack, PopOfAnotherName) {
    CapturedErrorStream stream;
    l_error_push("right");
    EXPECT_THROW(l_error_pop("wrong"), StatsError);
    EXPECT_EQ(60001, l_error_code_at(0));
    EXPECT_EQ(0, l_error_depth());
    EXPECT_THROW(l_error_pop("USER"), StatsError);  // the caller's frame is never popped
    EXPECT_EQ(0, l_error_depth());
}

// Types outside -1 to 8 are refused with INTERNAL 160. The message comes first in the stream, then
// a traceback.
TEST(ErrorStack, BadErrorType) {
    CapturedErrorStream stream;
    try {
        stats_e1mes(9, 5, "x");
        ADD_FAILURE();
    } catch (const StatsError& e) {
        EXPECT_EQ(STATS_INTERNAL, e.type());
        EXPECT_EQ(160, e.code());
    }
    const std::string text = stream.text();
    EXPECT_EQ(0u, text.find("\n*** INTERNAL Error from stats_e1mes.  Error type must be -1,...,8, but type\n"
                            "***          = 9.  Message = \"x\"\n\n"))
        << text;
    EXPECT_NE(std::string::npos, text.find("Here is a traceback of the calls in reverse order.\n"));
    // An INTERNAL error also stops from the caller's own level.
    EXPECT_THROW(l_error_type_at(2), StatsError);
    // The refused level query leaves its own code, 122, in the current frame; it is cleared next.
    EXPECT_EQ(122, l_error_code_at(0));
    stats_e1mes(0, 0, nullptr);
}

// Message arguments are set by index before the template is rendered; each case below reads them
// back.
TEST(ErrorStack, Templates) {
    l_set_int_arg(1, -12);
    l_set_int_arg(2, 7);
    l_set_real_arg(1, 3.14159);
    char caller[16] = "first";
    l_set_string_arg(1, caller);
    caller[0] = 'X';  // the argument was copied
    // Set through index -2 and read back by the template as %(L2).
    l_set_string_arg(-2, "second");
    l_set_int_arg(10, 99);  // ignored
    struct Case {
        const char* messageTemplate;
        const char* expected;
    };
    // Markers are %(letter index) with an optional printf format, letters in either case. An
    // unknown letter or an unclosed marker is copied literally, %/ becomes a line break, and bare
    // % sequences stay as written. A format that does not fit the argument falls back to the
    // default: plain digits for integers and %e with six digits for reals. Examples are %n, %*d,
    // %d on a real, several %s, or a huge width.
    const Case cases[] = {
        {"%(i2)", "7"},
        {"[%(I1%5d)]", "[  -12]"},
        {"%(r1%6.2f)", "  3.14"},
        {"%(r1)", "3.141590e+00"},
        {"%(F1%.3e)", "3.142e+00"},
        {"%(s1) and %(L2)", "first and second"},
        {"|%(l1%-7s)|", "|first  |"},
        {"%(q1)", "%(q1)"},
        {"%(qz)", "%(qz)"},
        {"a%/b", "a\nb"},
        {"%(x", "%(x"},
        {"100% sure, %d %s %n", "100% sure, %d %s %n"},
        {"%(i1%n)", "-12"},
        {"%(i1%*d)", "-12"},
        {"%(s1%s%s%s)", "first"},
        {"%(r1%d)", "3.141590e+00"},
        {"%(i1%9999999d)", "-12"},
        {"%(i2) no close", "7 no close"},
    };
    // Each template is rendered in its own pushed and popped frame through substituted().
    for (const Case& c : cases) EXPECT_EQ(c.expected, substituted(c.messageTemplate)) << c.messageTemplate;
}

// Text is folded at word boundaries before a word that would pass the margin. The first line is 73
// characters, and adding " lazy" would make 78. Continuation lines begin with "***" padded to the
// message column, and the message's trailing space is kept.
TEST(ErrorStack, LongMessagesAreFolded) {
    CapturedErrorStream stream;
    const char* message =
        "The quick brown fox jumps over the lazy dog while seventeen patient statisticians estimate the variance "
        "of a heavily seasonal series again. The quick ";
    l_error_push("fold_test");
    stats_e1mes(STATS_WARNING, 42, message);
    l_error_pop("fold_test");
    EXPECT_EQ(
        "\n*** WARNING  Error 42 from fold_test.  The quick brown fox jumps over the\n"
        "***          lazy dog while seventeen patient statisticians estimate the\n"
        "***          variance of a heavily seasonal series again. The quick \n\n",
        stream.text());
}

// When the header alone passes the margin, it ends after ".  " and the message starts on the next
// continuation line. %/ still forces its own break.
TEST(ErrorStack, LongHeaderStartsTheMessageOnItsOwnLine) {
    CapturedErrorStream stream;
    const char* name = "a_rather_long_routine_name_that_pushes_the_header_past_the_margin";
    l_error_push(name);
    stats_e1mes(STATS_WARNING, 42, "Short text%/second line");
    l_error_pop(name);
    EXPECT_EQ(std::string("\n*** WARNING  Error 42 from ") + name +
                  ".  \n***          Short text\n***          second line\n\n",
              stream.text());
}

// A word longer than a line is printed unbroken after the header; folding resumes with the next
// word on a continuation line.
TEST(ErrorStack, OneLongWordIsPrintedWhole) {
    CapturedErrorStream stream;
    const std::string word(120, 'w');
    l_error_push("word");
    stats_e1mes(STATS_WARNING, 1, (word + " end").c_str());
    l_error_pop("word");
    EXPECT_EQ("\n*** WARNING  Error 1 from word.  " + word + "\n***          end\n\n", stream.text());
}

// An INTERNAL error prints its message and then a traceback. The traceback rows carry type, code
// and routine name, with the caller's frame shown as USER.
TEST(ErrorStack, Traceback) {
    const std::string head =
        "Here is a traceback of the calls in reverse order.\n"
        "  Error Type        Error Code              Routine\n"
        "  ----------        ----------              -------\n";
    const std::string errorLine = " STATS_INTERNAL    77" + blanks(23) + " ";
    const std::string plainLine = blanks(44);
    {
        CapturedErrorStream stream;
        l_error_push("outer");
        l_error_push("inner");
        l_set_int_arg(1, 5);
        EXPECT_THROW(stats_e1mes(STATS_INTERNAL, 77, "Boom %(i1)"), StatsError);
        // By default the traceback starts at the routine the message names (outer), not at inner,
        // where the post happened.
        EXPECT_EQ("\n*** INTERNAL Error from outer.  Boom 5\n\n" + head + errorLine + "outer\n" + plainLine + "USER\n",
                  stream.text());
    }
    {
        CapturedErrorStream stream;
        stats_error_options(STATS_OPT_FULL_TRACEBACK, 1, 0);
        l_error_push("outer");
        l_error_push("inner");
        // A blank template suppresses the message, but the traceback is still written. With the
        // full option on it lists every frame from the innermost.
        EXPECT_THROW(stats_e1mes(STATS_INTERNAL, 77, " "), StatsError);
        stats_error_options(STATS_OPT_FULL_TRACEBACK, 0, 0);
        EXPECT_EQ(head + errorLine + "inner\n" + plainLine + "outer\n" + plainLine + "USER\n", stream.text());
    }
    // The INTERNAL stop unwound both pushed frames.
    EXPECT_EQ(0, l_error_depth());
    stats_e1mes(0, 0, nullptr);
}

TEST(ErrorStack, Options) {
    int value = -1;
    // The defaults are that warnings print, TERMINAL errors stop, and FATAL errors give no
    // traceback.
    stats_error_options(STATS_OPT_GET_PRINT, STATS_WARNING, &value, 0);
    EXPECT_EQ(1, value);
    stats_error_options(STATS_OPT_GET_STOP, STATS_TERMINAL, &value, 0);
    EXPECT_EQ(1, value);
    stats_error_options(STATS_OPT_GET_TRACEBACK, STATS_FATAL, &value, 0);
    EXPECT_EQ(0, value);
    {
        // With printing of warnings off, nothing is written for them.
        FlagSetting quiet(STATS_OPT_GET_PRINT, STATS_OPT_SET_PRINT, STATS_WARNING, 0);
        CapturedErrorStream stream;
        l_error_push("quiet");
        stats_e1mes(STATS_WARNING, 3, "hidden");
        l_error_pop("quiet");
        EXPECT_EQ("", stream.text());
    }
    stats_error_options(STATS_OPT_GET_PRINT, STATS_WARNING, &value, 0);
    EXPECT_EQ(1, value);

    // Printer selection and its code.
    int code = 0;
    stats_error_options(STATS_OPT_SELECT_PRINTER, STATS_PRINTER_CONSOLE, STATS_OPT_GET_PRINTER_CODE, &code, 0);
    EXPECT_EQ(STATS_PRINTER_CONSOLE, code);
    // An unknown printer code falls back to the stderr printer.
    stats_error_options(STATS_OPT_SELECT_PRINTER, 12345, STATS_OPT_GET_PRINTER_CODE, &code, 0);
    EXPECT_EQ(STATS_PRINTER_STDERR, code);

    // Signal trapping is a setting only.
    stats_error_options(STATS_OPT_SIGNAL_TRAP_OFF, 0);
    EXPECT_EQ(0, l_signal_trapping_enabled());
    stats_error_options(STATS_OPT_SIGNAL_TRAP_ON, 0);
    EXPECT_EQ(1, l_signal_trapping_enabled());

    // Bad types and unknown codes are TERMINAL errors of the options routine.
    CapturedErrorStream stream;
    try {
        // Type 8 is refused here with code 132 from stats_error_options, and the TERMINAL stop
        // flag is left as it was.
        stats_error_options(STATS_OPT_SET_STOP, 8, 0, 0);
        ADD_FAILURE();
    } catch (const StatsError& e) {
        EXPECT_EQ(132, e.code());
        EXPECT_EQ("stats_error_options", e.routine());
    }
    stats_error_options(STATS_OPT_GET_STOP, STATS_TERMINAL, &value, 0);
    EXPECT_EQ(1, value);
    {
        // With TERMINAL stops off, the unknown option code 4242 posts error 103 without throwing.
        // Its fallback text then reaches the recording printer, because no message file is loaded.
        auto keepGoing = stopFlag(STATS_TERMINAL, 0);
        RecordingPrinter printer;
        stats_error_options(STATS_OPT_FULL_TRACEBACK, 0, 4242, 0);
        EXPECT_EQ(STATS_TERMINAL, l_error_type_at(1));
        EXPECT_EQ(103, l_error_code_at(1));
        EXPECT_EQ("Error code 103.", g_printed);
    }
    // With the stop flag restored, the same unknown code now throws.
    EXPECT_THROW(stats_error_options(4242, 0), StatsError);
}

TEST(ErrorStack, E1pos) {
    int savedPrint[8], savedStop[8];
    // All seven types' flags are saved first, because stats_e1pos(0, ...) below changes every
    // type's print flag; the loop further down restores them.
    for (int t = 1; t <= 7; ++t) stats_e1pos(-t, &savedPrint[t], &savedStop[t]);
    int print = -1, stop = -1;
    stats_e1pos(-STATS_FATAL, &print, &stop);
    EXPECT_EQ(1, print);
    EXPECT_EQ(1, stop);
    print = 0;
    stop = -1;  // leave the stop flags alone
    // Type 0 applies to every type: the print flag becomes 0 everywhere, while stop = -1 leaves
    // all stop flags alone, so TERMINAL still stops.
    stats_e1pos(0, &print, &stop);
    stats_e1pos(-STATS_WARNING, &print, &stop);
    EXPECT_EQ(0, print);
    EXPECT_EQ(0, stop);
    stats_e1pos(-STATS_TERMINAL, &print, &stop);
    EXPECT_EQ(0, print);
    EXPECT_EQ(1, stop);
    // A positive type only switches flags on.
    print = 1;
    stop = 0;
    stats_e1pos(STATS_NOTE, &print, &stop);
    stats_e1pos(-STATS_NOTE, &print, &stop);
    EXPECT_EQ(1, print);
    EXPECT_EQ(0, stop);
    for (int t = 1; t <= 7; ++t) {
        stats_error_options(STATS_OPT_SET_PRINT, t, savedPrint[t], STATS_OPT_SET_STOP, t, savedStop[t], 0);
    }
    CapturedErrorStream stream;
    // Type 9 is refused with code 132, the same code as the options routine's bad type.
    EXPECT_THROW(stats_e1pos(9, &print, &stop), StatsError);
    EXPECT_EQ(132, l_error_code_at(0));
}

TEST(ErrorStack, ArgumentChecks) {
    // TERMINAL stops are off and output goes to the recorder, so each refused check posts without
    // throwing and without writing.
    auto keepGoing = stopFlag(STATS_TERMINAL, 0);
    RecordingPrinter printer;
    int counter = 0;
    l_error_push("checks");
    l_check_range(5, "n", 1, 10, &counter);
    EXPECT_EQ(0, l_error_type_at(0));
    // Value 0 below the lower bound 1 posts 603; 11 above the upper bound 10 posts 602;
    // l_check_le(3, 2) posts 601.
    l_check_range(0, "n_random", 1, 0, &counter);
    EXPECT_EQ(603, l_error_code_at(0));
    stats_e1mes(0, 0, nullptr);
    l_check_range(11, "n", 1, 10, &counter);
    EXPECT_EQ(602, l_error_code_at(0));
    stats_e1mes(0, 0, nullptr);
    l_check_le(3, "a", 2, "b", &counter);
    EXPECT_EQ(601, l_error_code_at(0));
    stats_e1mes(0, 0, nullptr);
    EXPECT_EQ(1, l_check_error_type(7, 1));
    EXPECT_EQ(0, l_check_error_type(0, 1));
    EXPECT_EQ(132, l_error_code_at(0));
    stats_e1mes(0, 0, nullptr);
    l_error_pop("checks");
    // The counter ends at 4, the number of range and order checks handed it, the passing one
    // included.
    EXPECT_EQ(4, counter);
}

// Unit 3 gives the current error stream, the same one the options routine reports; unit 2 gives
// stdout.
TEST(ErrorStack, ErrorStreamUnits) {
    std::FILE* unit = nullptr;
    l_error_stream(3, &unit);
    std::FILE* options = nullptr;
    stats_error_options(STATS_OPT_GET_ERROR_STREAM, &options, 0);
    EXPECT_EQ(unit, options);
    l_error_stream(2, &unit);
    EXPECT_EQ(stdout, unit);
}

namespace {

struct Entry {
    std::uint16_t key;
    std::string text;
    std::string name;
};

// Writes a message file in the documented layout: header, keys, offsets,
// then the entries, each "template\0name\0", aligned to 2^shift bytes.
void writeMessageFile(const std::string& path, const std::vector<Entry>& entries, bool bigEndian, unsigned shift,
                      bool offsetsPastTheEnd = false, std::uint16_t magic = 29432) {
    // The header is seven 16-bit words: magic, 0, entry count, 0, longest template, longest name,
    // shift. The n keys follow at byte 14, then n + 1 offsets in units of 2^shift bytes.
    const std::size_t n = entries.size();
    std::vector<unsigned char> bytes;
    // Writes one word in the chosen byte order, growing the buffer with zeros when the position
    // lies past its end.
    auto putWord = [&](std::size_t at, std::uint16_t w) {
        if (bytes.size() < at + 2) bytes.resize(at + 2, 0);
        bytes[at] = static_cast<unsigned char>(bigEndian ? w >> 8 : w & 0xFF);
        bytes[at + 1] = static_cast<unsigned char>(bigEndian ? w & 0xFF : w >> 8);
    };
    std::size_t a = 0, b = 0;
    for (const Entry& e : entries) {
        a = std::max(a, e.text.size());
        b = std::max(b, e.name.size());
    }
    const std::uint16_t header[7] = {magic, 0, static_cast<std::uint16_t>(n), 0, static_cast<std::uint16_t>(a),
                                     static_cast<std::uint16_t>(b), static_cast<std::uint16_t>(shift)};
    for (int i = 0; i < 7; ++i) putWord(2 * i, header[i]);
    for (std::size_t i = 0; i < n; ++i) putWord(14 + 2 * i, entries[i].key);
    // The offsets end at byte 4n + 16. That is odd-free: 4n + 15 is odd, so with any shift above 0
    // rounding up to the unit lands at or beyond 4n + 16. For n = 3, shift 2 gives base 28 and
    // shift 3 gives base 32.
    std::size_t base = 4 * n + 15;
    const std::size_t unit = std::size_t(1) << shift;
    if (shift > 0) base = (base + unit - 1) / unit * unit;
    std::size_t offset = shift == 0 ? 1 : 0;  // with no shift the base overlaps the last offset
    std::vector<std::size_t> offsets;
    for (const Entry& e : entries) {
        offsets.push_back(offset);
        const std::string record = e.text + '\0' + e.name + '\0';
        const std::size_t start = base + offset * unit;
        if (bytes.size() < start + record.size()) bytes.resize(start + record.size(), 0);
        std::copy(record.begin(), record.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
        // Records are padded to whole units. With shift 2, "Seven %(r1%.1f)" plus "E_SEVEN" and
        // two terminators is 24 bytes, 6 units, so the next offset is 6. The next record is 25
        // bytes, 7 units, so the one after starts at 13.
        offset += (record.size() + unit - 1) / unit;
    }
    // The extra final offset marks the end of the last record.
    offsets.push_back(offset);
    // Moves the last entry's start far beyond the file, to make a damaged file.
    if (offsetsPastTheEnd) offsets[n - 1] = 60000;
    for (std::size_t i = 0; i <= n; ++i) putWord(14 + 2 * n + 2 * i, static_cast<std::uint16_t>(offsets[i]));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Gives each test a fresh directory under the build tree, removing what an earlier run left there.
std::string testDirectory(const char* name) {
    const std::string dir = std::string(QD_BINARY_DIR) + "/stats-test-" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Releasing the loaded files makes the next lookup search the new path. A null path removes the
// user's search path.
void useSearchPath(const char* path) {
    stats_error_options(STATS_OPT_MESSAGE_PATH, path, 0);
    l_message_files_release();
}

void setEnvironment(const char* name, const char* value) {
#ifdef _WIN32
    SetEnvironmentVariableA(name, value);
#else
    setenv(name, value, 1);
#endif
}

const std::vector<Entry> kEntries = {
    {7, "Seven %(r1%.1f)", "E_SEVEN"}, {12, "Value %(i1) is bad", "E_BAD"}, {400, "Last one", "E_LAST"}};

}  // namespace

// Four layouts cover both byte orders, no padding, and 4- and 8-byte alignment. A key absent from
// the file (13) gives the fallback text and its bare number as the name.
TEST(MessageFiles, ReadInEveryLayout) {
    const std::string dir = testDirectory("layouts");
    struct Layout {
        bool bigEndian;
        unsigned shift;
    };
    for (Layout layout : {Layout{false, 0}, Layout{true, 0}, Layout{false, 2}, Layout{true, 3}}) {
        writeMessageFile(dir + "/egerr.bin", kEntries, layout.bigEndian, layout.shift);
        useSearchPath(dir.c_str());
        const std::string where = std::string(layout.bigEndian ? "big" : "little") + " shift " +
                                  std::to_string(layout.shift);
        EXPECT_EQ("Value %(i1) is bad", l_message_text(100012)) << where;
        EXPECT_EQ("E_BAD", l_message_code_name(100012)) << where;
        EXPECT_EQ("Seven %(r1%.1f)", l_message_text(100007)) << where;
        EXPECT_EQ("Last one", l_message_text(100400)) << where;
        EXPECT_EQ("E_LAST", l_message_code_name(100400)) << where;
        EXPECT_EQ("Error code 100013.", l_message_text(100013)) << where;
        EXPECT_EQ("100013", l_message_code_name(100013)) << where;

        CapturedErrorStream stream;
        l_error_push("lookup");
        l_set_int_arg(1, 42);
        // A posted code that the file knows prints under its code name, with the template's %(i1)
        // filled in from the integer argument.
        l_error_post(STATS_WARNING, 100012);
        l_error_pop("lookup");
        EXPECT_EQ("\n*** WARNING  Error E_BAD from lookup.  Value 42 is bad\n\n", stream.text()) << where;
    }
    // Codes of 300000 and above have no file.
    EXPECT_EQ("Error code 300000.", l_message_text(300000));
    // The path may name environment variables; unset ones drop out.
    setEnvironment("QD_STATS_MESSAGE_DIR", dir.c_str());
    // Entries are separated by semicolons, and $NAME is replaced by the variable's value. The
    // unset variable drops out, so the second entry finds the file.
    useSearchPath("$QD_STATS_UNSET_VARIABLE;$QD_STATS_MESSAGE_DIR");
    EXPECT_EQ("Last one", l_message_text(100400));
    useSearchPath(nullptr);
}

TEST(MessageFiles, MissingFileIsReportedOnce) {
    const std::string dir = testDirectory("empty");
    useSearchPath(dir.c_str());
    CapturedErrorStream stream;  // the report goes to the error stream its user set
    // Codes below 100000 are looked up in stats_e.bin. The missing file is reported once, at the
    // first lookup; later lookups fall back silently.
    EXPECT_EQ("Error code 5.", l_message_text(5));
    EXPECT_EQ("Error code 7.", l_message_text(7));
    EXPECT_EQ("9", l_message_code_name(9));
    EXPECT_EQ("Error in reading stats_e.bin\nFile not found.\n", stream.text());
    useSearchPath(nullptr);
}

TEST(MessageFiles, DamagedFilesCountAsAbsent) {
    const std::string dir = testDirectory("damaged");
    struct Damage {
        const char* label;
        bool offsetsPastTheEnd;
        std::uint16_t magic;
    };
    // Both damages make the file count as absent: one lookup reports the bad format once, and
    // every code gets the fallback text.
    for (Damage d : {Damage{"offsets past the end", true, 29432}, Damage{"wrong magic", false, 0x1234}}) {
        writeMessageFile(dir + "/egerr.bin", kEntries, false, 1, d.offsetsPastTheEnd, d.magic);
        useSearchPath(dir.c_str());
        CapturedErrorStream stream;
        EXPECT_EQ("Error code 100012.", l_message_text(100012)) << d.label;
        EXPECT_EQ("Error code 100007.", l_message_text(100007)) << d.label;
        EXPECT_EQ("Error in reading egerr.bin\nFile is not in statserr.bin format.\n", stream.text()) << d.label;
    }
    // A truncated file: the header is all there is.
    {
        std::FILE* f = std::fopen((dir + "/egerr.bin").c_str(), "wb");
        // Starts with the same magic word and claims 200 entries, but the file ends after the
        // header.
        const unsigned char header[14] = {0xF8, 0x72, 0, 0, 200, 0, 0, 0, 10, 0, 10, 0, 0, 0};
        std::fwrite(header, 1, sizeof header, f);
        std::fclose(f);
        useSearchPath(dir.c_str());
        CapturedErrorStream stream;
        EXPECT_EQ("Error code 100012.", l_message_text(100012));
        EXPECT_EQ("Error in reading egerr.bin\nFile is not in statserr.bin format.\n", stream.text());
    }
    useSearchPath(nullptr);
}

namespace {

void unsetEnvironment(const char* name) {
#ifdef _WIN32
    SetEnvironmentVariableA(name, nullptr);
#else
    unsetenv(name);
#endif
}

std::vector<std::string> g_refusalMessages;
// Keeps only reports with a type and a non-empty message. Clean returns, which come with type 0,
// add nothing.
void refusalHook(int type, std::int32_t code, const char* message) {
    if (type != 0 && message != nullptr && message[0] != '\0') g_refusalMessages.push_back(std::to_string(code) + ": " + message);
}

}  // namespace

// A library inside another program's process (the automation server) writes
// nothing to that program's standard output or error and reads no message
// file from its search path: without an error stream or a search path given
// by the library's user, every refused call is silent, with its type and
// code (and the fallback text) left for the caller to read. A message file
// that the old default search would have found (through STATSERRPATH) lies
// ready, so a lookup would show in the text.
TEST(ErrorStack, RefusedCallsWriteNothingToTheProcessStreams) {
    const std::string dir = testDirectory("silent");
    // This file holds texts for 603 and 20664. If any refusal below read it, the hook would see
    // "from the file" instead of the fallback text.
    writeMessageFile(dir + "/stats_e.bin", {{603, "603 from the file", "E_603"}, {20664, "20664 from the file", "E_20664"}},
                     false, 0);
    setEnvironment("STATSERRPATH", dir.c_str());
    // No user search path and no CapturedErrorStream: the state under which nothing may be written
    // or read.
    useSearchPath(nullptr);
    struct Refusal {
        const char* label;
        void (*call)();
        int type;
        std::int32_t code;
        const char* message;  // as the hook sees it
    };
    const Refusal refusals[] = {
        {"lognormal draws beyond the doubles (TERMINAL, stops)",
         [] { stats_free(stats_d_random_lognormal(1000, 709.0, 1.0, 0)); }, STATS_TERMINAL, 20664,
         "Error code 20664."},
        {"a lognormal spread below zero", [] { stats_free(stats_d_random_lognormal(5, 0.0, -1.0, 0)); },
         STATS_TERMINAL, 20664, "Error code 20664."},
        {"a count of none (TERMINAL from the argument check)",
         [] { stats_free(stats_d_random_lognormal(0, 0.0, 1.0, 0)); }, STATS_TERMINAL, 603, "Error code 603."},
        {"a warning printed at the return", [] {
             l_error_push("warns");
             l_error_post(STATS_WARNING, 7);
             l_error_pop("warns");
         }, STATS_WARNING, 7, "Error code 7."},
        {"a fatal error, printed and stopping", [] {
             l_error_push("fails");
             stats_e1mes(STATS_FATAL, 8, "fatal text");
             l_error_pop("fails");
         }, STATS_FATAL, 8, "fatal text"},
        {"an internal error with its traceback", [] { stats_e1mes(9, 5, "x"); }, STATS_INTERNAL, 160, nullptr},
    };
    g_refusalMessages.clear();
    l_error_set_hook(&refusalHook);
    // The whole process's stdout and stderr are captured, so any write by the library would show
    // in out or err.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::vector<std::pair<int, std::int32_t>> posted;
    for (const Refusal& r : refusals) {
        try {
            r.call();
        } catch (const StatsError&) {
        }
        // The type and code are read at level 1 after each call, then cleared, so the next refusal
        // starts clean.
        posted.emplace_back(l_error_type_at(1), l_error_code_at(1));
        stats_e1mes(0, 0, nullptr);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // Restores the hook and the environment and drops any file that was loaded, so later tests
    // search afresh.
    l_error_set_hook(nullptr);
    unsetEnvironment("STATSERRPATH");
    l_message_files_release();
    EXPECT_EQ("", out);
    EXPECT_EQ("", err);
    for (std::size_t k = 0; k < posted.size(); ++k) {
        EXPECT_EQ(refusals[k].type, posted[k].first) << refusals[k].label;
        EXPECT_EQ(refusals[k].code, posted[k].second) << refusals[k].label;
    }
    std::vector<std::string> expected;
    for (const Refusal& r : refusals)
        if (r.message != nullptr) expected.push_back(std::to_string(r.code) + ": " + r.message);
    EXPECT_EQ(expected, g_refusalMessages);
}

namespace {

std::vector<std::string> g_hookCalls;
void recordingHook(int type, std::int32_t code, const char* message) {
    g_hookCalls.push_back(std::to_string(type) + "/" + std::to_string(code) + "/" + message);
}

}  // namespace

TEST(ErrorStack, UserHookSeesErrorsBeforeOutput) {
    CapturedErrorStream stream;
    auto keepGoing = stopFlag(STATS_TERMINAL, 0);
    g_hookCalls.clear();
    // The hook is called once per reported error with the numeric type. TERMINAL appears as 5 and
    // WARNING as 3 in the strings below.
    l_error_set_hook(&recordingHook);
    l_error_push("hooked");
    // Printed at once, so the hook fires at this post. The warning below is held until the frame
    // returns.
    stats_e1mes(STATS_TERMINAL, 8, "at once");  // output at once: hook at the post
    stats_e1mes(STATS_WARNING, 9, "later");     // hook when returning to the caller
    l_error_pop("hooked");
    // Every return to the caller reaches the hook, a clean one as type 0.
    l_error_push("quiet");
    l_error_pop("quiet");
    l_error_set_hook(nullptr);
    ASSERT_EQ(3u, g_hookCalls.size());
    EXPECT_EQ("5/8/at once", g_hookCalls[0]);
    EXPECT_EQ("3/9/later", g_hookCalls[1]);
    EXPECT_EQ("0/0/", g_hookCalls[2]);
    // Both messages still reach the error stream, in the order the hook saw them.
    EXPECT_EQ("\n*** TERMINAL Error from hooked.  at once\n\n\n*** WARNING  Error 9 from hooked.  later\n\n",
              stream.text());
    stats_e1mes(0, 0, nullptr);
}

TEST(ErrorStack, StopCarriesTypeCodeAndRoutine) {
    const StatsError e(STATS_TERMINAL, 9042, "stats_d_t_cdf");
    // what() reads "<TYPE> error <code> in <routine>", built from the three constructor arguments.
    EXPECT_STREQ("TERMINAL error 9042 in stats_d_t_cdf", e.what());
    const StatsError f(STATS_FATAL, 9009, "stats_d_gamma");
    EXPECT_STREQ("FATAL error 9009 in stats_d_gamma", f.what());
}
