// A browser control on a real window, hosting the scripted fake browser.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "tests/ui/browser/BrowserTestSupport.h"
#include "tests/support/CallLog.h"
#include "tests/support/FakeBrowser.h"
#include "tests/support/FakeDocument.h"
#include "ui/WebBrowserUI.h"

class FakeBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(registration.IsRegistered());
        window.Manager().AddNotifier(&notifier);
        control.reset(NewControl(kFakeBrowserClsidText, L"true", L"http://home.test/start"));
    }
    void TearDown() override {
        control.reset();
        window.Manager().RemoveNotifier(&notifier);
    }

    CWebBrowserUI* NewControl(const wchar_t* pstrClsid, const wchar_t* pstrAutoNavi, const wchar_t* pstrHomePage) {
        CWebBrowserUI* pControl = new CWebBrowserUI();
        pControl->SetName(L"WebBrowser");
        pControl->SetAttribute(L"clsid", pstrClsid);
        pControl->SetAttribute(L"autonavi", pstrAutoNavi);
        pControl->SetAttribute(L"delaycreate", L"true");
        pControl->SetHomePage(pstrHomePage);
        pControl->SetManager(&window.Manager(), nullptr, false);
        return pControl;
    }

    // Lays the control out, which creates the browser, and forgets the
    // calls creation made.
    void CreateAndClearLog() {
        control->SetPos(kBrowserRect);
        ASSERT_NE(control->GetWebBrowser2(), nullptr);
        ASSERT_NE(browser.Sink(), nullptr);
        log.Clear();
    }

    const RECT kBrowserRect = {10, 20, 310, 220};

    // Declared first so that it outlives the control.
    CallLog log;
    FakeBrowser browser{log};
    FakeBrowserRegistration registration{browser, log};
    BrowserTestWindow window{400, 300};
    RecordingNotifier notifier{log};
    RecordingHandler handler{log};
    std::unique_ptr<CWebBrowserUI> control;
};
