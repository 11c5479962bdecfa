#include "ProgramSandbox.h"

#include "WindowCapture.h"

#include <windows.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

bool IsDots(const wchar_t* name) {
    return lstrcmpW(name, L".") == 0 || lstrcmpW(name, L"..") == 0;
}

bool RemoveTree(const std::wstring& dir) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (IsDots(entry.cFileName)) {
                continue;
            }
            const std::wstring path = dir + L"\\" + entry.cFileName;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    return RemoveDirectoryW(dir.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND ||
           GetLastError() == ERROR_PATH_NOT_FOUND;
}

// A link costs nothing and cannot be written through by a program that only reads it; a copy where links fail. Only
// for files that nothing outside the sandboxes opens: Wine refuses to delete a link while any process holds the file
// open under another of its names, and the build's libraries are loaded by other tests all the time.
bool LinkOrCopy(const std::wstring& from, const std::wstring& to) {
    return CreateHardLinkW(to.c_str(), from.c_str(), nullptr) || CopyFileW(from.c_str(), to.c_str(), FALSE);
}

// Copies every file below from; the first path that failed goes to problem.
bool CopyTree(const std::wstring& from, const std::wstring& to, std::wstring& problem) {
    if (!CreateDirectoryW(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        problem = to;
        return false;
    }
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((from + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) {
        problem = from;
        return false;
    }
    bool ok = true;
    do {
        if (IsDots(entry.cFileName)) {
            continue;
        }
        const std::wstring source = from + L"\\" + entry.cFileName;
        const std::wstring target = to + L"\\" + entry.cFileName;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ok = CopyTree(source, target, problem) && ok;
        } else if (!CopyFileW(source.c_str(), target.c_str(), FALSE)) {
            problem = source;
            ok = false;
        }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return ok;
}

std::vector<std::wstring> FilesMatching(const std::wstring& dir, const wchar_t* pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((dir + L"\\" + pattern).c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                names.emplace_back(entry.cFileName);
            }
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    return names;
}

std::string Utf8(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const bool ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    return ok;
}

std::wstring SourceFolder() {
    wchar_t value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"CTP_SOURCE_DIR", value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(value) : std::wstring();
}

} // namespace

std::wstring BuildProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

ProgramSandbox::ProgramSandbox(const std::wstring& name) {
    // A full path: the programs get it on their command lines, and frontsim.exe puts a relative state file
    // beside itself, in the build.
    wchar_t root[MAX_PATH] = {};
    GetFullPathNameW((TestArtifactsDir() + L"\\shell").c_str(), MAX_PATH, root, nullptr);
    CreateDirectoryW(root, nullptr);
    m_dir = std::wstring(root) + L"\\" + name;
    if (!RemoveTree(m_dir) || !CreateDirectoryW(m_dir.c_str(), nullptr)) {
        m_problem = m_dir;
        return;
    }
    const std::wstring build = BuildProgramFolder();
    bool ok = LinkOrCopy(build + L"\\CtpTrade.exe", Program());
    if (!ok) {
        m_problem = Program();
    }
    // Copied, not linked: the test maps the same libraries, and Wine will not delete a name of a file that a process
    // has mapped as an image, so the next run could not clear the folder.
    for (const std::wstring& file : FilesMatching(build, L"*.dll")) {
        if (!CopyFileW((build + L"\\" + file).c_str(), Path(file).c_str(), FALSE)) {
            m_problem = file;
            ok = false;
        }
    }
    for (const wchar_t* folder : {L"data", L"resource", L"js", L"res"}) {
        ok = CopyTree(build + L"\\" + folder, Path(folder), m_problem) && ok;
    }
    // The settings as shipped, from the sources: other tests run the dialogs in the build's program folder and
    // leave their settings there.
    const std::wstring source = SourceFolder();
    ok = CopyTree(source.empty() ? build + L"\\config" : source + L"\\config", Path(L"config"), m_problem) && ok;
    m_ready = ok;
}

std::wstring ProgramSandbox::SubDir(const std::wstring& name) const {
    const std::wstring dir = Path(name);
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

bool ProgramSandbox::RemoveFolder(const std::wstring& relative) const {
    return RemoveTree(Path(relative));
}

bool ProgramSandbox::UseServers(int tradePort, int mdPort) const {
    // The shipped list is UTF-8 and is read by the terminal's own parser; the profile functions would rewrite it in
    // the ANSI code page, so the text is edited as text: the two server sections go, the test's pair comes in.
    std::istringstream shipped(ReadFile(L"config\\TradeServers.ini"));
    std::string kept;
    bool skipping = false;
    for (std::string line; std::getline(shipped, line);) {
        if (!line.empty() && line[0] == '[') {
            skipping = line.rfind("[Trade]", 0) == 0 || line.rfind("[Market]", 0) == 0;
        }
        if (!skipping) {
            kept += line + "\n";
        }
    }
    const auto section = [](const char* name, int port) {
        return std::string("[") + name + "]\nCount=1\nName0=" + Utf8(L"本机模拟") +
               "\nHost0=127.0.0.1\nPort0=" + std::to_string(port) + "\n\n";
    };
    return WriteBytes(Path(L"config\\TradeServers.ini"),
                      kept + section("Trade", tradePort) + section("Market", mdPort));
}

bool ProgramSandbox::SetMultiApp(int multi) const {
    return WritePrivateProfileStringW(L"App", L"multi", std::to_wstring(multi).c_str(),
                                      Path(L"config\\MultiApp.ini").c_str()) != 0;
}

bool ProgramSandbox::SetRiskConfirmed(bool confirmed) const {
    return WritePrivateProfileStringW(L"Risk", L"Confirmed", confirmed ? L"1" : L"0",
                                      Path(L"config\\Terminal.ini").c_str()) != 0;
}

bool ProgramSandbox::SetSkinColour(int colour) const {
    return WritePrivateProfileStringW(L"Skin", L"Color", std::to_wstring(colour).c_str(),
                                      Path(L"config\\Terminal.ini").c_str()) != 0;
}

bool ProgramSandbox::IsRiskConfirmed() const {
    return GetPrivateProfileIntW(L"Risk", L"Confirmed", 0, Path(L"config\\Terminal.ini").c_str()) == 1;
}

std::string ProgramSandbox::ReadFile(const std::wstring& relative) const {
    return ReadBytes(Path(relative));
}

std::string ReadBytes(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}
