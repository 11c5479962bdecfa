#pragma once

#include <winsock2.h>

// Ends a connection politely: shuts the sending side down, reads whatever the peer still sends until it closes
// (saying so on the error stream), and closes the socket. True when all of that went cleanly. The socket is closed
// on every path, so its handle must not be used again.
bool GracefulClose(SOCKET socket);
