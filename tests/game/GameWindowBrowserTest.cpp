// The game window's side of its browser: the refresh button reloads the
// current page, and the title label shows the game's name once a page with
// a title of its own has completed.
#include <gtest/gtest.h>

#include <exdispid.h>

#include "tests/game/GameWindowFixture.h"
#include "tests/support/EnglishBrand.h"
#include "tests/support/EventArguments.h"
#include "tests/support/FakeDocument.h"

namespace {

using window_test::PumpQueued;
using window_test::PumpUntil;

// A document whose title the test sets; reading it can also fail.
class TitledDocument : public FakeDocument {
public:
    TitledDocument(CallLog& log, const wchar_t* title, HRESULT answer = S_OK)
        : FakeDocument(log, nullptr, nullptr), m_title(title), m_answer(answer) {}
    HRESULT STDMETHODCALLTYPE get_title(BSTR* p) override {
        if (p == nullptr) return E_POINTER;
        *p = nullptr;
        // The out pointer is already null here, so a caller that ignores the failure finds no
        // string to read or free.
        if (FAILED(m_answer)) return m_answer;
        *p = ::SysAllocString(m_title.c_str());
        return S_OK;
    }

private:
    std::wstring m_title;
    HRESULT m_answer;
};

// Drives the title label by playing the browser's part: a test sets a document, fires the
// completion event and reads the label's text.
class GameWindowBrowser : public game_test::GameWindowTest {
protected:
    // The browser completes a navigation with this document as its current one.
    void CompleteWith(FakeDocument* pDocument) {
        browser.SetDocument(pDocument);
        EventArgumentBuilder arguments;
        arguments.Dispatch(nullptr).TextByReference(kGameAddress);
        ASSERT_EQ(browser.Fire(DISPID_NAVIGATECOMPLETE2, arguments.Arguments()), S_OK);
        // The documents live on the test's stack, so the browser must let go of them before the
        // test ends.
        browser.SetDocument(nullptr);
    }

    std::wstring TitleText() {
        CControlUI* label = Control(L"titelLabel");
        // A missing label gives a text that no test expects, so even a check for an empty title
        // fails on it.
        return label != nullptr ? label->GetText().Str() : L"(no label)";
    }
};

TEST_F(GameWindowBrowser, RefreshReloadsTheCurrentPageCompletely) {
    // Drops what the log gathered before the click, so the check for Navigate2 below sees only
    // what the click caused.
    log.Clear();
    Click(L"refreshbtn");
    ASSERT_TRUE(PumpUntil([&] { return !log.StartingWith(L"Refresh2").empty(); }));
    ASSERT_TRUE(PumpQueued());
    // Comparing the whole list also proves that one click reloads only once.
    EXPECT_EQ(log.StartingWith(L"Refresh2"), std::vector<std::wstring>{L"Refresh2 vt 3 3"});
    EXPECT_TRUE(log.StartingWith(L"Navigate2").empty()) << "the current page, not the home page";
}

TEST_F(GameWindowBrowser, EnterAfterARefreshReloadsAgain) {
    Click(L"refreshbtn");
    // Enter is posted only after the first reload is logged, so the second can come only from the
    // key.
    ASSERT_TRUE(PumpUntil([&] { return log.StartingWith(L"Refresh2").size() == 1; }));
    ::PostMessageW(hWnd, WM_KEYDOWN, VK_RETURN, 1);
    ASSERT_TRUE(PumpUntil([&] { return log.StartingWith(L"Refresh2").size() == 2; }));
}

TEST_F(GameWindowBrowser, TheTitleShowsTheGameNameOnceAPageHasATitle) {
    TitledDocument untitled(log, L"");
    TitledDocument unreadable(log, L"a title nobody reads", E_FAIL);
    TitledDocument titled(log, L"世界 Lobby");

    // The order matters: the name stays once shown, so the three cases that must leave the label
    // empty come before the titled page.
    EXPECT_EQ(TitleText(), L"");
    CompleteWith(nullptr);
    EXPECT_EQ(TitleText(), L"") << "no document";
    CompleteWith(&untitled);
    EXPECT_EQ(TitleText(), L"") << "an empty title";
    CompleteWith(&unreadable);
    EXPECT_EQ(TitleText(), L"") << "a title that cannot be read";

    CompleteWith(&titled);
    EXPECT_EQ(TitleText(), L"Corvanth") << "the page's own title is never shown";

    CompleteWith(&untitled);
    CompleteWith(nullptr);
    EXPECT_EQ(TitleText(), L"Corvanth") << "a later page without a title cleared it";

    // A count above zero would mean that the window or the browser still points at a document
    // about to leave the stack.
    EXPECT_EQ(untitled.References(), 0);
    EXPECT_EQ(titled.References(), 0);
    EXPECT_EQ(unreadable.References(), 0);
}

TEST_F(GameWindowBrowser, TheTitleShowsTheBrandsWindowTitleOnceAPageHasATitle) {
    // The window already exists when the texts change, so the title must be looked up when the
    // page completes and not when the window is made.
    const game_test::EnglishBrandTexts brand;
    ASSERT_TRUE(brand.IsRead());
    TitledDocument titled(log, L"Lobby");

    CompleteWith(&titled);

    EXPECT_EQ(TitleText(), english_brand::kWindowTitle);
}

}  // namespace
