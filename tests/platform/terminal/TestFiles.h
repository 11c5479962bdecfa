#pragma once

#include <string>

// File helpers of the terminal tests; paths are wide, contents bytes.
namespace TestFiles {

std::string Read(const std::wstring& path);
bool Write(const std::wstring& path, const std::string& bytes);
bool Exists(const std::wstring& path);
void Remove(const std::wstring& path);
// How often needle (UTF-8) occurs in the file.
int Count(const std::wstring& path, const std::string& needle);
// A UTF-8 literal of the test source as wide text.
std::wstring Wide(const std::string& utf8);
// Wide text as code page 936, as the dictionary and CTP texts are.
std::string Gbk(const std::wstring& text);

} // namespace TestFiles
