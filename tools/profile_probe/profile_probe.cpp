// Asks Windows' profile functions which section names they take as the same
// name: for every character of the Basic Multilingual Plane that the system
// changes in CharLowerW or CharUpperW, a UTF-16 settings file holds a section
// named by that character alone, and each of its other forms is asked for.
//
//   profile_probe.exe FOLDER OUT
//
// FOLDER gets the probe's settings file; OUT one line "C D same" or
// "C D differ" (hexadecimal code points) for each character C and each
// other form D that the system gives it. Built for Windows and run under
// Wine by scripts/profile-fixture; the settings tests read what it wrote
// and never need Wine themselves.
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

wchar_t lower(wchar_t c) { return static_cast<wchar_t>(reinterpret_cast<UINT_PTR>(CharLowerW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(c))))); }
wchar_t upper(wchar_t c) { return static_cast<wchar_t>(reinterpret_cast<UINT_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(c))))); }

// Characters a section name cannot hold as itself.
bool usable(unsigned c) {
    return c >= 0x21 && c != '[' && c != ']' && c != ';' && c != '=' && c != 0x7F && !(c >= 0xD800 && c <= 0xDFFF) &&
           c != 0xFEFF && c != 0xFFFE && c != 0xFFFF;
}

std::wstring hex(unsigned c) {
    wchar_t text[8];
    swprintf(text, 8, L"%04X", c);
    return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fputs("usage: profile_probe FOLDER OUT\n", stderr);
        return 2;
    }
    // Every character with another form, and those forms, each a section.
    std::set<unsigned> named;
    std::vector<std::pair<unsigned, unsigned>> asked;
    for (unsigned c = 0x21; c <= 0xFFFF; ++c) {
        if (!usable(c)) continue;
        for (const wchar_t d : {lower(static_cast<wchar_t>(c)), upper(static_cast<wchar_t>(c))}) {
            if (d == static_cast<wchar_t>(c) || !usable(d)) continue;
            named.insert(c);
            named.insert(d);
            asked.emplace_back(c, d);
        }
    }
    // Each section's key holds its own character's code, so the answer to a
    // query says which section the functions took for the name asked.
    std::wstring text = L"\xFEFF";
    for (const unsigned c : named) text += L"[" + std::wstring(1, static_cast<wchar_t>(c)) + L"]\r\nk=" + hex(c) + L"\r\n";
    const std::wstring path = std::wstring(argv[1]) + L"\\probe.ini";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, text.data(), static_cast<DWORD>(text.size() * 2), &written, nullptr);
    CloseHandle(file);
    if (!wrote) return 1;

    FILE* out = _wfopen(argv[2], L"w");
    if (!out) return 1;
    for (const auto& [c, d] : asked) {
        // The first section of the file that matches answers: the file lists
        // them in code order, so C and D are the same name exactly when
        // asking for the later one gives the earlier one's code.
        const unsigned first = c < d ? c : d, last = c < d ? d : c;
        wchar_t answer[16] = L"";
        const std::wstring section(1, static_cast<wchar_t>(last));
        GetPrivateProfileStringW(section.c_str(), L"k", L"", answer, 16, path.c_str());
        std::fprintf(out, "%04X %04X %s\n", c, d, hex(first) == answer ? "same" : "differ");
    }
    std::fclose(out);
    return 0;
}
