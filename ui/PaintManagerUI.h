// The paint manager: one per window, it holds the window's settings, its
// control tree and the names in it, keyboard focus and the controls' input,
// the tooltip, painting, and the window's font and picture tables. Its
// static side belongs to the process: the message loop with the managers it
// looks through, and the toolkit's names for the skin settings that every
// window shares (the modules and the skin package), which the skin store
// keeps.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/AccessibleWindow.h"
#include "ui/DuiString.h"
#include "ui/PaintTables.h"
#include "ui/ScopedWin.h"
#include "ui/UIDefines.h"

class CControlUI;

class CPaintManagerUI {
public:
    CPaintManagerUI();
    ~CPaintManagerUI();

    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    // ---- Window settings ----
    // Attaches the manager to its window. From here until the manager ends
    // or its window does (DetachFromMessageLoop), the message loop gives the
    // window and its child windows the first look at their messages.
    void Init(HWND hWnd);
    // The window's end (WM_NCDESTROY): the message loop no longer finds this
    // manager. The manager's end does the same; both are idempotent.
    void DetachFromMessageLoop();
    HWND GetPaintWindow() const { return m_hWndPaint; }
    SIZE GetClientSize() const;

    // Window settings from the layout document's Window element.
    void SetWindowAttribute(const wchar_t* pstrName, const wchar_t* pstrValue);
    SIZE GetInitSize() const { return m_szInitWindowSize; }
    void SetInitSize(int cx, int cy);  // resizes the window at once, without moving it
    const RECT& GetSizeBox() const { return m_rcSizeBox; }
    void SetSizeBox(const RECT& rcSizeBox) { m_rcSizeBox = rcSizeBox; }
    const RECT& GetCaptionRect() const { return m_rcCaption; }
    void SetCaptionRect(const RECT& rcCaption) { m_rcCaption = rcCaption; }
    SIZE GetRoundCorner() const { return m_szRoundCorner; }
    void SetRoundCorner(int cx, int cy);
    SIZE GetMinInfo() const { return m_szMinWindow; }
    // bktrans: per-pixel transparency through a layered window.
    bool IsBackgroundTransparent() const { return m_bLayered; }
    void SetBackgroundTransparent(bool bTrans) { m_bLayered = bTrans; }

    // ---- Controls and finding ----
    bool AttachDialog(CControlUI* pControl);  // registers every named control
    bool InitControls(CControlUI* pControl, CControlUI* pParent = nullptr);
    void ReapObjects(CControlUI* pControl);   // a control going away
    CControlUI* GetRoot() const { return m_pRoot; }
    CControlUI* FindControl(const wchar_t* pstrName) const;
    CControlUI* FindControl(POINT pt) const;  // the topmost visible, enabled control there

    // Notifications to the window's listeners.
    bool AddNotifier(INotifyUI* pControl);
    bool RemoveNotifier(INotifyUI* pControl);
    void SendNotify(TNotifyUI& Msg);
    void SendNotify(CControlUI* pControl, const wchar_t* pstrMessage, WPARAM wParam = 0, LPARAM lParam = 0);

    // ---- Focus and input ----
    // No control has the focus until the player gives it one: a click, Tab,
    // F6 out of the page.
    CControlUI* GetFocus() const { return m_pFocus; }
    void SetFocus(CControlUI* pControl);
    // Tab: with no button focused the first (backward: the last), else the
    // next (previous); past either end into the page, or round again when
    // there is no page. The focus cue shows.
    bool SetNextTabControl(bool bForward = true);
    // The first button takes the focus with its cue shown, and the window
    // the system's focus (F6 out of the page); false without buttons.
    bool FocusFirstButtonByKeyboard();
    // The same for the first or the last button: Tab out of a panel whose
    // only button stands in for its page goes on in its owner's buttons.
    bool FocusEndButtonByKeyboard(bool bFirst);
    // The control takes the focus with its cue shown, as after Tab.
    bool FocusByKeyboard(CControlUI* pControl);
    // The page takes the keyboard (F6, Tab past the last button): the
    // window a control hosts (the browser's) in this window or in its page
    // window, or the control standing in for a hidden page; false when there
    // is none.
    bool FocusPage();
    // The control that takes the page's place in the keys while the page is
    // hidden (the offline view's retry button: Tab past the last button and
    // F6 reach it, and F6 from it goes back to the buttons); null while the
    // page shows.
    void SetPageStandIn(CControlUI* pControl) { m_pPageStandIn = pControl; }
    // The window whose page is this window's, when it is not this window
    // itself (the login window's page lies in its panel); null for this one.
    void SetPageWindow(HWND hWndPage) { m_hWndPage = hWndPage; }
    // Whether the control, if it has the focus, shows its focus cue now:
    // the window holds the system's focus, and the window's keyboard-cue
    // state shows focus or the system's setting shows cues always.
    bool IsFocusCueShown(const CControlUI* pControl) const;
    // The keyboard-cue state, UISF_* flags, as WM_QUERYUISTATE answers it.
    WORD GetUIState() const { return m_wUIState; }

