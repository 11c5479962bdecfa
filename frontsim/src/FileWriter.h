#pragma once

#include <windows.h>

#include <string_view>

namespace frontsim {

// Where the state file and its journal put their bytes: the disk. A test gives the state store one that fills up.
class FileWriter {
public:
    virtual ~FileWriter() = default;

    // The disk itself.
    static FileWriter& Disk();

    // Every byte at the file's position; false when the disk took fewer (some may have gone in).
    virtual bool Write(HANDLE file, std::string_view bytes);
};

} // namespace frontsim
