// The floor of the start-up benchmark: the least a program can do to show
// what the client shows first. It decodes the login picture from its own
// resources, premultiplies it and shows it as a centred popup that turns
// layered at its first paint (UpdateLayeredWindow); after that paint it
// opens an owned popup at the web panel's rectangle that hosts the system
// browser control, which opens "about:blank" and then the address given on
// the command line. Nothing else: no skin package, no layout, no toolkit.
#include <windows.h>

#include <exdisp.h>
#include <ole2.h>

#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_FAILURE_STRINGS
#define STBI_NO_THREAD_LOCALS
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "bench/FloorResources.h"

namespace {

// The shipped configuration's loginWebRect: where the web panel lies over
// the login window.
const RECT kPanelRect = {704, 185, 1323, 660};
// The login window and the panel share this class and so WindowProc, which tells them apart by
// whether they have an owner.
const wchar_t kWindowClass[] = L"BenchFloor";

// A null bitmap means that no picture could be made; the sizes, in pixels, are set only together
// with it.
struct Picture {
    HBITMAP bitmap = nullptr;
    int width = 0;
    int height = 0;
};

// The browser's host: one static object serves as client site and in-place
// site for the one browser of the process, so reference counts are moot.
class BrowserSite : public IOleClientSite, public IOleInPlaceSite {
public:
    HWND window = nullptr;
    // In client coordinates of window, so it begins at 0,0 and not at the panel's place on the
    // screen.
    RECT rect = {};

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        // Both bases derive from IUnknown, so a cast must pick one; it is the same one each time,
        // as COM tells objects apart by this pointer.
        if (riid == IID_IUnknown || riid == IID_IOleClientSite) {
            *object = static_cast<IOleClientSite*>(this);
        } else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite) {
            *object = static_cast<IOleInPlaceSite*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override {
        *container = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow, IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) override {
        *phwnd = window;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // The control goes on with in-place activation only on S_OK.
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    // There is no frame or document object to offer, so both come back null and the panel itself
    // is named as the frame window. Position and clip are the same rectangle, which lets the
    // browser fill the whole panel.
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                               LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
        *frame = nullptr;
        *document = nullptr;
        *position = rect;
        *clip = rect;
        if (info != nullptr) {
            info->fMDIApp = FALSE;
            info->hwndFrame = window;
            info->haccel = nullptr;
            info->cAccelEntries = 0;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }
};

BrowserSite g_site;
Picture g_picture;
const wchar_t* g_address = L"";
// Set once by the login window's first paint, so later paints neither compose the picture again
// nor open a second panel.
bool g_painted = false;

// Turns the PNG resource into a 32-bit bitmap in the form UpdateLayeredWindow takes. Each failure
// gives back a Picture with a null bitmap, on which wWinMain ends the program.
Picture DecodeLoginPicture(HINSTANCE instance) {
    Picture picture;
    HRSRC found = ::FindResourceW(instance, MAKEINTRESOURCEW(FLOOR_LOGIN_PICTURE), RT_RCDATA);
    if (found == nullptr) return picture;
    const void* bytes = ::LockResource(::LoadResource(instance, found));
    const int size = static_cast<int>(::SizeofResource(instance, found));
    int width = 0;
    int height = 0;
    int channels = 0;
    // The closing 4 asks for RGBA whatever the file holds, so the loop below can step four bytes a
    // pixel; channels only receives the file's own count.
    stbi_uc* rgba = stbi_load_from_memory(static_cast<const stbi_uc*>(bytes), size, &width, &height, &channels, 4);
    if (rgba == nullptr) return picture;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // Negative for rows from the top down, the order in which the decoder delivers them; a
    // positive height would show the picture upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    picture.bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (picture.bitmap != nullptr) {
        unsigned char* out = static_cast<unsigned char*>(bits);
        const unsigned char* in = rgba;
        // Rows of 32-bit pixels need no padding, so one run over width * height covers the bitmap.
        for (int i = 0; i < width * height; ++i, in += 4, out += 4) {
            const unsigned alpha = in[3];
            // The decoder gives red first, the bitmap wants blue first, and AC_SRC_ALPHA wants
            // each colour already multiplied by its alpha. For example, RGBA 200, 100, 50, 128 is
            // stored as 25, 50, 100, 128.
            out[0] = static_cast<unsigned char>(in[2] * alpha / 255);
            out[1] = static_cast<unsigned char>(in[1] * alpha / 255);
            out[2] = static_cast<unsigned char>(in[0] * alpha / 255);
            out[3] = static_cast<unsigned char>(alpha);
        }
        picture.width = width;
        picture.height = height;
    }
    stbi_image_free(rgba);
    return picture;
}

// The layered style has to be on before UpdateLayeredWindow, which fails on a window without it.
void ShowPicture(HWND window) {
    ::SetWindowLongW(window, GWL_EXSTYLE, ::GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
    RECT placed = {};
    ::GetWindowRect(window, &placed);
    HDC memory = ::CreateCompatibleDC(nullptr);
    HGDIOBJ previous = ::SelectObject(memory, g_picture.bitmap);
    // Screen coordinates of where the window already stands, so composing the picture does not
    // move it.
    POINT destination = {placed.left, placed.top};
    POINT source = {0, 0};
    SIZE size = {g_picture.width, g_picture.height};
    // The constant 255 adds no fading of its own; transparency comes from the pixels' alpha alone.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::UpdateLayeredWindow(window, nullptr, &destination, &size, memory, &source, 0, &blend, ULW_ALPHA);
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
}

void Navigate(IWebBrowser2* browser, const wchar_t* address) {
    VARIANT url;
    ::VariantInit(&url);
    url.vt = VT_BSTR;
    // Owned by url: VariantClear frees it after the call, going by the VT_BSTR type set above.
    url.bstrVal = ::SysAllocString(address);
    VARIANT empty;
    ::VariantInit(&empty);
    browser->Navigate2(&url, &empty, &empty, &empty, &empty);
    ::VariantClear(&url);
}

// Needs the owner at its final place, since the panel's screen position is worked out from it
// once. With the owner at 100,50 the panel opens at 804,235 and is 619 by 475.
void OpenPanel(HINSTANCE instance, HWND owner) {
    RECT placed = {};
    ::GetWindowRect(owner, &placed);
    const int width = kPanelRect.right - kPanelRect.left;
    const int height = kPanelRect.bottom - kPanelRect.top;
    HWND panel = ::CreateWindowExW(0, kWindowClass, L"", WS_POPUP | WS_VISIBLE, placed.left + kPanelRect.left,
                                   placed.top + kPanelRect.top, width, height, owner, nullptr, instance, nullptr);
    // Window and rectangle must be filled in before the activation below, during which the browser
    // asks the site for both.
    g_site.window = panel;
    g_site.rect = RECT{0, 0, width, height};

    IOleObject* object = nullptr;
    // If the control cannot be created, the panel stays open without a page and the program runs
    // on.
    if (FAILED(::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                  reinterpret_cast<void**>(&object)))) {
        return;
    }
    // The site comes before the verb, because activation reaches the panel through it.
    object->SetClientSite(&g_site);
    object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &g_site, 0, panel, &g_site.rect);
    IWebBrowser2* browser = nullptr;
    if (SUCCEEDED(object->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser)))) {
        Navigate(browser, L"about:blank");
        Navigate(browser, g_address);
        browser->Release();
    }
    // The object stays alive, held by its in-place window, until the
    // process ends.
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // Nothing is drawn here: BeginPaint and EndPaint only validate the window, without which
        // WM_PAINT would keep coming. The pixels come from ShowPicture.
        case WM_PAINT: {
            PAINTSTRUCT paint;
            ::BeginPaint(window, &paint);
            ::EndPaint(window, &paint);
            if (!g_painted && ::GetWindow(window, GW_OWNER) == nullptr) {
                // Set before the calls, so that a paint arriving while they run cannot start them
                // again.
                g_painted = true;
                ShowPicture(window);
                OpenPanel(reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(window, GWLP_HINSTANCE)), window);
            }
            return 0;
        }
        case WM_DESTROY:
            // Only the window without an owner ends the message loop; the panel's end alone does
            // not.
            if (::GetWindow(window, GW_OWNER) == nullptr) ::PostQuitMessage(0);
            return 0;
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

// The order matters: OLE is set up on this thread before the panel creates its control, and the
// address and the picture are in place before the window exists, because its size and its first
// paint depend on them.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    ::OleInitialize(nullptr);
    // All that follows the program's name is taken as one address, unchanged, so quotes around it
    // would become part of it.
    g_address = commandLine;
    g_picture = DecodeLoginPicture(instance);
    if (g_picture.bitmap == nullptr) return 1;

    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    ::RegisterClassExW(&windowClass);

    RECT work = {};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Adding both edges keeps the centre right when the work area does not begin at 0: from 60 to
    // 1920, a picture 1400 wide starts at 290, with 230 free on either side.
    const int x = (work.left + work.right - g_picture.width) / 2;
    const int y = (work.top + work.bottom - g_picture.height) / 2;
    HWND window = ::CreateWindowExW(0, kWindowClass, L"Floor", WS_POPUP | WS_VISIBLE, x, y, g_picture.width,
                                    g_picture.height, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 1;

    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error, so the loop ends on both.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    ::OleUninitialize();
    return 0;
}