    bool AddPreMessageFilter(IMessageFilterUI* pFilter);
    bool RemovePreMessageFilter(IMessageFilterUI* pFilter);
    // Key filters come first, before the hosted objects' translation.
    bool AddKeyFilter(IKeyFilterUI* pFilter);
    bool RemoveKeyFilter(IKeyFilterUI* pFilter);
    bool TakeKey(const MSG& msg);
    // Filters of the window's own messages, as its window procedure gets
    // them (timers included), before the controls see them: for a part of
    // the window that keeps its own state (the offline view).
    bool AddMessageFilter(IMessageFilterUI* pFilter);
    bool RemoveMessageFilter(IMessageFilterUI* pFilter);
    bool AddTranslateAccelerator(ITranslateAccelerator* pTranslateAccelerator);
    bool RemoveTranslateAccelerator(ITranslateAccelerator* pTranslateAccelerator);
    bool TranslateAccelerator(MSG* pMsg);

    // A message for this window or one of its child windows, before dispatch.
    bool PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);
    // Painting, layout, mouse and keyboard for the controls.
    bool MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);

    // ---- Accessibility ----
    // The window whose title names this window's client object for screen
    // readers (the panel is named after the login window); null: its own.
    void SetAccessibleNameWindow(HWND hWnd) { m_hWndAccessibleName = hWnd; }
    HWND GetAccessibleNameWindow() const {
        return m_hWndAccessibleName != nullptr ? m_hWndAccessibleName : m_hWndPaint;
    }
    // This window's title changed: readers hear of every client object
    // named after it.
    void OnTitleChanged() const;
    // Made at the first question of a screen reader, never before.
    bool HasAccessibleObject() const { return m_accessible.IsMade(); }

    // ---- The message loop ----
    // Gets and dispatches the thread's messages, giving the toolkit's
    // windows (and hosted browsers' keyboard handling) the first look;
    // returns at WM_QUIT.
    static void MessageLoop();
    // The first look: true when some window consumed the message.
    static bool TranslateMessage(const MSG* pMsg);

    // ---- Painting ----
    void NeedUpdate() { m_bUpdateNeeded = true; }
    void Invalidate(const RECT& rcItem);
    // Paints the whole tree into a 32-bit top-down DIB of the client size
    // (used by layered painting and by tests that look at pixels).
    void RenderTo(HDC hDC, const RECT& rcPaint);

    // ---- Images and fonts ----
    // Fonts: the window's default font is DEFAULT_GUI_FONT; Font elements
    // add entries, index 0 first.
    HFONT AddFont(const wchar_t* pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
                  bool bDefault = false);
    HFONT GetFont(int index) const;  // the default font for -1 or an unknown index
    HFONT GetDefaultFont() const;
    // The line height (tmHeight) of a font of the table, as GetFont picks it.
    int GetFontTextHeight(int index) const;
    int GetFontCount() const { return m_fonts.Count(); }
    DWORD GetDefaultFontColor() const { return kDefaultFontColor; }
    DWORD GetDefaultDisabledColor() const { return kDefaultDisabledColor; }

    // The window's picture table, keyed by the file text as written. The
    // first background the first paint draws is decoded ahead, from the
    // moment the layout is attached, and joins the table when that paint
    // (or GetImageEx) asks for it.
    const TImageInfo* GetImage(const wchar_t* bitmap) const;
    // Returns the cached picture or loads it (its bytes from the skin store,
    // package first, then the file text as a path; then the renderer's
    // decoder); null when it cannot be loaded, which is remembered: the
    // window does not try that file text again. Pictures have no resource
    // type: the type is not looked at.
    const TImageInfo* GetImageEx(const wchar_t* bitmap, const wchar_t* type = nullptr, DWORD mask = 0);
    // Takes ownership of the bitmap; fails if the name has a picture.
    const TImageInfo* AddImage(const wchar_t* bitmap, HBITMAP hBitmap, int iWidth, int iHeight, bool bAlpha);
    // Each file text the window has loaded a picture for, successfully or
    // not, with how often it did: once, for a window's whole life (a
    // decoding started ahead is that once).
    std::map<std::wstring, int> GetImageLoadCounts() const;

    // ---- Process-wide skin settings ----
    // Kept by the skin store (ui/SkinPackage.h), under the toolkit's names.
    // The module that icons and menus come from, and the one that holds the
    // skin package and the configuration document.
    static void SetInstance(HINSTANCE instance);
    static HINSTANCE GetInstance();
    static void SetResourceDll(HINSTANCE instance);
    // The instance module when no resource module was set.
    static HINSTANCE GetResourceDll();
    // Opens the skin package in memory on the caller's bytes (which must
    // outlive the process's windows); does nothing once one is open.
    static void SetResourceZip(const void* pVoid, unsigned int len);

