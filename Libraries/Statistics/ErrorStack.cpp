// Routine-name stack, error posting and the error settings of the numerical
// library.
#include "Statistics/ErrorStack.h"

#include <cstdarg>
#include <cstring>
#include <new>

#include "Statistics/ErrorState.h"
#include "Statistics/RoutineScope.h"
#include "Statistics/StatsError.h"

namespace stats_internal {

namespace {

// Types whose errors are written when they are posted.
const std::uint8_t kOutputAtOnce[9] = {0, 0, 0, 0, 0, 1, 1, 1, 1};

// Indexed by error type 0..8, so typeName(4) gives "FATAL   ". The short names are padded to eight
// characters so the traceback columns line up, and StatsError trims that padding again.
const char* const kTypeNames[9] = {"INTERNAL", "NOTE    ", "ALERT   ", "WARNING ", "FATAL   ",
                                   "TERMINAL", "WARNING_IMMEDIATE", "FATAL_IMMEDIATE", "INTERNAL"};

}  // namespace

// By default print is on for types 3..8, stop is on for types 4, 5 and 8, and traceback is on only
// for type 8. The trapped count starts at 0, so l_error_pop does not unwind until something sets
// it.
ErrorState::ErrorState()
    : top(0),
      levelType{0, 0},
      levelCode{0, 0},
      intArgs{},
      realArgs{},
      initialised(false),
      printFlag{0, 0, 0, 1, 1, 1, 1, 1, 1},
      stopFlag{0, 0, 0, 0, 1, 1, 0, 0, 1},
      tracebackFlag{0, 0, 0, 0, 0, 0, 0, 0, 1},
      printer(stats_stderr_printer),
      printerCode(STATS_PRINTER_STDERR),
      units{nullptr, nullptr, nullptr, nullptr},
      unitsFilled(false),
      fullTraceback(0),
      signalTrapping(1),
      searchPathSet(false),
      hook(nullptr),
      trapped(0) {
    // Every frame starts with no error and no user-level mark. Frame 0 is then marked as the user
    // level, and that mark is what ends the walk in outerRoutineName and makes l_error_pop report
    // when a routine returns to the caller.
    for (Frame& f : stack) f = Frame{0, 0, 0, ""};
    stack[0] = Frame{0, 1, 0, "USER"};
}

// A function-local static, so the state is built on first use. Its fields are then read and
// written only under stats_library_mutex().
ErrorState& state() {
    static ErrorState s;
    return s;
}

std::FILE* errorStream() {
    ErrorState& s = state();
    if (!s.unitsFilled) {
        // The library lives inside its host's process: it writes to no
        // stream of the host's unless the host hands it one (option 14490
        // or l_error_stream with unit -3). Until then the error stream is
        // none and messages stay on the error state for the caller to read.
        s.units[1] = stdin;
        // Units 1 and 2 are only handed back through l_error_stream. Unit 3 stays null until a
        // caller stores a stream there.
        s.units[2] = stdout;
        s.units[3] = nullptr;
        s.unitsFilled = true;
    }
    return s.units[3];
}

// Walks down from the top to the nearest user-level frame and names the frame just above it. For
// example, with frames USER(user), A, B and top 2, the walk goes 2, 1, 0 and stops at USER, so it
// returns "A". With top 0 it returns "USER".
const char* outerRoutineName() {
    ErrorState& s = state();
    int user = s.top;
    while (user > 0 && !s.stack[user].userLevel) --user;
    if (user + 1 <= s.top) return s.stack[user + 1].name;
    return s.stack[s.top].name;
}

const char* typeName(int type) {
    if (type < 0 || type > 8) return "UNKNOWN";
    return kTypeNames[type];
}

// The name is copied into a std::string before the stack is reset, so the exception still carries
// it after the frames are dropped. Both levels keep the type and code so the caller can read them
// after catching. The top, frame 0's error, the trap count and the message are all cleared, so the
// next push starts fresh.
[[noreturn]] void stopLibrary(int type, std::int32_t code, const char* routine) {
    ErrorState& s = state();
    std::string name = routine != nullptr ? routine : "";
    for (int level = 0; level < 2; ++level) {
        s.levelType[level] = static_cast<std::uint8_t>(type);
        s.levelCode[level] = code;
    }
    s.top = 0;
    s.stack[0].type = 0;
    s.stack[0].code = 0;
    s.trapped = 0;
    s.message.clear();
    throw StatsError(type, code, name);
}

}  // namespace stats_internal

