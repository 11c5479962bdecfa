#pragma once

#include "FileWriter.h"

#include <windows.h>

#include <mutex>
#include <string>

namespace frontsim {

// The append-only file beside the state file that holds every change since the last save: each entry is written
// at once and flushed to the disk before the answer that tells of it leaves the front. One flush covers every entry
// written before it, so the answers of many changes wait for one flush (a group commit).
class StateJournal {
public:
    StateJournal(std::string path, FileWriter& writer) : m_path(std::move(path)), m_writer(writer) {}
    ~StateJournal();
    StateJournal(const StateJournal&) = delete;
    StateJournal& operator=(const StateJournal&) = delete;

    const std::string& Path() const { return m_path; }
    // The whole of a file; a missing one reads as empty, found false.
    static bool ReadAll(const std::string& path, std::string& text, bool& found, std::string& error);
    // Opens (or creates) the file to append to after its first length bytes, which it cut back to; false, with the
    // reason, when the folder cannot take it.
    bool Open(std::size_t length, std::string& error);
    // Written, not yet on the disk: Flush puts it there.
    bool Append(const std::string& entry, std::string& error);
    // From any thread: everything appended so far to the disk; nothing to do when that was done already.
    bool Flush(std::string& error);
    // Empties the file once a save holds everything in it.
    bool Reset(std::string& error);

private:
    std::string m_path;
    FileWriter& m_writer;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    std::mutex m_lock;
    bool m_unflushed = false;
};

} // namespace frontsim
