// Layout at paint time and the two ways a window paints: double-buffered
// through an off-screen bitmap, or, with bktrans, as a layered window whose
// per-pixel alpha comes from the pictures.
#include <cstring>
#include <vector>

#include "ui/ControlUI.h"
#include "ui/GdiHandles.h"
#include "ui/PaintManagerUI.h"
#include "ui/RenderEngine.h"

namespace {

CControlUI* CollectUpdateNeededProc(CControlUI* pControl, void* pData) {
    if (pControl->IsUpdateNeeded()) static_cast<std::vector<CControlUI*>*>(pData)->push_back(pControl);
    return nullptr;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

void CPaintManagerUI::LayoutIfNeeded() {
    if (!m_bUpdateNeeded || m_pRoot == nullptr || m_hWndPaint == nullptr) return;
    RECT rcClient = {0, 0, 0, 0};
    ::GetClientRect(m_hWndPaint, &rcClient);
    // A window without area keeps its pending layout for when it gets one.
    if (::IsRectEmpty(&rcClient)) return;
    m_bUpdateNeeded = false;

    if (m_pRoot->IsUpdateNeeded() || !SameRect(m_pRoot->GetPos(), rcClient)) {
        m_pRoot->SetPos(rcClient);
    } else {
        // Only what changed: each marked container lays its children out
        // again inside the rectangle it already has.
        std::vector<CControlUI*> marked;
        m_pRoot->FindControl(CollectUpdateNeededProc, &marked, UIFIND_VISIBLE | UIFIND_ME_FIRST);
        for (CControlUI* control : marked) control->SetPos(control->GetPos());
    }

    if (m_bFirstLayout) {
        m_bFirstLayout = false;
        SendNotify(m_pRoot, L"windowinit");
    }
}

void CPaintManagerUI::RenderTo(HDC hDC, const RECT& rcPaint) {
    LayoutIfNeeded();
    if (m_pRoot != nullptr) m_pRoot->DoPaint(hDC, rcPaint);
}

void CPaintManagerUI::Invalidate(const RECT& rcItem) {
    if (m_hWndPaint != nullptr) ::InvalidateRect(m_hWndPaint, &rcItem, FALSE);
}

bool CPaintManagerUI::OnPaint() {
    if (m_pRoot == nullptr) {
        ScopedPaint validate(m_hWndPaint);
        return true;
    }
    if (m_bLayered) {
        const LONG_PTR exStyle = ::GetWindowLongPtrW(m_hWndPaint, GWL_EXSTYLE);
        if ((exStyle & WS_EX_LAYERED) == 0) ::SetWindowLongPtrW(m_hWndPaint, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    }
    // Layout before BeginPaint: what it invalidates joins this paint.
    LayoutIfNeeded();
    if (m_bFocusNeeded) SetNextTabControl();

    ScopedPaint paint(m_hWndPaint);
    if (m_bLayered) {
        PaintLayered();
    } else {
        PaintDoubleBuffered(paint.Get(), paint.PaintRect());
    }
    return true;
}

void CPaintManagerUI::PaintLayered() {
    RECT rcClient = {0, 0, 0, 0};
    ::GetClientRect(m_hWndPaint, &rcClient);
    const int width = rcClient.right - rcClient.left;
    const int height = rcClient.bottom - rcClient.top;
    if (width <= 0 || height <= 0) return;

    ScopedMemoryDC memory(nullptr);
    BYTE* bits = nullptr;
    ScopedBitmap surface(CRenderEngine::CreateARGB32Bitmap(memory.Get(), width, height, &bits));
    if (!surface.IsValid() || bits == nullptr) return;
    // A fresh, fully transparent surface each time: nothing of an earlier
    // paint may show through translucent pixels.
    std::memset(bits, 0, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    ScopedSelectObject select(memory.Get(), surface.Get());
    RenderTo(memory.Get(), rcClient);

    RECT rcWindow = {0, 0, 0, 0};
    ::GetWindowRect(m_hWndPaint, &rcWindow);
    POINT ptDestination = {rcWindow.left, rcWindow.top};
    POINT ptSource = {0, 0};
    SIZE size = {width, height};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::UpdateLayeredWindow(m_hWndPaint, nullptr, &ptDestination, &size, memory.Get(), &ptSource, 0, &blend,
                          ULW_ALPHA);
}

void CPaintManagerUI::PaintDoubleBuffered(HDC hDC, const RECT& rcPaint) {
    RECT rcClient = {0, 0, 0, 0};
    ::GetClientRect(m_hWndPaint, &rcClient);
    const int width = rcClient.right - rcClient.left;
    const int height = rcClient.bottom - rcClient.top;
    if (width <= 0 || height <= 0 || ::IsRectEmpty(&rcPaint)) return;

    ScopedMemoryDC memory(hDC);
    BYTE* bits = nullptr;
    ScopedBitmap buffer(CRenderEngine::CreateARGB32Bitmap(hDC, width, height, &bits));
    if (!buffer.IsValid()) {
        RenderTo(hDC, rcPaint);  // better flicker than nothing
        return;
    }
    ScopedSelectObject select(memory.Get(), buffer.Get());
    RenderTo(memory.Get(), rcPaint);
    ::BitBlt(hDC, rcPaint.left, rcPaint.top, rcPaint.right - rcPaint.left, rcPaint.bottom - rcPaint.top,
             memory.Get(), rcPaint.left, rcPaint.top, SRCCOPY);
}
