/*
 * Keeps one append-only file through a Windows handle. Open cuts the file to a given length and
 * leaves the write position there, Append writes on from it, Flush forces the data to the disk and
 * Reset empties the file. Those last three share a lock and the m_unflushed flag; Open takes no
 * lock and has to succeed before them.
 */
#include "StateJournal.h"

#include "GbkText.h"

namespace frontsim {

StateJournal::~StateJournal() {
    if (m_file != INVALID_HANDLE_VALUE) {
        CloseHandle(m_file);
    }
}

bool StateJournal::ReadAll(const std::string& path, std::string& text, bool& found, std::string& error) {
    text.clear();
    found = false;
    const HANDLE file = CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD failure = GetLastError();
        // A missing file or folder is a normal first start, not an error.
        if (failure == ERROR_FILE_NOT_FOUND || failure == ERROR_PATH_NOT_FOUND) {
            return true;
        }
        error = "cannot read " + path;
        return false;
    }
    found = true;
    char buffer[64 * 1024];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        text.append(buffer, read);
    }
    CloseHandle(file);
    return true;
}

bool StateJournal::Open(std::size_t length, std::string& error) {
    m_file = CreateFileW(Utf8ToWide(m_path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(length);
    // Cutting the file here drops bytes past length, and the next entry starts right at the cut.
    if (m_file == INVALID_HANDLE_VALUE || !SetFilePointerEx(m_file, end, nullptr, FILE_BEGIN) ||
        !SetEndOfFile(m_file)) {
        error = "cannot write " + m_path;
        return false;
    }
    return true;
}

bool StateJournal::Append(const std::string& entry, std::string& error) {
    std::lock_guard lock(m_lock);
    // Set before the write, because a write that fails may still have left part of the entry in
    // the file.
    m_unflushed = true;
    if (!m_writer.Write(m_file, entry)) {
        error = "cannot write " + m_path;
        return false;
    }
    return true;
}

bool StateJournal::Flush(std::string& error) {
    std::lock_guard lock(m_lock);
    if (!m_unflushed) {
        return true;
    }
    if (!FlushFileBuffers(m_file)) {
        error = "cannot write " + m_path;
        return false;
    }
    // Cleared only after success, so a failed flush is tried again by the next call.
    m_unflushed = false;
    return true;
}

bool StateJournal::Reset(std::string& error) {
    std::lock_guard lock(m_lock);
    if (SetFilePointer(m_file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER || !SetEndOfFile(m_file) ||
        !FlushFileBuffers(m_file)) {
        error = "cannot empty " + m_path;
        return false;
    }
    m_unflushed = false;
    return true;
}

} // namespace frontsim
