// Printers of the error stack: the error stream (the default; it writes
// nothing until the library's user sets a stream), a message box and a
// console window (each only when the user selects it).
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "Statistics/ErrorState.h"

namespace stats_internal {

namespace {

// Twelve characters long, which is why each continuation line resumes at column 12.
const char kContinuation[] = "***         ";  // three asterisks and nine blanks
constexpr std::size_t kLineWidth = 78;

// Builds newline, "*** <type> Error ", the code name and a blank for types below STATS_TERMINAL,
// then "from <routine>.  ".
std::string headerText(int type, std::int32_t code, const char* routine, const char* newline) {
    std::string header = newline;
    header += "*** ";
    header += typeName(type);
    header += " Error ";
    if (type < STATS_TERMINAL) {
        header += l_message_code_name(code);
        header += " ";
    }
    header += "from ";
    header += routine;
    header += ".  ";
    return header;
}

// Writes the header and the message folded at blanks so that no line runs
// past column 78; continuation lines start with the continuation prefix.
template <class Write>
void writeFolded(int type, std::int32_t code, const char* message, const char* newline, Write write) {
    const char* routine = outerRoutineName();
    const std::string header = headerText(type, code, routine, newline);
    write(header);
    // The 1-based column where the message starts: the printed header length without its leading
    // newline, plus one.
    std::size_t column = header.size() - std::string(newline).size() + 1;
    // If the header fills the line, the message begins on a continuation line instead.
    if (column >= kLineWidth) {
        write(std::string(newline) + kContinuation + " ");
        column = 12;
    }
    std::string text = message;
    std::size_t pos = 0;
    bool continuation = false;
    for (;;) {
        const std::size_t rest = text.size() - pos;
        std::size_t end;  // length of this line
        // When the rest fits, it is printed whole. Otherwise the break is the last blank within
        // room characters. On continuation lines index 0 holds the blank left by the previous
        // break, so it is not a candidate.
        if (rest + column < kLineWidth) {
            end = rest;
        } else {
            const std::size_t room = kLineWidth - column;
            const std::size_t from = continuation ? 1 : 0;
            end = std::string::npos;
            for (std::size_t k = std::min(room, rest); k-- > from;) {
                if (text[pos + k] == ' ') {
                    end = k;
                    break;
                }
            }
            // With no usable blank, the line runs past the width up to the next blank or newline,
            // or to the end of the text.
            if (end == std::string::npos || end == 0) {
                // A word longer than the room: break at the next blank.
                std::size_t next = text.find_first_of(" \n", pos + from + (from == 0 && rest > 0 ? 1 : 0));
                end = next == std::string::npos ? rest : next - pos;
            }
        }
        // An embedded newline inside the chosen line forces an earlier break. The search skips
        // position pos on continuation lines because that character was already replaced with a
        // blank.
        const std::size_t newlineAt = text.find('\n', pos + (continuation ? 1 : 0));
        if (newlineAt != std::string::npos && newlineAt - pos < end) end = newlineAt - pos;
        write(text.substr(pos, end) + newline);
        if (end >= rest) break;
        write(kContinuation);
        pos += end;
        // The break character, blank or newline, becomes a blank that opens the next line after
        // the prefix, and that line is counted from column 12.
        text[pos] = ' ';
        column = 12;
        continuation = true;
    }
    write(newline);
}

}  // namespace

}  // namespace stats_internal

using namespace stats_internal;

// Writes nothing for a null or empty message, or when no stream is set. The flush pushes each
// message out as soon as it is written.
void stats_stderr_printer(int type, std::int32_t code, const char*, const char* message) {
    if (message == nullptr || message[0] == '\0') return;
    std::FILE* out = errorStream();
    if (out == nullptr) return;
    writeFolded(type, code, message, "\n", [out](const std::string& piece) { std::fputs(piece.c_str(), out); });
    std::fflush(out);
}

void stats_message_box_printer(int type, std::int32_t code, const char* name, const char* message) {
#ifdef _WIN32
    (void)name;
    if (message == nullptr || message[0] == '\0') return;
    // Builds one unfolded text using the type name up to its first blank. The title is the
    // executable's file name after its last backslash.
    std::string shortType = typeName(type);
    std::string::size_type blank = shortType.find(' ');
    if (blank != std::string::npos) shortType.resize(blank);
    std::string text = shortType + " Error ";
    if (type < STATS_TERMINAL) text += l_message_code_name(code) + " ";
    text += std::string("from ") + outerRoutineName() + ".  " + message;
    char path[MAX_PATH + 1] = {0};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // Terminates the path at the copied length, capped at MAX_PATH when the name was cut.
    path[length < MAX_PATH ? length : MAX_PATH] = '\0';
    const char* title = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '\\') title = p + 1;
    // The stop icon is shown only for types 0 to 8 whose stop flag is set, and the range test
    // bounds the stopFlag index.
    const bool stops = type >= 0 && type <= 8 && state().stopFlag[type];
    MessageBoxA(nullptr, text.c_str(), title,
                MB_OK | MB_SETFOREGROUND | (stops ? MB_ICONSTOP : MB_ICONINFORMATION));
#else
    stats_stderr_printer(type, code, name, message);
#endif
}

void stats_console_printer(int type, std::int32_t code, const char* name, const char* message) {
#ifdef _WIN32
    (void)name;
    if (message == nullptr || message[0] == '\0') return;
    HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    // A process without a standard output handle gets a new console. If that also fails, nothing
    // is written. Lines end in "\r\n" for the console.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        FreeConsole();
        AllocConsole();
        handle = GetStdHandle(STD_OUTPUT_HANDLE);
    }
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    writeFolded(type, code, message, "\r\n", [handle](const std::string& piece) {
        DWORD written = 0;
        WriteConsoleA(handle, piece.data(), static_cast<DWORD>(piece.size()), &written, nullptr);
    });
#else
    stats_stderr_printer(type, code, name, message);
#endif
}
