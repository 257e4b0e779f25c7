// One run of the start-up benchmark, from inside Wine: starts a program and
// times, from just before its process is created, the first moment a
// visible, layered top-level window of it at least 1000 pixels wide exists,
// and the first request for the login page that reaches this probe's own
// loopback server. Then it keeps the program alive until told to end it.
//
//   startup-probe PORT LOGIN-PATH EXECUTABLE [ARGUMENT]
//
// Prints one line, "pid P paint_ms A request_ms B" (-1 for what never came
// within the deadline), then waits for a line on its input and ends the
// program.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const DWORD kDeadlineMs = 30000;
const LONG kLoginWindowMinWidth = 1000;

LONGLONG Now() {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double MillisecondsSince(LONGLONG start, LONGLONG end) {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(end - start) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

struct Server {
    SOCKET listener = INVALID_SOCKET;
    std::string requestLine;  // "GET /path "
    std::atomic<LONGLONG> firstRequest{0};
};

// Answers every connection with an empty page; notes when the first request
// for the login page arrived.
DWORD WINAPI Serve(void* context) {
    Server& server = *static_cast<Server*>(context);
    for (;;) {
        SOCKET connection = ::accept(server.listener, nullptr, nullptr);
        if (connection == INVALID_SOCKET) return 0;
        char buffer[2048];
        const int got = ::recv(connection, buffer, sizeof(buffer) - 1, 0);
        const LONGLONG at = Now();
        if (got > 0) {
            buffer[got] = '\0';
            LONGLONG none = 0;
            if (std::strncmp(buffer, server.requestLine.c_str(), server.requestLine.size()) == 0) {
                server.firstRequest.compare_exchange_strong(none, at);
            }
            const char reply[] =
                "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 13\r\n\r\n<html></html>";
            ::send(connection, reply, sizeof(reply) - 1, 0);
        }
        ::closesocket(connection);
    }
}

bool Listen(Server& server, unsigned short port) {
    WSADATA data;
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) return false;
    server.listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (server.listener == INVALID_SOCKET) return false;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = ::htons(port);
    address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
    if (::bind(server.listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return false;
    return ::listen(server.listener, 16) == 0;
}

struct Search {
    DWORD processId;
    bool found;
};

BOOL CALLBACK FindLayeredLoginWindow(HWND window, LPARAM context) {
    Search& search = *reinterpret_cast<Search*>(context);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId || !::IsWindowVisible(window)) return TRUE;
    if ((::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED) == 0) return TRUE;
    RECT placed = {};
    ::GetWindowRect(window, &placed);
    if (placed.right - placed.left < kLoginWindowMinWidth) return TRUE;
    search.found = true;
    return FALSE;
}

bool HasLayeredLoginWindow(DWORD processId) {
    Search search = {processId, false};
    ::EnumWindows(FindLayeredLoginWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: startup-probe PORT LOGIN-PATH EXECUTABLE [ARGUMENT]\n");
        return 2;
    }
    Server server;
    char path[512] = {};
    ::WideCharToMultiByte(CP_ACP, 0, argv[2], -1, path, sizeof(path), nullptr, nullptr);
    server.requestLine = std::string("GET ") + path + " ";
    if (!Listen(server, static_cast<unsigned short>(std::wcstoul(argv[1], nullptr, 10)))) {
        std::fprintf(stderr, "startup-probe: cannot listen on port %ls\n", argv[1]);
        return 2;
    }
    ::CloseHandle(::CreateThread(nullptr, 0, Serve, &server, 0, nullptr));

    std::wstring commandLine = std::wstring(L"\"") + argv[3] + L"\"";
    if (argc > 4) commandLine += std::wstring(L" ") + argv[4];
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    const LONGLONG start = Now();
    if (!::CreateProcessW(argv[3], &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
        std::fprintf(stderr, "startup-probe: cannot start %ls (%lu)\n", argv[3], ::GetLastError());
        return 2;
    }

    // Polled tightly: both moments are worth a millisecond.
    LONGLONG painted = 0;
    const DWORD began = ::GetTickCount();
    while ((painted == 0 || server.firstRequest.load() == 0) && ::GetTickCount() - began < kDeadlineMs) {
        if (painted == 0 && HasLayeredLoginWindow(process.dwProcessId)) painted = Now();
        if (::WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
    }
    const LONGLONG requested = server.firstRequest.load();
    std::printf("pid %lu paint_ms %.1f request_ms %.1f\n", process.dwProcessId,
                painted != 0 ? MillisecondsSince(start, painted) : -1.0,
                requested != 0 ? MillisecondsSince(start, requested) : -1.0);
    std::fflush(stdout);

    char line[16];
    std::fgets(line, sizeof(line), stdin);
    ::TerminateProcess(process.hProcess, 0);
    ::WaitForSingleObject(process.hProcess, 5000);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    ::closesocket(server.listener);
    return 0;
}
