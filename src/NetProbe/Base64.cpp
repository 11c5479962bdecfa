#include "Base64.h"

#include <algorithm>
#include <stdexcept>

namespace {

const char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char kUrlSafe[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

bool IsPadding(char character) {
    return character == '=' || character == '.';
}

[[noreturn]] void ThrowInvalid() {
    throw std::runtime_error("Input is not valid base64-encoded data.");
}

} // namespace

std::string Base64Encode(const unsigned char* bytes, size_t length, bool urlSafe) {
    const char* alphabet = urlSafe ? kUrlSafe : kStandard;
    const char padding = urlSafe ? '.' : '=';
    std::string text;
    text.reserve((length + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned b0 = bytes[i];
        const unsigned b1 = bytes[i + 1];
        const unsigned b2 = bytes[i + 2];
        text += alphabet[b0 >> 2];
        text += alphabet[((b0 & 3) << 4) | (b1 >> 4)];
        text += alphabet[((b1 & 15) << 2) | (b2 >> 6)];
        text += alphabet[b2 & 63];
    }
    if (length - i == 2) {
        const unsigned b0 = bytes[i];
        const unsigned b1 = bytes[i + 1];
        text += alphabet[b0 >> 2];
        text += alphabet[((b0 & 3) << 4) | (b1 >> 4)];
        text += alphabet[(b1 & 15) << 2];
        text += padding;
    } else if (length - i == 1) {
        const unsigned b0 = bytes[i];
        text += alphabet[b0 >> 2];
        text += alphabet[(b0 & 3) << 4];
        text += padding;
        text += padding;
    }
    return text;
}

std::string Base64Encode(const std::string& bytes, bool urlSafe) {
    return Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), urlSafe);
}

int Base64CharValue(char character) {
    if (character >= 'A' && character <= 'Z') {
        return character - 'A';
    }
    if (character >= 'a' && character <= 'z') {
        return character - 'a' + 26;
    }
    if (character >= '0' && character <= '9') {
        return character - '0' + 52;
    }
    if (character == '+' || character == '-') {
        return 62;
    }
    if (character == '/' || character == '_') {
        return 63;
    }
    ThrowInvalid();
}

std::string Base64Decode(const std::string& text, bool removeLineFeeds) {
    if (removeLineFeeds) {
        std::string joined = text;
        joined.erase(std::remove(joined.begin(), joined.end(), '\n'), joined.end());
        return Base64Decode(joined, false);
    }
    std::string bytes;
    if (text.empty()) {
        return bytes;
    }
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const size_t left = text.size() - i;
        if (left == 1) {
            // Six bits make no byte.
            ThrowInvalid();
        }
        const int p = Base64CharValue(text[i]);
        const int q = Base64CharValue(text[i + 1]);
        bytes += static_cast<char>((p << 2) | ((q >> 4) & 3));
        if (left == 2 || IsPadding(text[i + 2])) {
            continue;
        }
        const int r = Base64CharValue(text[i + 2]);
        bytes += static_cast<char>(((q & 15) << 4) | ((r >> 2) & 15));
        if (left == 3 || IsPadding(text[i + 3])) {
            continue;
        }
        const int s = Base64CharValue(text[i + 3]);
        bytes += static_cast<char>(((r << 6) + s) & 255);
    }
    return bytes;
}

std::string Base64InsertLineBreaks(const std::string& text, int distance) {
    if (distance <= 0) {
        return text;
    }
    std::string broken = text;
    for (size_t position = static_cast<size_t>(distance); position < broken.size();
         position += static_cast<size_t>(distance) + 1) {
        broken.insert(position, 1, '\n');
    }
    return broken;
}

std::string Base64EncodeMime(const std::string& bytes) {
    return Base64InsertLineBreaks(Base64Encode(bytes, false), 76);
}

std::string Base64EncodePem(const std::string& bytes) {
    return Base64InsertLineBreaks(Base64Encode(bytes, false), 64);
}
