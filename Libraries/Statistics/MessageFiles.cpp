// Numbered message files of the error stack. A code selects its file by
// code / 100000 and its entry by code mod 100000. Files are read
// defensively: every size, offset and shift is checked against the file and
// the text buffer, and the texts are always terminated; a file that fails a
// check counts as absent. Files are searched only along a path the
// library's user set (option 11410); without one no file is looked for and
// every message reads "Error code %ld.".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "Statistics/ErrorState.h"

namespace stats_internal {

namespace {

// Indexed by code / 100000, so only codes below 300000 have a file.
const char* const kFileNames[3] = {"stats_e.bin", "egerr.bin", "XXXXXX.bin"};
constexpr std::uint16_t kMagic = 29432;  // 0x72F8

// Entry i spans offsets[i]..offsets[i+1] in units of 2^shift bytes from base, which is why offsets
// holds n+1 words. textValid and lastCode cache the entry read last. Status 1 stays set until the
// files are released, so a failing file is reported once.
struct MessageFile {
    int status = 0;  // 0 not yet opened, 1 failed, 2 ready
    std::FILE* file = nullptr;
    std::uint16_t header[7] = {};
    std::vector<std::uint16_t> keys;
    std::vector<std::uint16_t> offsets;
    long base = 0;
    long size = 0;
    unsigned shift = 0;
    bool swap = false;
    std::vector<char> text;  // A + B + 2 bytes
    bool textValid = false;
    std::int32_t lastCode = 0;
    std::size_t textLength = 0;
};

MessageFile g_files[3];

// Resetting to a default record sets the status back to 0, so the next lookup opens the file
// again.
void closeFile(MessageFile& f) {
    if (f.file != nullptr) std::fclose(f.file);
    f = MessageFile();
}

// A value longer than the limit is returned as empty, the same as an unset one.
std::string environmentValue(const std::string& name, std::size_t limit) {
#ifdef _WIN32
    std::vector<char> buffer(limit + 1, '\0');
    DWORD n = GetEnvironmentVariableA(name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0 || n > limit) return std::string();
    return std::string(buffer.data(), n);
#else
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::string();
    std::string result = value;
    if (result.size() > limit) return std::string();
    return result;
#endif
}

bool environmentIsSet(const std::string& name) {
#ifdef _WIN32
    char probe[1];
    return GetEnvironmentVariableA(name.c_str(), probe, 1) != 0;
#else
    return std::getenv(name.c_str()) != nullptr;
#endif
}

// The folders to search, from the path the library's user set (option
// 11410): elements naming an environment variable ("$STATSERRPATH") are
// replaced by its value, unset ones dropped.
std::string searchList() {
    const std::string& path = state().searchPath;
    std::string joined;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = path.find(';', start);
        std::string element = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        bool keep = true;
        if (!element.empty() && element[0] == '$') {
            const std::string name = element.substr(1);
            keep = environmentIsSet(name);
            if (keep) element = environmentValue(name, 1024);
        }
        if (keep) {
            if (!joined.empty()) joined += ';';
            joined += element;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return joined;
}

// Only regular files qualify, so a folder with the file's name is passed over.
bool isRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == S_IFREG;
}

// On Windows, SearchPathA walks the ';' list, and a result that does not fit the buffer is
// rejected. Elsewhere each non-empty folder is tried in order with a '/' added where needed,
// candidates of 1024 or more characters are skipped, and the first regular file wins.
bool findFile(const std::string& list, const char* name, std::string* found) {
#ifdef _WIN32
    char buffer[1024];
    DWORD n = SearchPathA(list.c_str(), name, nullptr, sizeof buffer, buffer, nullptr);
    if (n == 0 || n >= sizeof buffer) return false;
    *found = std::string(buffer, n);
    return isRegularFile(*found);
#else
    std::size_t start = 0;
    for (;;) {
        std::size_t end = list.find(';', start);
        std::string dir = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty()) {
            std::string candidate = dir;
            if (candidate.back() != '/') candidate += '/';
            candidate += name;
            if (candidate.size() < 1024 && isRegularFile(candidate)) {
                *found = candidate;
                return true;
            }
        }
        if (end == std::string::npos) return false;
        start = end + 1;
    }
#endif
}

std::uint16_t word(const unsigned char* p, bool swap) {
    // Without swap the first byte is the low byte, and with swap it is the high byte.
    return swap ? static_cast<std::uint16_t>((p[0] << 8) | p[1]) : static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

bool readWords(std::FILE* file, std::vector<std::uint16_t>& out, std::size_t count, bool swap) {
    std::vector<unsigned char> raw(count * 2);
    if (count > 0 && std::fread(raw.data(), 1, raw.size(), file) != raw.size()) return false;
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = word(&raw[2 * i], swap);
    return true;
}

// Opens the file and reads its tables; returns the reason on failure.
bool openFile(MessageFile& f, const char* name, std::string* reason) {
    std::string path;
    if (!findFile(searchList(), name, &path)) {
        *reason = "File not found";
        return false;
    }
    f.file = std::fopen(path.c_str(), "rb");
    if (f.file == nullptr) {
        *reason = "File not found";
        return false;
    }
    const char* badFormat = "File is not in statserr.bin format";
    if (std::fseek(f.file, 0, SEEK_END) != 0 || (f.size = std::ftell(f.file)) < 0 ||
        std::fseek(f.file, 0, SEEK_SET) != 0) {
        *reason = "Cannot seek to correct location";
        return false;
    }
    // The header is seven 16-bit words. Word 0 must equal kMagic in one of the two byte orders,
    // and the order that matches decides how every later word is read.
    unsigned char raw[14];
    if (std::fread(raw, 1, sizeof raw, f.file) != sizeof raw) {
        *reason = badFormat;
        return false;
    }
    if (word(raw, false) == kMagic)
        f.swap = false;
    else if (word(raw, true) == kMagic)
        f.swap = true;
    else {
        *reason = badFormat;
        return false;
    }
    for (int i = 0; i < 7; ++i) f.header[i] = word(raw + 2 * i, f.swap);
    // header[2] is the entry count n, and the low byte of header[6] is the shift.
    const std::size_t n = f.header[2];
    f.shift = f.header[6] & 0xFFu;
    if (f.shift > 15) {
        *reason = badFormat;
        return false;
    }
    try {
        if (!readWords(f.file, f.keys, n, f.swap) || !readWords(f.file, f.offsets, n + 1, f.swap)) {
            *reason = badFormat;
            return false;
        }
        f.text.assign(static_cast<std::size_t>(f.header[4]) + f.header[5] + 2, '\0');
    } catch (const std::bad_alloc&) {
        *reason = "Out-of-space";
        return false;
    }
    // For example, n = 10 gives 55. With shift 4 this is rounded up to the next multiple of 16,
    // which is 64.
    long base = static_cast<long>(4 * n + 15);
    if (f.shift > 0) {
        const long unit = 1L << f.shift;
        base = (base + unit - 1) / unit * unit;
    }
    f.base = base;
    // Every entry must start inside the file, in ascending order.
    for (std::size_t i = 0; i < n; ++i) {
        // With base 64, shift 4 and an offset of 3, the entry starts at byte 112, which must lie
        // before the end of the file.
        if (f.offsets[i + 1] < f.offsets[i] ||
            static_cast<std::int64_t>(f.base) + (static_cast<std::int64_t>(f.offsets[i]) << f.shift) >= f.size) {
            *reason = badFormat;
            return false;
        }
    }
    return true;
}

void reportOpenFailure(MessageFile& f, const char* name, const std::string& reason) {
    if (f.file != nullptr) std::fclose(f.file);
    f = MessageFile();
    f.status = 1;
    // Sent through reportFileProblem, which shows it in a message box or writes it to the error
    // stream, or drops it when neither applies.
    reportFileProblem(std::string("Error in reading ") + name + "\n" + reason + ".\n");
}

// Finds the entry of a code; fills the template and the name. False when the
// code has no entry.
bool lookUp(std::int32_t code, std::string* messageTemplate, std::string* codeName) {
    if (code < 0) return false;
    // The file is chosen by code / 100000 and the entry by code % 100000. Negative codes and file
    // indexes above 2 have no entry.
    const std::int32_t which = code / 100000;
    if (which > 2) return false;
    ErrorState& s = state();
    const char* name = kFileNames[which];
    // The file name is recorded even when no search path is set and nothing is read.
    s.fileName = name;
    // Inside a host's process the library looks for no file on the host's
    // folders of its own accord: only along a path its user gave it.
    if (!s.searchPathSet) return false;
    MessageFile& f = g_files[which];
    if (f.status == 0) {
        std::string reason;
        if (openFile(f, name, &reason))
            f.status = 2;
        else
            reportOpenFailure(f, name, reason);
    }
    if (f.status != 2) return false;
    const std::uint16_t key = static_cast<std::uint16_t>(code % 100000);
    std::size_t low = 0, high = f.keys.size();
    bool found = false;
    std::size_t index = 0;
    // Binary search over the keys, which must be in ascending order in the file.
    while (low < high) {
        std::size_t mid = low + (high - low) / 2;
        if (f.keys[mid] == key) {
            found = true;
            index = mid;
            break;
        }
        if (f.keys[mid] < key)
            low = mid + 1;
        else
            high = mid;
    }
    if (!found) return false;
    // Asking for the same code again, such as its text and then its name, reuses the bytes already
    // read.
    if (!f.textValid || f.lastCode != code) {
        f.textValid = false;
        // Checked against the file size when the file was opened.
        const long start =
            static_cast<long>(static_cast<std::int64_t>(f.base) + (static_cast<std::int64_t>(f.offsets[index]) << f.shift));
        // The read covers one unit more than the entry's span. For example, offsets 3 and 5 with
        // shift 4 give (2 + 1) << 4 = 48 bytes. It is clipped to one byte less than the buffer so
        // a terminator always fits.
        std::size_t want = (static_cast<std::size_t>(f.offsets[index + 1] - f.offsets[index]) + 1) << f.shift;
        if (want > f.text.size() - 1) want = f.text.size() - 1;
        if (std::fseek(f.file, start, SEEK_SET) != 0) {
            reportFileProblem(std::string("Error in reading ") + name + " for error message " + std::to_string(code) +
                              ".\nCannot seek to correct location.\n");
            closeFile(f);
            f.status = 1;
            return false;
        }
        std::size_t got = std::fread(f.text.data(), 1, want, f.file);
        // A read that returns nothing closes the file and marks it failed, but a partial read is
        // used as it is.
        if (got == 0) {
            reportFileProblem(std::string("Error in reading ") + name + " for error message " + std::to_string(code) +
                              ".\nShort read.\n");
            closeFile(f);
            f.status = 1;
            return false;
        }
        f.text[got] = '\0';
        f.text[f.text.size() - 1] = '\0';
        f.textLength = got;
        f.textValid = true;
        f.lastCode = code;
    }
    // An entry holds the template, a NUL, then the code name. The name is taken only when the
    // template ends before the bytes read; otherwise it is empty.
    const char* first = f.text.data();
    const std::size_t firstLength = std::strlen(first);
    *messageTemplate = first;
    *codeName = firstLength < f.textLength ? std::string(first + firstLength + 1) : std::string();
    return true;
}

}  // namespace

// On Windows with the message-box printer selected, a box appears titled with the executable's
// file name, the part after the last backslash. Otherwise the text goes to the error stream, or
// nowhere when none is set.
void reportFileProblem(const std::string& text) {
#ifdef _WIN32
    if (state().printerCode == STATS_PRINTER_MESSAGE_BOX) {
        char path[MAX_PATH + 1] = {0};
        DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
        path[length < MAX_PATH ? length : MAX_PATH] = '\0';
        const char* title = path;
        for (const char* p = path; *p != '\0'; ++p)
            if (*p == '\\') title = p + 1;
        MessageBoxA(nullptr, text.c_str(), title, MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
        return;
    }
#endif
    std::FILE* out = errorStream();
    if (out == nullptr) return;
    std::fputs(text.c_str(), out);
    std::fflush(out);
}

}  // namespace stats_internal

using namespace stats_internal;

std::string l_message_text(std::int32_t code) {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    std::string text, name;
    if (lookUp(code, &text, &name)) return text;
    // Used whenever no file is searched, the file failed or the code has no entry.
    return "Error code " + std::to_string(code) + ".";
}

std::string l_message_code_name(std::int32_t code) {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    std::string text, name;
    if (lookUp(code, &text, &name) && !name.empty()) return name;
    // Falls back to the decimal code when the entry has no name.
    return std::to_string(code);
}

void l_message_files_release() {
    std::lock_guard<std::recursive_mutex> lock(stats_library_mutex());
    // All three records go back to status 0, which also clears failures, so the next lookup
    // searches the files again.
    for (MessageFile& f : g_files) closeFile(f);
}