using namespace stats_internal;

// The mutex is recursive because public entries call each other while holding it, for example
// l_error_post calls stats_e1mes, which calls l_error_push.
std::recursive_mutex& stats_library_mutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

namespace {

// Runs on the first push, pop or post. It leaves the search path unset, so no message file is
// looked for until the caller sets a path.
void ensureInitialised() {
    ErrorState& s = state();
    if (!s.initialised) {
        s.message.reserve(2048);
        s.searchPathSet = false;
        s.searchPath.clear();
        s.fileName.clear();
        s.initialised = true;
    }
}

// The type indexes the 9-entry flag tables, so it must be 0..8. The printer gets the pending
// message first, and the traceback follows only when the flag for that type is set.
void printAndTrace(int type, std::int32_t code, const char* name) {
    ErrorState& s = state();
    if (s.printer != nullptr) s.printer(type, code, name, s.message.c_str());
    if (s.tracebackFlag[type]) l_error_traceback();
}

// The message buffer could not grow: report that instead and stop.
[[noreturn]] void outOfMemoryInHandler() {
    // Marks the current frame as INTERNAL error 200 so that a traceback shows where the failure
    // happened.
    ErrorState& s = state();
    Frame& f = s.stack[s.top];
    f.type = STATS_INTERNAL;
    f.code = 200;
    // Even the short fixed message may fail to allocate. In that case nothing is printed, and the
    // library still stops.
    try {
        s.message.assign("Out of memory in error handler.");
        printAndTrace(STATS_INTERNAL, 200, f.name);
    } catch (const std::bad_alloc&) {
        s.message.clear();
    }
    stopLibrary(STATS_INTERNAL, 200, outerRoutineName());
}

}  // namespace

void l_error_push(const char* name) {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    ensureInitialised();
    ErrorState& s = state();
    // Depth 0 means a new outermost call is starting, so a message left over from an earlier call
    // is dropped.
    if (s.top == 0) s.message.clear();
    // The new frame goes at index top+1, which must stay below kFrameCount (200). This allows at
    // most 199 routine frames above USER.
    if (s.top + 1 >= kFrameCount) {
        l_error_post(STATS_INTERNAL, 60000);
        // An INTERNAL error always stops; keep the frame count bounded anyway.
        stopLibrary(STATS_INTERNAL, 60000, outerRoutineName());
    }
    ++s.top;
    // Only the pointer is stored, so the caller's name must outlive the frame. l_error_pop later
    // matches frames by comparing the text with strcmp.
    s.stack[s.top] = Frame{0, 0, 0, name != nullptr ? name : ""};
    // A routine that has just been entered has no error readable at either level.
    s.levelType[0] = s.levelType[1] = 0;
    s.levelCode[0] = s.levelCode[1] = 0;
}

