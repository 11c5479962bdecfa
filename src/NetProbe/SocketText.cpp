#include "SocketText.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <iterator>

namespace {

struct WinsockError {
    int code;
    const char* text;
};

// Sorted by code for the binary search.
const WinsockError kErrors[] = {
    {0, "No error"},
    {10004, "Interrupted system call"},
    {10009, "Bad file number"},
    {10013, "Permission denied"},
    {10014, "Bad address"},
    {10022, "Invalid argument"},
    {10024, "Too many open sockets"},
    {10035, "Operation would block"},
    {10036, "Operation now in progress"},
    {10037, "Operation already in progress"},
    {10038, "Socket operation on non-socket"},
    {10039, "Destination address required"},
    {10040, "Message too long"},
    {10041, "Protocol wrong type for socket"},
    {10042, "Bad protocol option"},
    {10043, "Protocol not supported"},
    {10044, "Socket type not supported"},
    {10045, "Operation not supported on socket"},
    {10046, "Protocol family not supported"},
    {10047, "Address family not supported"},
    {10048, "Address already in use"},
    {10049, "Can't assign requested address"},
    {10050, "Network is down"},
    {10051, "Network is unreachable"},
    {10052, "Net connection reset"},
    {10053, "Software caused connection abort"},
    {10054, "Connection reset by peer"},
    {10055, "No buffer space available"},
    {10056, "Socket is already connected"},
    {10057, "Socket is not connected"},
    {10058, "Can't send after socket shutdown"},
    {10059, "Too many references, can't splice"},
    {10060, "Connection timed out"},
    {10061, "Connection refused"},
    {10062, "Too many levels of symbolic links"},
    {10063, "File name too long"},
    {10064, "Host is down"},
    {10065, "No route to host"},
    {10066, "Directory not empty"},
    {10067, "Too many processes"},
    {10068, "Too many users"},
    {10069, "Disc quota exceeded"},
    {10070, "Stale NFS file handle"},
    {10071, "Too many levels of remote in path"},
    {10091, "Network system is unavailable"},
    {10092, "Winsock version out of range"},
    {10093, "WSAStartup not yet called"},
    {10101, "Graceful shutdown in progress"},
    {11001, "Host not found"},
    {11004, "No host data of that type was found"},
};
static_assert(std::size(kErrors) == 50);

const char* ErrorTableText(int code) {
    const auto found = std::lower_bound(std::begin(kErrors), std::end(kErrors), code,
                                        [](const WinsockError& entry, int wanted) { return entry.code < wanted; });
    return found != std::end(kErrors) && found->code == code ? found->text : "unknown error";
}

} // namespace

std::string WinsockErrorText(const std::string& prefix, int code) {
    if (code == 0) {
        code = WSAGetLastError();
    }
    std::string text = prefix + ": " + ErrorTableText(code) + " (" + std::to_string(code) + ")";
    if (text.size() > 255) {
        text.resize(255);
    }
    return text;
}

std::string NumericAddressText(const sockaddr* address, int length) {
    if (address == nullptr || (address->sa_family != AF_INET && address->sa_family != AF_INET6)) {
        return std::string();
    }
    char text[NI_MAXHOST] = {};
    if (getnameinfo(address, length, text, sizeof text, nullptr, 0, NI_NUMERICHOST) != 0) {
        return std::string();
    }
    std::string numeric(text);
    if (numeric.size() > 45) {
        numeric.resize(45);
    }
    return numeric;
}
