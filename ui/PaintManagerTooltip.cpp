// A window's tooltip: one system tooltip control per window, shown by hand
// (tracking) when the hover time has passed over a control with a tooltip
// text, and hidden when the pointer leaves the window or that control.
#include <windows.h>

#include <commctrl.h>

#include "ui/ControlUI.h"
#include "ui/PaintManagerUI.h"

namespace {

const DWORD kFirstHoverTime = 400;  // milliseconds
const LPARAM kMaxTipWidth = 300;    // pixels; also what makes "<n>" break lines
const UINT_PTR kToolId = 1;

// The version-5 structure size is understood by both common-controls
// generations; the full size is refused where no manifest asks for version 6.
TOOLINFOW MakeToolInfo(HWND hWnd, const wchar_t* text) {
    TOOLINFOW info = {};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    info.hwnd = hWnd;
    info.uId = kToolId;
    info.lpszText = const_cast<wchar_t*>(text);
    return info;
}

HWND CreateToolTipWindow(HWND owner) {
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_TAB_CLASSES};
    ::InitCommonControlsEx(&classes);
    HWND tooltip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr);
    if (tooltip == nullptr) return nullptr;
    TOOLINFOW info = MakeToolInfo(owner, L"");
    ::SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    ::SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
    return tooltip;
}

}  // namespace

DWORD CPaintManagerUI::GetHoverTime() const {
    if (!m_bFirstTooltipShown || m_hwndTooltip == nullptr) return kFirstHoverTime;
    const LRESULT delay = ::SendMessageW(m_hwndTooltip, TTM_GETDELAYTIME, TTDT_INITIAL, 0);
    return delay > 0 ? static_cast<DWORD>(delay) : kFirstHoverTime;
}

void CPaintManagerUI::ShowToolTip(CControlUI* pControl, POINT pt) {
    if (m_hwndTooltip == nullptr) m_hwndTooltip = CreateToolTipWindow(m_hWndPaint);
    if (m_hwndTooltip == nullptr) return;
    m_sToolTipText = pControl->GetToolTip().Str();
    TOOLINFOW info = MakeToolInfo(m_hWndPaint, m_sToolTipText.c_str());
    ::SendMessageW(m_hwndTooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));

    // Below the pointer, where the pointer does not cover it.
    POINT screen = pt;
    ::ClientToScreen(m_hWndPaint, &screen);
    screen.y += ::GetSystemMetrics(SM_CYCURSOR) / 2;
    ::SendMessageW(m_hwndTooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(screen.x, screen.y));
    ::SendMessageW(m_hwndTooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
    m_pTooltipControl = pControl;
    m_bFirstTooltipShown = true;
}

void CPaintManagerUI::HideToolTip() {
    if (m_pTooltipControl == nullptr) return;
    m_pTooltipControl = nullptr;
    if (m_hwndTooltip == nullptr) return;
    TOOLINFOW info = MakeToolInfo(m_hWndPaint, m_sToolTipText.c_str());
    ::SendMessageW(m_hwndTooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
}

void CPaintManagerUI::DestroyToolTip() {
    m_pTooltipControl = nullptr;
    if (m_hwndTooltip != nullptr && ::IsWindow(m_hwndTooltip)) ::DestroyWindow(m_hwndTooltip);
    m_hwndTooltip = nullptr;
}