std::int32_t l_error_pop(const char* name) {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    ensureInitialised();
    ErrorState& s = state();
    if (name == nullptr) name = "";
    // After a trap, frames above the nearest frame with this name are discarded first, so the pop
    // below matches that frame.
    if (s.trapped) {
        s.trapped = 0;
        while (s.top > 0 && std::strcmp(s.stack[s.top].name, name) != 0) --s.top;
    }
    // An empty stack or a name mismatch posts INTERNAL 60001, with the expected name in string
    // argument 1 and the actual top name in string argument 2.
    if (s.top == 0 || std::strcmp(s.stack[s.top].name, name) != 0) {
        l_set_string_arg(1, name);
        l_set_string_arg(2, s.stack[s.top].name);
        l_error_post(STATS_INTERNAL, 60001);
        stopLibrary(STATS_INTERNAL, 60001, outerRoutineName());
    }
    Frame& f = s.stack[s.top];
    Frame& below = s.stack[s.top - 1];
    bool stopNow = false;
    const int type = f.type;
    const std::int32_t code = f.code;
    const char* routine = f.name;
    // Reporting happens only when the frame below is the user level, that is, when control is
    // going back to the caller outside the library. Inner routines hand their error upward
    // silently. The hook is called even when there is no message, but the printer is called only
    // when there is one.
    if (below.userLevel) {
        if (s.hook != nullptr) s.hook(type, code, s.message.c_str());
        if (!s.message.empty() && s.printFlag[type]) printAndTrace(type, code, f.name);
        if (s.stopFlag[type]) stopNow = true;
    }
    // The more severe type wins. If the frame below holds WARNING (3) and this frame holds NOTE
    // (1), the frame below keeps WARNING and only level 1 records the NOTE. If this frame holds
    // FATAL (4), the frame below takes FATAL and its code, and both levels show it. On equal types
    // the frame below takes this frame's code.
    if (below.type > f.type) {
        s.levelType[1] = f.type;
        s.levelCode[1] = f.code;
    } else {
        below.type = f.type;
        below.code = f.code;
        s.levelType[0] = s.levelType[1] = f.type;
        s.levelCode[0] = s.levelCode[1] = f.code;
    }
    --s.top;
    // The stop waits until the frame is gone and the levels are updated, so the caller sees the
    // state after the pop. The name pointer was saved before the decrement.
    if (stopNow) stopLibrary(type, code, routine);
    return code;
}

// Records an error in the top frame and turns the template into the pending message. Immediate
// types are reported here, and other types are reported when their routine returns to the caller.
void stats_e1mes(int type, std::int32_t code, const char* messageTemplate) {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    ensureInitialised();
    ErrorState& s = state();
    // A type outside -1..8 is reported against a frame of stats_e1mes itself. The report is
    // printed whatever the print flags say, and the library stops with INTERNAL 160.
    if (type < -1 || type > 8) {
        l_error_push("stats_e1mes");
        try {
            s.message = "Error type must be -1,...,8, but type = " + std::to_string(type) +
                        ".  Message = \"" + (messageTemplate != nullptr ? messageTemplate : "") + "\"";
        } catch (const std::bad_alloc&) {
            outOfMemoryInHandler();
        }
        Frame& f = s.stack[s.top];
        f.type = STATS_INTERNAL;
        f.code = 160;
        printAndTrace(STATS_INTERNAL, 160, f.name);
        stopLibrary(STATS_INTERNAL, 160, outerRoutineName());
    }
    Frame& f = s.stack[s.top];
    // When both type and code are -1, the frame keeps its type and code and only the message is
    // replaced. If the frame has no error yet (0, 0), this falls into the clearing branch below.
    if (type == -1 && code == -1) {
        type = f.type;
        code = f.code;
    } else if (type == -1) {
        if (code > 0) f.code = code;
        s.levelType[0] = f.type;
        s.levelCode[0] = f.code;
        return;
    }
    // Type 0 with code 0 clears the frame's error and the pending message.
    if (type == 0 && code == 0) {
        s.message.clear();
        f.type = 0;
        f.code = 0;
        s.levelType[0] = 0;
        s.levelCode[0] = 0;
        return;
    }
    f.type = static_cast<std::uint8_t>(type);
    f.code = code;
    // A null template or a single space records the error without text. l_error_pop then skips the
    // printer, because the message is empty, but still calls the hook.
    if (messageTemplate == nullptr || std::strcmp(messageTemplate, " ") == 0) {
        s.message.clear();
    } else {
        try {
            s.message = substituteTemplate(messageTemplate);
        } catch (const std::bad_alloc&) {
            outOfMemoryInHandler();
        }
    }
    // Types 5..8 are reported at once. The message is cleared afterwards so the check in
    // l_error_pop finds it empty and does not print it a second time.
    if (kOutputAtOnce[type]) {
        if (s.hook != nullptr) s.hook(type, code, s.message.c_str());
        if (s.printFlag[type]) printAndTrace(type, code, f.name);
        s.message.clear();
    }
    if (type == STATS_INTERNAL) stopLibrary(type, code, outerRoutineName());
    s.levelType[0] = f.type;
    s.levelCode[0] = f.code;
}

