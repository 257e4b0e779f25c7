#include "tests/support/LoopbackHttpServer.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <type_traits>

static_assert(std::is_same_v<SOCKET, std::uintptr_t> && INVALID_SOCKET == ~std::uintptr_t{0},
              "the header holds a SOCKET as its own integer type");

// The system picks a free port.
LoopbackHttpServer::LoopbackHttpServer() { Listen(0); }

LoopbackHttpServer::LoopbackHttpServer(unsigned short port) { Listen(port); }

void LoopbackHttpServer::Listen(unsigned short port) {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
    m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_listener == INVALID_SOCKET) return;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    int length = sizeof(address);
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_listener, 8) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        closesocket(m_listener);
        m_listener = INVALID_SOCKET;
        return;
    }
    m_nPort = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    m_bStopping = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_listener != INVALID_SOCKET) closesocket(m_listener);
    WSACleanup();
}

std::wstring LoopbackHttpServer::Url(const std::wstring& path) const {
    return L"http://127.0.0.1:" + std::to_wstring(m_nPort) + path;
}

std::vector<std::string> LoopbackHttpServer::RequestLines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requestLines;
}

bool LoopbackHttpServer::WasRequested(const std::string& path) const {
    for (const std::string& line : RequestLines()) {
        if (line.find(" " + path + " ") != std::string::npos) return true;
    }
    return false;
}

// Wakes every 50 ms to see whether it is to stop.
void LoopbackHttpServer::Serve() {
    while (!m_bStopping) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(m_listener, &readable);
        timeval wait = {0, 50 * 1000};
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0) continue;
        SOCKET client = accept(m_listener, nullptr, nullptr);
        if (client == INVALID_SOCKET) continue;
        Answer(client);
        closesocket(client);
    }
}

void LoopbackHttpServer::Answer(std::uintptr_t client) {
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(client, &readable);
        timeval wait = {2, 0};
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0) break;
        int received = recv(client, buffer, sizeof(buffer), 0);
        if (received <= 0) break;
        request.append(buffer, static_cast<size_t>(received));
    }
    size_t lineEnd = request.find("\r\n");
    if (lineEnd == std::string::npos) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requestLines.push_back(request.substr(0, lineEnd));
    }
    const std::string body = "<html><head><title>page</title></head><body>page</body></html>";
    const std::string response = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\n\r\n" + body;
    send(client, response.data(), static_cast<int>(response.size()), 0);
}
