// What a window shows in its browser's place while the browser's server
// cannot be reached, and the retries that bring the page back: a skinned
// view from the skin's optional "offline.xml" (a label "offlineText", a
// button "retrybtn", a background), built beside the browser in the same
// layout the first time a page fails, and a retry on the button, by itself
// after growing waits, and never by itself for a page that posted data.
#pragma once

#include <windows.h>

#include <exdisp.h>

#include <cstdint>

#include "ui/ComPtr.h"
#include "ui/ControlNames.h"
#include "ui/DuiString.h"
#include "ui/UIDefines.h"

class CButtonUI;
class CControlUI;
class CPaintManagerUI;
class CWebBrowserUI;

// The view's layout document and the controls it looks up there are named
// in ui/ControlNames.h.

// A top-level NavigateError status that says the server cannot be reached.
bool IsUnreachableStatus(long status);
// One that says the page arrived, although as an error: an HTTP status (the
// server answered) or a page of which no document could be made.
bool IsArrivalStatus(long status);

// The waits before the automatic retries: 2, 4, 8, 16, then 30 s for good.
constexpr unsigned kRetryWaitsMs[] = {2000, 4000, 8000, 16000, 30000};
// The random part's range: 0 to kRetryRandomRange - 1.
constexpr unsigned kRetryRandomRange = 65536;
// The wait before retry number `retry` (0 is the first), lengthened by
// random / kRetryRandomRange of a quarter of it: never shorter than the
// schedule, never a quarter longer, so clients that lost the same server
// do not come back to it in step.
unsigned RetryWaitMs(unsigned retry, unsigned random);

// The one-shot timer the view waits with. Replaceable, so that a test of
// the schedule does not wait on real time.
class RetryClock {
public:
    virtual ~RetryClock() = default;
    // After delayMs the window gets WM_TIMER with the id; a later Start
    // replaces an earlier one.
    virtual void Start(HWND hWnd, UINT_PTR id, UINT delayMs) = 0;
    virtual void Stop(HWND hWnd, UINT_PTR id) = 0;
};
// Null restores the system's timers. Answers the clock that was in place.
RetryClock* SetRetryClock(RetryClock* clock);

// The view's timer id among the window's timers.
constexpr UINT_PTR kRetryTimerId = 0x0FF1;

class COfflineView : public IMessageFilterUI {
public:
    COfflineView() = default;
    ~COfflineView();
    COfflineView(const COfflineView&) = delete;
    COfflineView& operator=(const COfflineView&) = delete;

    // Watches the window's browser; the texts are copied. Nothing is built
    // until a page fails.
    void Attach(CPaintManagerUI& manager, CWebBrowserUI& browser, const wchar_t* offlineText,
                const wchar_t* retryCommand);

    // The browser's events, as the window's handler gets them.
    void BeforeNavigate2(IDispatch* pDisp, VARIANT* url, VARIANT* postData, VARIANT* headers);
    void NavigateError(IDispatch* pDisp, VARIANT* url, VARIANT* statusCode, VARIANT_BOOL* cancel);
    void NavigateComplete2(IDispatch* pDisp);

    // From now on no failure shows the view and nothing is retried.
    void Retire();

    bool IsShown() const { return m_bShown; }
    // Navigates again to the address that failed, with its post data; false
    // when the last page did not fail.
    bool RetryNow();

    // The address of the page that failed; empty while none has.
    const CDuiString& FailedAddress() const { return m_sFailedAddress; }
    // The view's root, null before it was first needed.
    CControlUI* Root() const { return m_pRoot; }

    // A click the window was told of: true, having retried, when it was on
    // the retry button. Handed on by the window, not heard by the view
    // itself: a window whose click ends it (its exit question, answered
    // from outside) must be the last to hear of it.
    bool OnClick(CControlUI* sender);
    // The timer, and the window shown, hidden or going.
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

private:
    bool IsTopFrame(IDispatch* pDisp) const;
    HWND BrowserWindow() const;
    bool Build();
    CControlUI* BuildFromSkin();
    CControlUI* BuildDefault();
    void Show(bool pageHadFocus);
    void Hide();
    enum WindowState { kWindowAsItIs, kWindowShowing };
    void ArmNextRetry(WindowState state = kWindowAsItIs);
    void StopTimer();
    unsigned NextRandom();
    void Forget();

    CPaintManagerUI* m_pManager = nullptr;
    CWebBrowserUI* m_pBrowser = nullptr;
    CDuiString m_sOfflineText;
    CDuiString m_sRetryCommand;
    CControlUI* m_pRoot = nullptr;
    CButtonUI* m_pRetryButton = nullptr;

    // The top-level navigation under way, as BeforeNavigate2 told it.
    CDuiString m_sPendingAddress;
    ScopedVariant m_pendingPostData;
    ScopedVariant m_pendingHeaders;
    // The page that failed: its address, and what it posted.
    CDuiString m_sFailedAddress;
    ScopedVariant m_failedPostData;
    ScopedVariant m_failedHeaders;

    bool m_bShown = false;
    bool m_bRetired = false;
    bool m_bTimerRunning = false;
    // Automatic retries since the page failed, for the schedule.
    unsigned m_nRetries = 0;
    std::uint32_t m_nRandomState = 0;
};
