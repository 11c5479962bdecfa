#include "GracefulClose.h"

#include "TeeStream.h"

#include <string>

bool GracefulClose(SOCKET socket) {
    bool clean = shutdown(socket, SD_SEND) != SOCKET_ERROR;
    while (clean) {
        char buffer[1024];
        const int received = recv(socket, buffer, sizeof buffer, 0);
        if (received == 0) {
            break;
        }
        if (received == SOCKET_ERROR) {
            clean = false;
            break;
        }
        TeeStream::PrintError("\nFYI, received " + std::to_string(received) + " unexpected bytes during shutdown.\n");
    }
    return closesocket(socket) != SOCKET_ERROR && clean;
}
