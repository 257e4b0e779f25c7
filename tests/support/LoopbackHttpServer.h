// A tiny HTTP server on 127.0.0.1 for the real browser to ask: it listens
// on a free port in a thread of its own, records every request (its line,
// headers and body), and answers each with a short page.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
    struct Request {
        std::string method;
        // The path and query, as the request line carries them.
        std::string target;
        // The header lines, each ended by CR LF.
        std::string headers;
        // As many bytes as Content-Length gave.
        std::string body;
    };

    LoopbackHttpServer();
    // On that port: a server that comes up where a client already looks
    // for it. Not listening when the port is taken.
    explicit LoopbackHttpServer(unsigned short port);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool IsListening() const { return m_nPort != 0; }
    unsigned short Port() const { return m_nPort; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::wstring Url(const std::wstring& path) const;
    // "GET /path HTTP/1.1" and the like, in arrival order.
    std::vector<std::string> RequestLines() const;
    bool WasRequested(const std::string& path) const;
    std::vector<Request> Requests() const;

private:
    void Listen(unsigned short port);
    void Serve();
    void Answer(std::uintptr_t client);

    // A winsock SOCKET, held without winsock2.h, which would have to come
    // before every windows.h of the files that include this one.
    std::uintptr_t m_listener = ~std::uintptr_t{0};
    unsigned short m_nPort = 0;
    std::atomic<bool> m_bStopping{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requestLines;
    std::vector<Request> m_requests;
    std::thread m_thread;
};
