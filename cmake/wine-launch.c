/*
 * The program through which cmake/wine-run.sh starts every Windows program:
 *
 *   wine-launch.exe PROGRAM [ARGS...]
 *
 * starts PROGRAM with the rest of its own command line, exactly as given,
 * waits for it to end and ends with its exit code.
 *
 * Why: a Windows process that ends normally (ExitProcess) under Wine first
 * tells the Wine server that it is gone and only then runs the C library's
 * exit of its Unix process; the server kills that Unix process (SIGKILL)
 * when it is still there half a second later. On a loaded machine the exit
 * now and then takes longer, and the program, which had done all its work
 * and chosen its exit code, ends as killed by a signal. Its exit code as the
 * server records it is right all the same, and this program reads it there
 * (GetExitCodeProcess). This program itself ends through TerminateProcess on
 * itself, which Wine carries out as an immediate _exit of the Unix process
 * with the given code, with nothing left to run after the server is told.
 *
 * The program runs in a job that is closed, and the program terminated,
 * when this process ends, so that a test killed on its timeout does not
 * leave its program running. Processes the program starts in turn are not
 * part of the job (they outlive it, as they would without this launcher).
 *
 * What Wine records cannot tell one case apart: a program whose Unix process
 * is killed from outside Wine (kill -9, the kernel's out-of-memory killer)
 * before it ends gets the exit code Wine records for it, which is 0 when
 * the server first notices the death of its threads. A script test still
 * fails then, its "ALL PASSED" missing.
 */
#include <windows.h>
#include <stdio.h>

static void fail(const wchar_t *what, const wchar_t *command)
{
    fwprintf(stderr, L"wine-launch: %ls failed (error %lu): %ls\n", what,
             (unsigned long)GetLastError(), command);
    fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 127);
}

int main(void)
{
    /* The command line without this program's own name: the name ends at
       the closing quote when it starts with one, else at the first blank. */
    wchar_t *rest = GetCommandLineW();
    if (*rest == L'"') {
        ++rest;
        while (*rest && *rest != L'"')
            ++rest;
        if (*rest)
            ++rest;
    } else {
        while (*rest && *rest != L' ' && *rest != L'\t')
            ++rest;
    }
    while (*rest == L' ' || *rest == L'\t')
        ++rest;
    if (!*rest) {
        fputs("usage: wine-launch.exe PROGRAM [ARGS...]\n", stderr);
        fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 2);
    }

    HANDLE job = CreateJobObjectW(NULL, NULL);
    if (!job)
        fail(L"CreateJobObject", rest);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits;
    ZeroMemory(&limits, sizeof limits);
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_SILENT_BREAKAWAY_OK;
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits))
        fail(L"SetInformationJobObject", rest);

    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child;
    if (!CreateProcessW(NULL, rest, NULL, NULL, TRUE, CREATE_SUSPENDED, NULL, NULL, &startup, &child))
        fail(L"starting the program", rest);
    if (!AssignProcessToJobObject(job, child.hProcess)) {
        TerminateProcess(child.hProcess, 127);
        fail(L"AssignProcessToJobObject", rest);
    }
    ResumeThread(child.hThread);
    CloseHandle(child.hThread);

    DWORD code = 1;
    if (WaitForSingleObject(child.hProcess, INFINITE) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(child.hProcess, &code))
        fail(L"waiting for the program", rest);
    TerminateProcess(GetCurrentProcess(), code);
    return (int)code; /* not reached */
}