void l_error_post(int type, std::int32_t code) {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    std::string text;
    try {
        // A lookup that cannot allocate falls back to the same "Error code N." text that
        // l_message_text returns for a code that is not found.
        text = l_message_text(code);
    } catch (const std::bad_alloc&) {
        text = "Error code " + std::to_string(code) + ".";
    }
    stats_e1mes(type, code, text.c_str());
}

void l_set_int_arg(int i, std::int32_t value) {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    // Slot 0 is never written, and an index outside 1..9 is dropped silently.
    if (i >= 1 && i <= 9) state().intArgs[i] = value;
}

void l_set_real_arg(int i, double value) {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    if (i >= 1 && i <= 9) state().realArgs[i] = value;
}

void l_set_string_arg(int i, const char* text) {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    // A negative index is taken as its absolute value, so -2 writes slot 2.
    if (i < 0) i = -i;
    if (i >= 1 && i <= 9) state().textArgs[i] = text != nullptr ? text : "";
}

namespace {

// Only level 0 (the current routine) and level 1 (its caller) are kept;
// another level posts internal error 122.
bool knownLevel(int level) {
    // The argument slots carry the allowed range 0..1 and the level asked for, and string argument
    // 1 names the argument as "level". Error 122 is INTERNAL, and stats_e1mes stops on that type.
    if (level == 0 || level == 1) return true;
    l_set_int_arg(1, 0);
    l_set_int_arg(2, 1);
    l_set_int_arg(3, level);
    l_set_string_arg(1, "level");
    l_error_post(STATS_INTERNAL, 122);
    return false;
}

}  // namespace

int l_error_type_at(int level) {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    if (!knownLevel(level)) return 0;
    return state().levelType[level];
}

std::int32_t l_error_code_at(int level) {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    if (!knownLevel(level)) return 0;
    return state().levelCode[level];
}

int l_error_top_type() {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    ErrorState& s = state();
    // This reads the top frame itself. Level 0, by contrast, is refreshed only by pushes, pops and
    // posts.
    return s.stack[s.top].type;
}

std::int32_t l_error_level1_code() {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    return state().levelCode[1];
}

void l_error_set_hook(stats_error_hook_fn hook) {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    state().hook = hook;
}

void l_error_set_user_level(const char* text) {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    ErrorState& s = state();
    // The flag is set only when the text has a second character that is 'N' or 'n'. A null or
    // empty text clears it.
    const bool set = text != nullptr && text[0] != '\0' && (text[1] == 'N' || text[1] == 'n');
    s.stack[s.top].userLevel = set ? 1 : 0;
    // Frame 0 is forced back to the user level so outerRoutineName and l_error_pop always find a
    // user-level frame.
    if (s.top == 0) s.stack[0].userLevel = 1;  // the caller's frame always stays the user level
}

int l_error_depth() {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    return state().top;
}

[[noreturn]] void l_error_stop() {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    ErrorState& s = state();
    const Frame& f = s.stack[s.top];
    // Stops with whatever the top frame holds, including type 0 when no error was posted.
    stopLibrary(f.type, f.code, outerRoutineName());
}

