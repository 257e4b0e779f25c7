#include "tests/support/LoopbackHttpServer.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cstdlib>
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
    // getsockname gives the port really bound, which matters when port 0 was asked for. On a
    // failure here m_nPort stays 0, so IsListening is false, and no thread starts.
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
    // Serve uses the listener in select and accept, so it must end before the socket closes. A
    // request still being read holds the join up, as each ReceiveMore may wait two seconds.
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

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

bool LoopbackHttpServer::WasRequested(const std::string& path) const {
    for (const std::string& line : RequestLines()) {
        // The spaces make the whole target match: "/page" is found in "GET /page HTTP/1.1" but not
        // in "GET /page?x=1 HTTP/1.1".
        if (line.find(" " + path + " ") != std::string::npos) return true;
    }
    return false;
}

// Wakes every 50 ms to see whether it is to stop.
void LoopbackHttpServer::Serve() {
    while (!m_bStopping) {
        fd_set readable;
        // select overwrites the set, so it is filled anew on every turn.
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

namespace {

// Appends what arrives within two seconds; false when nothing more came.
bool ReceiveMore(SOCKET client, std::string& request) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(client, &readable);
    timeval wait = {2, 0};
    if (select(0, &readable, nullptr, nullptr, &wait) <= 0) return false;
    char buffer[2048];
    const int received = recv(client, buffer, sizeof(buffer), 0);
    if (received <= 0) return false;
    request.append(buffer, static_cast<size_t>(received));
    return true;
}

// The Content-Length header's value, 0 when there is none.
size_t ContentLength(const std::string& headers) {
    std::string lower;
    for (char c : headers) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos) return 0;
    // 17 is the length of the searched text with its line break; strtoul skips the space before
    // the number.
    return static_cast<size_t>(std::strtoul(lower.c_str() + at + 17, nullptr, 10));
}

}  // namespace

void LoopbackHttpServer::Answer(std::uintptr_t client) {
    const size_t kMostKept = 65536;
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMostKept) {
        if (!ReceiveMore(client, request)) break;
    }
    const size_t lineEnd = request.find("\r\n");
    // Without a whole request line nothing is recorded or sent, and Serve closes the connection.
    if (lineEnd == std::string::npos) return;
    const size_t headersEnd = request.find("\r\n\r\n");
    Request recorded;
    const std::string line = request.substr(0, lineEnd);
    const size_t firstSpace = line.find(' ');
    const size_t secondSpace = firstSpace == std::string::npos ? std::string::npos : line.find(' ', firstSpace + 1);
    recorded.method = line.substr(0, firstSpace);
    if (secondSpace != std::string::npos) recorded.target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    if (headersEnd != std::string::npos) {
        // The length takes in the last header's own CR LF: in "GET / HTTP/1.1", CR LF, "A: b" and
        // a blank line, lineEnd is 14 and headersEnd 20, so the 6 characters from 16 on are kept.
        recorded.headers = request.substr(lineEnd + 2, headersEnd - lineEnd);
        // This slice starts at the line break before the first header, because ContentLength
        // searches for a name with its break.
        const size_t bodyLength = std::min(ContentLength(request.substr(lineEnd, headersEnd - lineEnd + 2)), kMostKept);
        while (request.size() < headersEnd + 4 + bodyLength && ReceiveMore(client, request)) {
        }
        recorded.body = request.substr(headersEnd + 4, bodyLength);
    }
    {
        // Recorded before the answer goes out, so a client that has its page finds its request
        // already in both lists.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requestLines.push_back(line);
        m_requests.push_back(recorded);
    }
    const std::string body = "<html><head><title>page</title></head><body>page</body></html>";
    const std::string response = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\n\r\n" + body;
    send(client, response.data(), static_cast<int>(response.size()), 0);
}
