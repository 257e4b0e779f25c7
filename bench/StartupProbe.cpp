// One run of the start-up benchmark, from inside Wine: starts a program and
// times, from just before its process is created, its first paint and the
// first request for the login page that reaches this probe's own loopback
// server. Then it keeps the program alive until told to end it.
//
// The first paint is the first moment the login picture's own pixels are on
// the screen, in a visible, layered top-level window of the program at least
// 1000 pixels wide. The window's style alone would not do: a window turns
// layered before its first picture is composed, and shows nothing until
// then. The probe decodes the picture itself and watches a few of its
// opaque pixels, taken from SAMPLE-RECT (picture coordinates: the part that
// both programs show as it is, away from the panel and the buttons).
//
//   startup-probe PORT LOGIN-PATH PICTURE SAMPLE-RECT EXECUTABLE [ARGUMENT]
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
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_FAILURE_STRINGS
#define STBI_NO_THREAD_LOCALS
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace {

const DWORD kDeadlineMs = 30000;
const LONG kLoginWindowMinWidth = 1000;
// Enough points that no background matches them all by chance, few enough
// that one look at them costs next to nothing.
const int kSampleColumns = 4;
const int kSampleRows = 4;
// The display may round a channel; a different picture differs far more.
const int kChannelTolerance = 2;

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

// One pixel of the picture that must show on the screen, relative to the
// window's top left corner.
struct Sample {
    POINT at;
    COLORREF colour;
};

bool ReadWholeFile(const wchar_t* path, std::vector<unsigned char>& bytes) {
    HANDLE file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const DWORD size = ::GetFileSize(file, nullptr);
    bytes.resize(size);
    DWORD got = 0;
    const bool read = size != INVALID_FILE_SIZE && ::ReadFile(file, bytes.data(), size, &got, nullptr) && got == size;
    ::CloseHandle(file);
    return read;
}

// The opaque pixel nearest each point of a grid over the sample rectangle
// (searched along its row); none where a row holds no opaque pixel.
bool PickSamples(const wchar_t* picturePath, const RECT& area, std::vector<Sample>& samples) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(picturePath, bytes) || bytes.empty()) return false;
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (rgba == nullptr) return false;
    const LONG right = area.right < width ? area.right : width;
    const LONG bottom = area.bottom < height ? area.bottom : height;
    for (int row = 0; row < kSampleRows; ++row) {
        const LONG y = area.top + (bottom - area.top) * (2 * row + 1) / (2 * kSampleRows);
        for (int column = 0; column < kSampleColumns; ++column) {
            for (LONG x = area.left + (right - area.left) * (2 * column + 1) / (2 * kSampleColumns); x < right; ++x) {
                const stbi_uc* pixel = rgba + (static_cast<std::size_t>(y) * width + x) * 4;
                if (pixel[3] != 255) continue;
                samples.push_back(Sample{{x, y}, RGB(pixel[0], pixel[1], pixel[2])});
                break;
            }
        }
    }
    stbi_image_free(rgba);
    return !samples.empty();
}

bool IsNear(int a, int b) { return a - b <= kChannelTolerance && b - a <= kChannelTolerance; }

bool ShowsSamples(HWND window, const std::vector<Sample>& samples) {
    RECT placed = {};
    ::GetWindowRect(window, &placed);
    HDC screen = ::GetDC(nullptr);
    bool shown = screen != nullptr;
    for (const Sample& sample : samples) {
        if (!shown) break;
        const COLORREF seen = ::GetPixel(screen, placed.left + sample.at.x, placed.top + sample.at.y);
        shown = seen != CLR_INVALID && IsNear(GetRValue(seen), GetRValue(sample.colour)) &&
                IsNear(GetGValue(seen), GetGValue(sample.colour)) && IsNear(GetBValue(seen), GetBValue(sample.colour));
    }
    if (screen != nullptr) ::ReleaseDC(nullptr, screen);
    return shown;
}

struct Search {
    DWORD processId;
    const std::vector<Sample>* samples;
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
    if (!ShowsSamples(window, *search.samples)) return TRUE;
    search.found = true;
    return FALSE;
}

bool ShowsLoginPicture(DWORD processId, const std::vector<Sample>& samples) {
    Search search = {processId, &samples, false};
    ::EnumWindows(FindLayeredLoginWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: startup-probe PORT LOGIN-PATH PICTURE SAMPLE-RECT EXECUTABLE [ARGUMENT]\n");
        return 2;
    }
    RECT sampleArea = {};
    std::vector<Sample> samples;
    if (std::swscanf(argv[4], L"%ld,%ld,%ld,%ld", &sampleArea.left, &sampleArea.top, &sampleArea.right,
                     &sampleArea.bottom) != 4 ||
        !PickSamples(argv[3], sampleArea, samples)) {
        std::fprintf(stderr, "startup-probe: no opaque pixels to watch in %ls at %ls\n", argv[3], argv[4]);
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

    const wchar_t* executable = argv[5];
    std::wstring commandLine = std::wstring(L"\"") + executable + L"\"";
    if (argc > 6) commandLine += std::wstring(L" ") + argv[6];
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    const LONGLONG start = Now();
    if (!::CreateProcessW(executable, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
        std::fprintf(stderr, "startup-probe: cannot start %ls (%lu)\n", executable, ::GetLastError());
        return 2;
    }

    // Polled tightly: both moments are worth a millisecond.
    LONGLONG painted = 0;
    const DWORD began = ::GetTickCount();
    while ((painted == 0 || server.firstRequest.load() == 0) && ::GetTickCount() - began < kDeadlineMs) {
        if (painted == 0 && ShowsLoginPicture(process.dwProcessId, samples)) painted = Now();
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
