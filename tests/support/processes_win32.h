// Starting a test's child process on Windows, and saying why it did not
// start.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

namespace mokemoke::win32::test {

// What went wrong with one CreateProcessW: its error, how long the call
// took, the command, whether its program file is there, and the Wine
// prefix (Wine passes its environment on).
inline std::string start_failure(const std::wstring& command, DWORD error, DWORD took_ms) {
    char text[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                   nullptr);
    std::string message(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    // The program: the command's first word, or its first quoted text.
    const bool quoted = !command.empty() && command[0] == L'"';
    const std::size_t end = command.find(quoted ? L'"' : L' ', quoted ? 1 : 0);
    const std::size_t begin = quoted ? 1 : 0;
    const std::wstring program = command.substr(begin, end == std::wstring::npos ? std::wstring::npos : end - begin);
    const bool there = GetFileAttributesW(program.c_str()) != INVALID_FILE_ATTRIBUTES;
    wchar_t prefix[512] = L"";
    GetEnvironmentVariableW(L"WINEPREFIX", prefix, 512);
    auto narrow = [](const std::wstring& w) {
        std::string s(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr,
                                                                   nullptr)),
                      '\0');
        WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, s.data(), static_cast<int>(s.size()), nullptr, nullptr);
        if (!s.empty()) s.pop_back();
        return s;
    };
    return "CreateProcessW failed with error " + std::to_string(error) + " (" + message + ") after " +
           std::to_string(took_ms) + " ms: " + narrow(command) + "; the program " + (there ? "is" : "is not") +
           " there; WINEPREFIX=" + (prefix[0] ? narrow(prefix) : std::string("(none)"));
}

// CreateProcessW, tried up to three times: under Wine on a loaded machine a
// start can fail when the child dies before its start-up is done. Each
// failure is described in `failures` (and on standard error when a later
// try started it), so a run shows what happened.
inline bool start_process(const std::wstring& command, const wchar_t* folder, bool inherit, STARTUPINFOW& startup,
                          PROCESS_INFORMATION& process, std::string& failures) {
    for (int attempt = 1; attempt <= 3; ++attempt) {
        std::wstring line = command;  // CreateProcessW may write into it
        const DWORD begin = GetTickCount();
        if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, inherit ? TRUE : FALSE, 0, nullptr, folder,
                           &startup, &process)) {
            if (!failures.empty()) std::fprintf(stderr, "started on try %d after: %s\n", attempt, failures.c_str());
            return true;
        }
        const DWORD error = GetLastError();
        if (!failures.empty()) failures += "; ";
        failures += start_failure(command, error, GetTickCount() - begin);
        Sleep(1000);
    }
    return false;
}

}  // namespace mokemoke::win32::test