void l_error_traceback() {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    ErrorState& s = state();
    // Nothing is written while no error stream is set.
    std::FILE* out = errorStream();
    if (out == nullptr) return;
    std::fputs("Here is a traceback of the calls in reverse order.\n"
               "  Error Type        Error Code              Routine\n"
               "  ----------        ----------              -------\n",
               out);
    const Frame* errorFrame = nullptr;
    // Walks from the top down. errorFrame keeps the latest frame with an error since the last row
    // printed. A frame gets a row when it is frame 0, when the frame below is the user level, or
    // when full traceback is on. For example, with USER, A and B (FATAL) and no full traceback, B
    // is skipped. A then prints STATS_FATAL, B's code name and "A", and USER prints with blank
    // columns.
    for (int i = s.top; i >= 0; --i) {
        const Frame& f = s.stack[i];
        if (f.type != 0) errorFrame = &f;
        const bool listed = i == 0 || s.stack[i - 1].userLevel || s.fullTraceback;
        if (!listed) continue;
        if (errorFrame != nullptr && !f.userLevel) {
            std::string codeName = l_message_code_name(errorFrame->code);
            std::fprintf(out, " %5s%-9s   %-25s %s\n", "STATS_", typeName(errorFrame->type), codeName.c_str(),
                         f.name);
        } else {
            std::fprintf(out, " %5s%-9s   %-25s %s\n", "", "", "", f.name);
        }
        errorFrame = nullptr;
    }
    std::fflush(out);
}

void l_error_stream(int unit, std::FILE** stream) {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    ErrorState& s = state();
    // The lazy fill runs first because it would otherwise overwrite a unit stored here later.
    errorStream();  // fills the unit table
    // Units 1..3 read a stream out, units -1..-3 store *stream into that unit, and any other unit
    // posts TERMINAL 12010 with the unit in integer argument 1.
    if (unit >= 1 && unit <= 3) {
        if (stream != nullptr) *stream = s.units[unit];
    } else if (unit <= -1 && unit >= -3) {
        if (stream != nullptr) s.units[-unit] = *stream;
    } else {
        l_set_int_arg(1, unit);
        l_error_post(STATS_TERMINAL, 12010);
    }
}

void l_check_range(std::int32_t x, const char* name, std::int32_t low, std::int32_t high, int* counter) {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    // With low <= high the range is closed, and a value outside it posts 602. With low > high only
    // the lower bound is checked, so low 1, high 0 and x 5 passes, while x 0 posts 603. TERMINAL
    // errors do not stop here, so the counter still counts the check.
    if (low <= high) {
        if (x < low || x > high) {
            l_set_int_arg(1, x);
            l_set_int_arg(2, low);
            l_set_int_arg(3, high);
            l_set_string_arg(1, name);
            l_error_post(STATS_TERMINAL, 602);
        }
    } else if (x < low) {
        l_set_int_arg(1, x);
        l_set_int_arg(2, low);
        l_set_string_arg(1, name);
        l_error_post(STATS_TERMINAL, 603);
    }
    if (counter != nullptr) ++*counter;
}

void l_check_le(std::int32_t a, const char* nameA, std::int32_t b, const char* nameB, int* counter) {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    if (a > b) {
        l_set_int_arg(1, a);
        l_set_int_arg(2, b);
        l_set_string_arg(1, nameA);
        l_set_string_arg(2, nameB);
        l_error_post(STATS_TERMINAL, 601);
    }
    if (counter != nullptr) ++*counter;
}

int l_check_error_type(int type, int low) {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    // Passes for low <= type <= 7. With low 1 this rejects both 0 and INTERNAL (8).
    if (type >= low && type <= 7) return 1;
    l_set_int_arg(1, low);
    l_set_int_arg(2, 5);
    l_set_int_arg(3, type);
    l_set_string_arg(1, "type");
    l_error_post(STATS_TERMINAL, 132);
    return 0;
}

