#include "FileWriter.h"

#include <algorithm>

namespace frontsim {

FileWriter& FileWriter::Disk() {
    static FileWriter disk;
    return disk;
}

bool FileWriter::Write(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

} // namespace frontsim
