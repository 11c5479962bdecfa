#pragma once

#include <cstddef>
#include <string>

// Base64 over byte strings: the standard alphabet of RFC 4648 padded with '=', or the URL-safe one ('-' and '_')
// padded with '.'. Decoding reads either alphabet and either padding; any other character throws
// std::runtime_error("Input is not valid base64-encoded data.").
std::string Base64Encode(const unsigned char* bytes, size_t length, bool urlSafe);
std::string Base64Encode(const std::string& bytes, bool urlSafe);

// With removeLineFeeds every line feed goes before decoding (carriage returns stay, and fail). A padding character
// ends only its own group of four. A last group cut short decodes as if it were padded; one character alone throws.
std::string Base64Decode(const std::string& text, bool removeLineFeeds);

// 0 … 63 for a character of either alphabet.
int Base64CharValue(char character);

// A line feed after every distance characters, none after the last; a distance of 0 or less changes nothing.
std::string Base64InsertLineBreaks(const std::string& text, int distance);

// The standard alphabet broken into lines of 76 (MIME) or 64 (PEM) characters.
std::string Base64EncodeMime(const std::string& bytes);
std::string Base64EncodePem(const std::string& bytes);
