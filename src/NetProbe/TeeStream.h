#pragma once

#include <fstream>
#include <string>
#include <vector>

// One output line of the probe, built in parts and written at once by TeeStream::PrintLine: text for the console and
// the log file, and parts for the console alone (the bell characters of a beep). A red line is red on the console
// only.
struct ProbeLine {
    struct Part {
        std::string text;
        bool consoleOnly = false;
    };

    ProbeLine& Add(const std::string& text);
    ProbeLine& AddConsoleOnly(const std::string& text);
    // printf-style, at most 255 characters.
    ProbeLine& Addf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::vector<Part> parts;
    bool red = false;
};

// Colour modes of a probe run: none, ANSI escape sequences, console text attributes.
enum : int {
    PROBE_COLOURS_NONE = 0,
    PROBE_COLOURS_ANSI = 1,
    PROBE_COLOURS_CONSOLE = 2,
};

// The output of one probe run: every text goes to standard output and, once a log file is open, to that file too
// (flushed at once). Nothing is written while the stream is disabled. Every write is whole and under one lock of the
// process, so the lines of probes running in several threads never mix.
class TeeStream {
public:
    TeeStream() = default;
    TeeStream(const TeeStream&) = delete;
    TeeStream& operator=(const TeeStream&) = delete;

    // Closes a file that is open first. Logging is on afterwards even when the file could not be opened; its
    // output is then lost and the console output goes on.
    void Open(const std::string& fileName);
    void OpenAppend(const std::string& fileName);
    void Close();
    void SetEnabled(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }
    bool IsLogging() const { return m_logging; }

    void Print(const std::string& text);
    // At most 255 characters.
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // While disabled only the line's console-only parts are written.
    void PrintLine(const ProbeLine& line, int colourMode);

    // Straight to standard output or the error stream, under the same lock.
    static void PrintConsole(const std::string& text);
    static void PrintError(const std::string& text);

private:
    void OpenFile(const std::string& fileName, std::ios::openmode mode);
    void WriteFile(const std::string& text);

    std::ofstream m_file;
    bool m_logging = false;
    bool m_enabled = true;
};