private:
    void DecodeBackgroundAhead();

    // Input.
    static bool RunFilters(std::vector<IMessageFilterUI*> filters, UINT uMsg, WPARAM wParam, LPARAM lParam,
                           LRESULT& lRes);
    void OnMouseMove(POINT pt, WPARAM wParam);
    void OnMouseHover(POINT pt);
    void OnMouseLeave();
    void OnButtonDown(UINT uMsg, POINT pt, WPARAM wParam);
    void OnButtonUp(POINT pt, WPARAM wParam);
    bool OnSetCursor(LPARAM lParam, LRESULT& lRes);
    void OnKey(UINT uMsg, WPARAM wParam);
    // F6 where the key was pressed: from the window into its page, from
    // the page back to the buttons.
    void SwitchBetweenButtonsAndPage(HWND hWndKey);
    std::vector<CControlUI*> FocusableControls() const;
    bool HasButtonsBesidesPageStandIn() const;
    void ChangeUIState(WORD action, WORD flags);
    void OnChangeUIState(WPARAM wParam);
    void OnUpdateUIState(WPARAM wParam);
    void TrackMouse();
    void SendEvent(CControlUI* pControl, int type, POINT pt, WPARAM wParam);

    // Tooltip.
    DWORD GetHoverTime() const;
    void ShowToolTip(CControlUI* pControl, POINT pt);
    void HideToolTip();
    void DestroyToolTip();

    // Painting.
    void LayoutIfNeeded();
    void PaintLayered();
    void PaintDoubleBuffered(HDC hDC, const RECT& rcPaint);
    bool OnPaint();

    HWND m_hWndPaint = nullptr;
    CControlUI* m_pRoot = nullptr;
    CControlUI* m_pFocus = nullptr;
    CControlUI* m_pEventHover = nullptr;
    CControlUI* m_pEventClick = nullptr;
    POINT m_ptLastMousePos = {-1, -1};
    bool m_bUpdateNeeded = true;
    bool m_bFirstLayout = true;
    bool m_bWindowFocusNeeded = true;  // the first paint takes the system's focus
    HWND m_hWndPage = nullptr;
    CControlUI* m_pPageStandIn = nullptr;
    HWND m_hWndAccessibleName = nullptr;
    // The cues stay hidden until keyboard navigation shows them.
    WORD m_wUIState = UISF_HIDEFOCUS;
    AccessibleWindowLink m_accessible;
    bool m_bLayered = false;
    bool m_bMouseTracking = false;
    SIZE m_szInitWindowSize = {0, 0};
    SIZE m_szMinWindow = {0, 0};
    SIZE m_szRoundCorner = {0, 0};
    RECT m_rcSizeBox = {0, 0, 0, 0};
    RECT m_rcCaption = {0, 0, 0, 0};
    HWND m_hwndTooltip = nullptr;
    CControlUI* m_pTooltipControl = nullptr;
    bool m_bFirstTooltipShown = false;
    CFontTable m_fonts;
    HFONT m_hDefaultFont = nullptr;        // the system font below, or a Font marked default
    ScopedFont m_systemDefaultFont;  // DEFAULT_GUI_FONT with DEFAULT_CHARSET
    std::wstring m_sToolTipText;           // the tooltip control copies it, but keep it for updates
    CPictureTable m_pictures;
    std::map<std::wstring, CControlUI*> m_mNameHash;
    std::vector<INotifyUI*> m_aNotifiers;
    std::vector<IMessageFilterUI*> m_aPreMessageFilters;
    std::vector<IKeyFilterUI*> m_aKeyFilters;
    std::vector<IMessageFilterUI*> m_aMessageFilters;
    std::vector<ITranslateAccelerator*> m_aTranslateAccelerators;
};
