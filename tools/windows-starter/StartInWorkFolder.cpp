// start-in-work-folder.exe PROGRAM: what the Start-menu entries run. Started from the menu,
// skz-remote and Graphic work in Documents\skz-remote, made at the first start, where
// "Preset.ini" and "TextRes.txt" are kept and found again. Started from a console, the
// programs themselves keep the current folder.

#include <shlobj.h>
#include <string>
#include <windows.h>

namespace {

// The user's Documents folder, wherever it has been moved to; empty when the system does not
// say.
std::wstring DocumentsFolder() {
    PWSTR path = nullptr;
    std::wstring folder;
    if (::SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_CREATE, nullptr, &path) == S_OK) {
        folder = path;
    }
    ::CoTaskMemFree(path);
    return folder;
}

// The rest of the command line after the starter's own name, as the program gets it.
std::wstring ProgramCommandLine() {
    const wchar_t* line = ::GetCommandLineW();
    bool quoted = false;
    for (; *line != L'\0' && (quoted || (*line != L' ' && *line != L'\t')); ++line) {
        if (*line == L'"') {
            quoted = !quoted;
        }
    }
    while (*line == L' ' || *line == L'\t') {
        ++line;
    }
    return line;
}

int Fail(const std::wstring& text) {
    ::MessageBoxW(nullptr, text.c_str(), L"skz-remote", MB_OK | MB_ICONERROR);
    return 1;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    std::wstring command = ProgramCommandLine();
    if (command.empty()) {
        return Fail(L"start-in-work-folder: no program named.");
    }
    const std::wstring documents = DocumentsFolder();
    if (documents.empty()) {
        return Fail(L"The Documents folder is unknown.");
    }
    const std::wstring folder = documents + L"\\skz-remote";
    if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        return Fail(L"Cannot make the folder " + folder + L".");
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.c_str(), &startup, &process)) {
        return Fail(L"Cannot start " + command + L".");
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return 0;
}
