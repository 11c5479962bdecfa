#pragma once

#include <windows.h>

#include <string>

namespace frontsim {

// The append-only file beside the state file that holds every change since the last save: each entry is written
// and flushed to the disk before the answer that tells of it leaves the front.
class StateJournal {
public:
    explicit StateJournal(std::string path) : m_path(std::move(path)) {}
    ~StateJournal();
    StateJournal(const StateJournal&) = delete;
    StateJournal& operator=(const StateJournal&) = delete;

    const std::string& Path() const { return m_path; }
    // The whole of a file; a missing one reads as empty, found false.
    static bool ReadAll(const std::string& path, std::string& text, bool& found, std::string& error);
    // Opens (or creates) the file to append to; false, with the reason, when the folder cannot take it.
    bool Open(std::string& error);
    bool Append(const std::string& entry, std::string& error);
    // Empties the file once a save holds everything in it.
    bool Reset(std::string& error);

private:
    std::string m_path;
    HANDLE m_file = INVALID_HANDLE_VALUE;
};

} // namespace frontsim
