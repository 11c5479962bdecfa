#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Points TraceFile at a fresh file of its own for each test and reads back what was written.
class TraceCapture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Every byte written so far, as it is stored (CR LF line ends).
    std::string Written() const;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// A unique name in the temporary folder.
std::string TempPath(const char* stem);
std::string ReadFileBytes(const std::string& path);

// The lines as the trace stores them: each one followed by CR LF. Lines may hold zero bytes.
std::string Crlf(std::initializer_list<std::string_view> lines);
// The stored text's lines without their CR LF; a last line without one is left out.
std::vector<std::string> SplitLines(const std::string& text);