namespace {

// Any code other than the message-box or console code falls back to the stderr printer.
void selectPrinter(int code) {
    ErrorState& s = state();
    if (code == STATS_PRINTER_MESSAGE_BOX) {
        s.printer = stats_message_box_printer;
        s.printerCode = STATS_PRINTER_MESSAGE_BOX;
    } else if (code == STATS_PRINTER_CONSOLE) {
        s.printer = stats_console_printer;
        s.printerCode = STATS_PRINTER_CONSOLE;
    } else {
        s.printer = stats_stderr_printer;
        s.printerCode = STATS_PRINTER_STDERR;
    }
}

// Only the get and set options reach here, so the default branch serves the two traceback options.
std::uint8_t* flagTable(int option) {
    ErrorState& s = state();
    switch (option) {
        case STATS_OPT_GET_PRINT:
        case STATS_OPT_SET_PRINT:
            return s.printFlag;
        case STATS_OPT_GET_STOP:
        case STATS_OPT_SET_STOP:
            return s.stopFlag;
        default:
            return s.tracebackFlag;
    }
}

// Position counts argument slots from 1, including values, so a failure message can point at the
// slot. For example, (STATS_OPT_FULL_TRACEBACK, 1, 99999, 0) puts the option at 1 and its value at
// 2. 99999 is unknown at slot 3, so TERMINAL 103 is posted with 99999 and 3, and parsing ends
// because the kinds of the later arguments are unknown.
void parseErrorOptions(int option, va_list ap) {
    ErrorState& s = state();
    int position = 1;
    while (option != 0) {
        switch (option) {
            case STATS_OPT_MESSAGE_FILE: {
                const char* text = va_arg(ap, const char*);
                ++position;
                s.fileName = text != nullptr ? text : "";
                break;
            }
            case STATS_OPT_MESSAGE_PATH: {
                const char* text = va_arg(ap, const char*);
                ++position;
                s.searchPath = text != nullptr ? text : "";
                // An empty, non-null text still counts as set. It yields an empty search list, so
                // no file is ever found.
                s.searchPathSet = text != nullptr;
                break;
            }
            case STATS_OPT_SET_PRINTER: {
                stats_printer_fn printer = va_arg(ap, stats_printer_fn);
                ++position;
                // printerCode is left as it was, so STATS_OPT_GET_PRINTER_CODE keeps reporting the
                // last selected code.
                s.printer = printer != nullptr ? printer : stats_stderr_printer;
                break;
            }
            case STATS_OPT_FULL_TRACEBACK:
                s.fullTraceback = va_arg(ap, int);
                ++position;
                break;
            case STATS_OPT_GET_ERROR_STREAM: {
                std::FILE** out = va_arg(ap, std::FILE**);
                ++position;
                if (out != nullptr) *out = errorStream();
                break;
            }
            case STATS_OPT_GET_PRINT:
            case STATS_OPT_GET_STOP:
            case STATS_OPT_GET_TRACEBACK: {
                int type = va_arg(ap, int);
                int* out = va_arg(ap, int*);
                position += 2;
                if (l_check_error_type(type, 1) && out != nullptr) *out = flagTable(option)[type];
                break;
            }
            case STATS_OPT_SET_ERROR_STREAM: {
                std::FILE* stream = va_arg(ap, std::FILE*);
                ++position;
                // The lazy fill runs first so it cannot later replace the stream stored here with
                // null.
                errorStream();
                s.units[3] = stream;
                break;
            }
            case STATS_OPT_SET_PRINT:
            case STATS_OPT_SET_STOP:
            case STATS_OPT_SET_TRACEBACK: {
                int type = va_arg(ap, int);
                int value = va_arg(ap, int);
                position += 2;
                if (l_check_error_type(type, 1)) flagTable(option)[type] = value != 0 ? 1 : 0;
                break;
            }
            // The trap options take no value, so only the option's own slot is counted.
            case STATS_OPT_SIGNAL_TRAP_ON:
                s.signalTrapping = 1;
                break;
            case STATS_OPT_SIGNAL_TRAP_OFF:
                s.signalTrapping = 0;
                break;
            case STATS_OPT_GET_PRINTER_CODE: {
                int* out = va_arg(ap, int*);
                ++position;
                if (out != nullptr) *out = s.printerCode;
                break;
            }
            case STATS_OPT_SELECT_PRINTER:
                selectPrinter(va_arg(ap, int));
                ++position;
                break;
            default:
                l_set_int_arg(1, option);
                l_set_int_arg(2, position);
                l_error_post(STATS_TERMINAL, 103);
                return;
        }
        // The caller must end the list with 0, and each pass reads the next option code.
        option = va_arg(ap, int);
        ++position;
    }
}

}  // namespace

