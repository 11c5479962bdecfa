#pragma once

#include <optional>
#include <string>

namespace ctp::client {

// The flow path of CreateFtdc...Api: a prefix for the library's own files. Everything up to its last separator is a
// folder ("flow\" is the folder flow; "flow\td_" is the folder flow and files starting with "td_").
class FlowPath {
public:
    explicit FlowPath(std::string prefix) : m_prefix(std::move(prefix)) {}

    // Creates every missing folder of the prefix; failures are left to the file operations to notice.
    void CreateFolders() const;

    std::string FileName(const char* name) const { return m_prefix + name; }
    std::optional<std::string> Read(const char* name) const;
    bool Write(const char* name, const std::string& content) const;

private:
    std::string m_prefix;
};

} // namespace ctp::client
