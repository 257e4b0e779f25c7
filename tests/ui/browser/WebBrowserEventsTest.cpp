// The control's dispatch interface: which browser events reach the handler
// and how, the ambient answer, and what the control does to documents.
#include <exdispid.h>
#include <mshtmdid.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ui/browser/BrowserFixture.h"
#include "tests/support/EventArguments.h"
#include "ui/ComPtr.h"

namespace {

using Entries = std::vector<std::wstring>;

// One row of the event table. `build` fills a fresh argument list, and `expectedCalls` has to
// match the whole log the event leaves, so an empty list claims that nothing was logged at all,
// neither by the handler nor by the browser.
struct EventCase {
    const char* name;
    DISPID dispid;
    std::function<void(EventArgumentBuilder&, IDispatch* pFrame)> build;
    HRESULT expectedResult;
    Entries expectedCalls;
};

TEST_F(FakeBrowserTest, EachDispidReachesItsHandlerOperation) {
    control->SetWebBrowserEventHandler(&handler);
    // From here on the log holds only what the events cause, which is why the handler is set first
    // and the entries can be compared exactly.
    CreateAndClearLog();
    IDispatch* pFrame = static_cast<IWebBrowser2*>(&browser);

    // The expected logs tell three outcomes apart. An event may reach the handler, may be accepted
    // with S_OK but not passed on (StatusTextChange, DocumentComplete), or may be refused with an
    // error and an empty log. No document is shown here, so NavigateComplete2 logs the
    // get_Document query and the handler's call but no SetUIHandler between them. VARIANT_TRUE is
    // -1, hence "CommandStateChange 2 -1".
    const std::vector<EventCase> cases = {
        {"BeforeNavigate2", DISPID_BEFORENAVIGATE2,
         [](EventArgumentBuilder& a, IDispatch* f) {
             // The event has seven arguments, in the order of its declaration: frame, URL, flags,
             // target frame, post data, headers, cancel flag. The short row further down stops
             // after two and has to be refused before the handler sees its URL.
             a.Dispatch(f).TextByReference(L"http://a.test/").LongByReference(0).EmptyByReference();
             a.EmptyByReference().EmptyByReference().Cancel();
         },
         S_OK, {L"BeforeNavigate2 http://a.test/"}},
        {"NavigateError", DISPID_NAVIGATEERROR,
         [](EventArgumentBuilder& a, IDispatch* f) {
             a.Dispatch(f).TextByReference(L"http://b.test/").TextByReference(L"main").LongByReference(404).Cancel();
         },
         S_OK, {L"NavigateError http://b.test/ frame=main status=404"}},
        {"NavigateComplete2", DISPID_NAVIGATECOMPLETE2,
         [](EventArgumentBuilder& a, IDispatch* f) { a.Dispatch(f).TextByReference(L"http://c.test/"); },
         S_OK, {L"get_Document", L"NavigateComplete2 http://c.test/ WebBrowser"}},
        {"NewWindow3", DISPID_NEWWINDOW3,
         [](EventArgumentBuilder& a, IDispatch*) {
             // The order differs from the other navigation events: the place for the new window's
             // object and the cancel flag come first, then the flags and the two URLs.
             a.DispatchPlace().Cancel().Long(6, VT_UI4).Text(L"http://ctx.test/").Text(L"http://new.test/");
         },
         S_OK, {L"NewWindow3 flags=6 http://ctx.test/ http://new.test/ place"}},
        {"CommandStateChange", DISPID_COMMANDSTATECHANGE,
         [](EventArgumentBuilder& a, IDispatch*) { a.Long(2).Bool(VARIANT_TRUE); },
         S_OK, {L"CommandStateChange 2 -1"}},
        {"StatusTextChange", DISPID_STATUSTEXTCHANGE,
         [](EventArgumentBuilder& a, IDispatch*) { a.Text(L"Done"); }, S_OK, {}},
        {"DocumentComplete", DISPID_DOCUMENTCOMPLETE,
         [](EventArgumentBuilder& a, IDispatch* f) { a.Dispatch(f).TextByReference(L"http://d.test/"); },
         S_OK, {L"get_Document"}},
        {"TitleChange", DISPID_TITLECHANGE,
         [](EventArgumentBuilder& a, IDispatch*) { a.Text(L"标题 title"); }, S_OK, {L"TitleChange 标题 title"}},
        {"WindowSetLeft", DISPID_WINDOWSETLEFT, [](EventArgumentBuilder& a, IDispatch*) { a.Long(-40); }, S_OK,
         {L"WindowSetLeft -40"}},
        {"WindowSetTop", DISPID_WINDOWSETTOP, [](EventArgumentBuilder& a, IDispatch*) { a.Long(30); }, S_OK,
         {L"WindowSetTop 30"}},
        {"WindowSetWidth", DISPID_WINDOWSETWIDTH, [](EventArgumentBuilder& a, IDispatch*) { a.Long(640); }, S_OK,
         {L"WindowSetWidth 640"}},
        {"WindowSetHeight", DISPID_WINDOWSETHEIGHT, [](EventArgumentBuilder& a, IDispatch*) { a.Long(480); }, S_OK,
         {L"WindowSetHeight 480"}},
        {"WindowClosing", DISPID_WINDOWCLOSING,
         [](EventArgumentBuilder& a, IDispatch*) { a.Bool(VARIANT_TRUE).Cancel(); }, S_OK, {L"WindowClosing -1"}},
        {"WindowSetWidth without its number", DISPID_WINDOWSETWIDTH, [](EventArgumentBuilder&, IDispatch*) {},
         DISP_E_BADPARAMCOUNT, {}},
        {"ProgressChange is never reported", DISPID_PROGRESSCHANGE,
         [](EventArgumentBuilder& a, IDispatch*) { a.Long(1).Long(2); }, DISP_E_MEMBERNOTFOUND, {}},
        {"BeforeNavigate2 with too few arguments", DISPID_BEFORENAVIGATE2,
         [](EventArgumentBuilder& a, IDispatch* f) { a.Dispatch(f).TextByReference(L"http://short.test/"); },
         DISP_E_BADPARAMCOUNT, {}},
        {"NavigateError without arguments", DISPID_NAVIGATEERROR, [](EventArgumentBuilder&, IDispatch*) {},
         DISP_E_BADPARAMCOUNT, {}},
    };
    for (const EventCase& c : cases) {
        // Log and arguments start afresh for each row, so a row's entries cannot leak into the
        // next one and rows may be added or moved freely.
        log.Clear();
        EventArgumentBuilder arguments;
        c.build(arguments, pFrame);
        // EXPECT rather than ASSERT lets the loop go on after a bad row; the row's name in the
        // message tells which one failed.
        EXPECT_EQ(browser.Fire(c.dispid, arguments.Arguments()), c.expectedResult) << c.name;
        EXPECT_EQ(log.Entries(), c.expectedCalls) << c.name;
    }
}

TEST_F(FakeBrowserTest, TheHandlerWritesThroughTheBrowsersCancelFlag) {
    handler.sCancelWhenUrlContains = L"stop";
    control->SetWebBrowserEventHandler(&handler);
    CreateAndClearLog();
    for (const wchar_t* url : {L"http://go.test/", L"http://stop.test/"}) {
        EventArgumentBuilder arguments;
        arguments.Dispatch(nullptr).TextByReference(url).EmptyByReference().EmptyByReference();
        arguments.EmptyByReference().EmptyByReference().Cancel();
        ASSERT_EQ(browser.Fire(DISPID_BEFORENAVIGATE2, arguments.Arguments()), S_OK);
        // The flag is read back from the caller's side after the event has returned. VARIANT_TRUE
        // for the second URL shows that the handler's decision went through the by-reference
        // argument, and VARIANT_FALSE for the first that the flag is not set for every navigation.
        EXPECT_EQ(arguments.CancelValue(), std::wstring(url).find(L"stop") != std::wstring::npos ? VARIANT_TRUE
                                                                                                 : VARIANT_FALSE)
            << url;
    }
}

TEST_F(FakeBrowserTest, AnInterfaceIdOtherThanNullIsRefused) {
    control->SetWebBrowserEventHandler(&handler);
    CreateAndClearLog();
    EventArgumentBuilder arguments;
    arguments.Dispatch(nullptr).TextByReference(L"http://a.test/").EmptyByReference().EmptyByReference();
    arguments.EmptyByReference().EmptyByReference().Cancel();
    // The interface id parameter of IDispatch::Invoke is reserved and has to be IID_NULL. Even the
    // events interface's own id is refused, although that is the interface being served.
    for (const IID* iid : {&IID_IDispatch, &DIID_DWebBrowserEvents2, &IID_IUnknown}) {
        EXPECT_EQ(browser.Fire(DISPID_BEFORENAVIGATE2, arguments.Arguments(), *iid), E_INVALIDARG);
        // The ambient property is asked with the same wrong ids, so the refusal covers property
        // queries as well as events.
        EXPECT_EQ(browser.Fire(DISPID_AMBIENT_DLCONTROL, {}, *iid), E_INVALIDARG);
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(FakeBrowserTest, TheAmbientDownloadControlIsImagesAndVideos) {
    CreateAndClearLog();
    // The browser finds the ambient properties on its client site, so the test goes the same way:
    // from the site the control gave the browser to that site's IDispatch.
    ComPtr<IOleClientSite> site(browser.ClientSite());
    ComPtr<IDispatch> ambient = site.As<IDispatch>(IID_IDispatch);
    ASSERT_TRUE(ambient);
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    ASSERT_EQ(ambient->Invoke(DISPID_AMBIENT_DLCONTROL, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                              &result, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    // 48 is 16 + 32, DLCTL_DLIMAGES and DLCTL_VIDEOS. The value is compared whole, so any further
    // bit, such as one that forbids scripts, would fail the test.
    EXPECT_EQ(result.lVal, 48);
    // An ambient property the control does not supply has to be reported as not found rather than
    // answered with S_OK, which would make the browser take the result as a real setting.
    EXPECT_EQ(ambient->Invoke(DISPID_AMBIENT_USERMODE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                              &result, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
}

TEST_F(FakeBrowserTest, EventsWithoutAHandlerAreDropped) {
    FakeDocument document(log, nullptr, nullptr);
    // Declared after the document, so it is destroyed before it and the browser never shows a
    // document that no longer exists.
    ShownDocument shown(browser, &document);
    CreateAndClearLog();
    EventArgumentBuilder navigate;
    navigate.Dispatch(nullptr).TextByReference(L"http://a.test/").EmptyByReference().EmptyByReference();
    navigate.EmptyByReference().EmptyByReference().Cancel();
    EventArgumentBuilder complete;
    complete.Dispatch(nullptr).TextByReference(L"http://a.test/");
    EventArgumentBuilder newWindow;
    // The same arguments as in a handled NewWindow3, so the only difference from the table's row
    // is that nobody is there to take the event.
    newWindow.DispatchPlace().Cancel().Long(0).Text(L"").Text(L"http://popup.test/");

    EXPECT_EQ(browser.Fire(DISPID_BEFORENAVIGATE2, navigate.Arguments()), S_OK);
    EXPECT_EQ(browser.Fire(DISPID_NEWWINDOW3, newWindow.Arguments()), S_OK);
    EXPECT_EQ(browser.Fire(DISPID_NAVIGATECOMPLETE2, complete.Arguments()), S_OK);

    // With no handler nobody writes to the flags. They keep the value they were built with, which
    // lets the navigation and the popup go ahead.
    EXPECT_EQ(navigate.CancelValue(), VARIANT_FALSE);
    EXPECT_EQ(newWindow.CancelValue(), VARIANT_FALSE);
    // The document still gets its host: that is the control's, not the handler's.
    EXPECT_EQ(log.Entries(), (Entries{L"get_Document", L"document.SetUIHandler"}));
}

TEST_F(FakeBrowserTest, NavigateCompleteInstallsTheHostBeforeTellingTheHandler) {
    FakeDocument document(log, nullptr, nullptr);
    ShownDocument shown(browser, &document);
    control->SetWebBrowserEventHandler(&handler);
    CreateAndClearLog();
    EventArgumentBuilder arguments;
    arguments.Dispatch(nullptr).TextByReference(L"http://c.test/");

    ASSERT_EQ(browser.Fire(DISPID_NAVIGATECOMPLETE2, arguments.Arguments()), S_OK);

    // The order is the point here: when the handler hears of the navigation, the document already
    // has its host.
    const Entries expected = {L"get_Document", L"document.SetUIHandler", L"NavigateComplete2 http://c.test/ WebBrowser"};
    EXPECT_EQ(log.Entries(), expected);
    ComPtr<IOleClientSite> site(browser.ClientSite());
    ComPtr<IDocHostUIHandler> hostHandler = site.As<IDocHostUIHandler>(IID_IDocHostUIHandler);
    ASSERT_TRUE(hostHandler);
    // Both pointers are of the same interface type, and one of them was obtained from the client
    // site, so equality shows that the site's own object was installed on the document.
    EXPECT_EQ(document.UIHandler(), hostHandler.Get()) << "the control's own host, not the event handler";
    // A count of zero means that each reference taken during the event has been given back, so the
    // control does not prolong the life of a page the browser has left.
    EXPECT_EQ(document.References(), 0) << "the document is not kept";
}

// The three flags tell how far the chain from document to body to style reaches. Styling has to
// stop quietly at the first missing link: with a body but no style, `body.scroll=no` is still
// written and the three style entries are missing.
struct StylingCase {
    const char* name;
    bool hasDocument;
    bool hasBody;
    bool hasStyle;
    Entries expected;
};

TEST_F(FakeBrowserTest, DocumentCompleteStylesTheBodyOfTheTopLevelDocument) {
    control->SetWebBrowserEventHandler(&handler);
    CreateAndClearLog();
    const StylingCase cases[] = {
        {"full document", true, true, true,
         {L"get_Document", L"body.scroll=no", L"style.overflow=hidden", L"style.border=none",
          L"style.borderStyle=none"}},
        {"body without style", true, true, false, {L"get_Document", L"body.scroll=no"}},
        {"document without body", true, false, false, {L"get_Document"}},
        {"no document", false, false, false, {L"get_Document"}},
    };
    for (const StylingCase& c : cases) {
        // Built from the inside out, because each fake is given a pointer to the next one down.
        // They go out of scope in the opposite order, so no fake outlives what it points to.
        FakeStyle style(log);
        FakeBody body(log, c.hasStyle ? &style : nullptr);
        FakeDocument document(log, c.hasBody ? &body : nullptr, nullptr);
        ShownDocument shown(browser, c.hasDocument ? &document : nullptr);
        // Cleared after the document is shown, so that only what DocumentComplete itself causes is
        // compared.
        log.Clear();
        EventArgumentBuilder arguments;
        // The event names no frame object. The document that gets styled is therefore the one the
        // browser returns from get_Document, not one reached through the event's arguments.
        arguments.Dispatch(nullptr).TextByReference(L"http://frame.test/");

        EXPECT_EQ(browser.Fire(DISPID_DOCUMENTCOMPLETE, arguments.Arguments()), S_OK) << c.name;

        // A handler is set in this test, so the absence of its entries means that the event was
        // kept from it, not that there was nobody to tell.
        EXPECT_EQ(log.Entries(), c.expected) << c.name << ": and the handler is not called";
        EXPECT_EQ(document.References(), 0) << c.name;
        EXPECT_EQ(body.References(), 0) << c.name;
        EXPECT_EQ(style.References(), 0) << c.name;
    }
}

}  // namespace