void stats_error_options(int option, ...) {
    // Errors posted while parsing belong to this frame. The explicit pop reports them and may
    // stop, and if parsing throws, the scope's destructor drops the frame instead.
    RoutineScope scope("stats_error_options");
    va_list ap;
    va_start(ap, option);
    parseErrorOptions(option, ap);
    va_end(ap);
    scope.pop();
}

void stats_e1pos(int type, int* print, int* stop) {
    RoutineScope scope("stats_e1pos");
    ErrorState& s = state();
    if (type < -8 || type > 8) {
        l_set_int_arg(1, -8);
        l_set_int_arg(2, 8);
        l_set_int_arg(3, type);
        l_set_string_arg(1, "type");
        l_error_post(STATS_TERMINAL, 132);
    } else if (type == 0) {
        // Type 0 applies to every type from 1 to 7. A negative *print or *stop leaves that table
        // unchanged, and any other value is taken as on or off.
        for (int t = 1; t <= 7; ++t) {
            if (print != nullptr && *print >= 0) s.printFlag[t] = *print != 0 ? 1 : 0;
            if (stop != nullptr && *stop >= 0) s.stopFlag[t] = *stop != 0 ? 1 : 0;
        }
    } else if (type > 0) {
        if (type <= 7) {
            if (print != nullptr && *print > 0) s.printFlag[type] = 1;
            if (stop != nullptr && *stop > 0) s.stopFlag[type] = 1;
        }
    } else {
        // A negative type reads the flags of -type. For example, type -4 returns FATAL's defaults,
        // print 1 and stop 1.
        if (print != nullptr) *print = s.printFlag[-type];
        if (stop != nullptr) *stop = s.stopFlag[-type];
    }
    scope.pop();
}

int l_signal_trapping_enabled() {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    return state().signalTrapping;
}

void l_signal_trap(int) {
    // The library installs no process-wide signal handlers: a fault inside
    // a routine is the host's to handle. The setting is kept for callers
    // that query it.
}

RoutineScope::RoutineScope(const char* name)
    : lock_(stats_library_mutex()), name_(name), depth_(0), popped_(false) {
    // The depth is taken before the push, so the destructor can return the stack to exactly where
    // this routine found it.
    depth_ = state().top;
    l_error_push(name);
}

// When pop was never called, as on an exception, the frame is dropped without reporting. If
// stopLibrary already reset top to 0, top is not above depth_ and nothing changes.
RoutineScope::~RoutineScope() {
    if (!popped_) {
        ErrorState& s = state();
        if (s.top > depth_) s.top = depth_;
    }
}

std::int32_t RoutineScope::pop() {
    // The flag is set before popping, so if l_error_pop stops the library by throwing, the
    // destructor leaves the already-reset stack alone.
    popped_ = true;
    return l_error_pop(name_);
}

StatsError::StatsError(int type, std::int32_t code, const std::string& routine)
    : type_(type), code_(code), routine_(routine) {
    // Gives for example "FATAL    error 7 in R" before trimming. The loop removes one space of
    // each double space until none are left, giving "FATAL error 7 in R". Double spaces inside the
    // routine name are collapsed too.
    text_ = std::string(typeName(type)) + " error " + std::to_string(code) + " in " + routine;
    // Trim the padding of the short type names.
    std::string::size_type pad = text_.find("  ");
    while (pad != std::string::npos) {
        text_.erase(pad, 1);
        pad = text_.find("  ");
    }
}
