// mokemoke.scr (or another test program) started as Windows starts it: a
// real process, its standard output and error read through pipes.
#pragma once

#include <windows.h>

#include <string>

#include "support/processes_win32.h"

namespace mokemoke::win32::test {

struct Finished {
    DWORD status = STILL_ACTIVE;  // STILL_ACTIVE when it was killed at the time limit
    std::string output;
    std::string errors;
};

class ScrProcess {
public:
    // `command` is the whole command line; `folder` the working folder.
    ScrProcess(const std::wstring& command, const std::wstring& folder = {}) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE out_write = nullptr, err_write = nullptr;
        CreatePipe(&out_read_, &out_write, &inherit, 0);
        CreatePipe(&err_read_, &err_write, &inherit, 0);
        SetHandleInformation(out_read_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(err_read_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW start{};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        start.hStdOutput = out_write;
        start.hStdError = err_write;
        started_ = start_process(command, folder.empty() ? nullptr : folder.c_str(), true, start, process_,
                                 start_failures_);
        CloseHandle(out_write);
        CloseHandle(err_write);
    }
    ~ScrProcess() {
        if (process_.hProcess) {
            if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 1);
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
        CloseHandle(out_read_);
        CloseHandle(err_read_);
    }
    ScrProcess(const ScrProcess&) = delete;
    ScrProcess& operator=(const ScrProcess&) = delete;

    bool started() const { return started_; }
    // Why it did not start (or failed to before it did), for the test's message.
    const std::string& start_failures() const { return start_failures_; }
    HANDLE handle() const { return process_.hProcess; }
    DWORD id() const { return process_.dwProcessId; }

    // One line of standard output (without its line end); empty at its end.
    std::string read_line() {
        std::string line;
        char c;
        DWORD got = 0;
        while (ReadFile(out_read_, &c, 1, &got, nullptr) && got == 1 && c != '\n')
            if (c != '\r') line += c;
        return line;
    }

    // Waits up to `ms` for the end, killing it then; what it wrote.
    Finished finish(DWORD ms = 30000) {
        Finished done;
        if (!started_) return done;
        if (WaitForSingleObject(process_.hProcess, ms) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 1);
        else GetExitCodeProcess(process_.hProcess, &done.status);
        done.output = drain(out_read_);
        done.errors = drain(err_read_);
        return done;
    }

private:
    // What is left in a pipe whose writer has gone.
    static std::string drain(HANDLE pipe) {
        std::string text;
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
        return text;
    }

    bool started_ = false;
    std::string start_failures_;
    PROCESS_INFORMATION process_{};
    HANDLE out_read_ = nullptr;
    HANDLE err_read_ = nullptr;
};

}  // namespace mokemoke::win32::test
