// The document host the control installs: host information, the questions
// it passes on, script errors and the download manager.
#include <docobj.h>
#include <downloadmgr.h>
#include <mshtmhst.h>

#include <string>
#include <vector>

#include "tests/ui/browser/BrowserFixture.h"
#include "ui/BrowserDocument.h"
#include "ui/ComPtr.h"
#include "ui/WebBrowserHost.h"

namespace {

using Entries = std::vector<std::wstring>;

// Exercises the client site that the control hands to the fake browser, through the COM interfaces
// a real browser would query it for. The fixture creates the browser first, takes the site from it
// and derives the UI handler, command target and service provider from that one object. Questions
// then go to the event handler if one is set and otherwise get fixed answers, while host
// information and script errors are settled without the handler. Fake documents, windows and
// events count their references, so a test can also tell whether the reading code gave everything
// back.
class DocHostTest : public FakeBrowserTest {
protected:
    void SetUp() override {
        FakeBrowserTest::SetUp();
        // Creation has to come first: the browser has no client site to hand out until the control
        // has set one. Clearing the log leaves the tests with just the calls they cause
        // themselves.
        CreateAndClearLog();
        site = ComPtr<IOleClientSite>(browser.ClientSite());
        uiHandler = site.As<IDocHostUIHandler>(IID_IDocHostUIHandler);
        commandTarget = site.As<IOleCommandTarget>(IID_IOleCommandTarget);
        serviceProvider = site.As<IServiceProvider>(IID_IServiceProvider);
        ASSERT_TRUE(uiHandler);
        ASSERT_TRUE(commandTarget);
        ASSERT_TRUE(serviceProvider);
    }
    // The test's own references to the host go before the base fixture is taken down, the reverse
    // of the order in SetUp.
    void TearDown() override {
        site.Reset();
        uiHandler.Reset();
        commandTarget.Reset();
        serviceProvider.Reset();
        FakeBrowserTest::TearDown();
    }

    ComPtr<IOleClientSite> site;
    ComPtr<IDocHostUIHandler> uiHandler;
    ComPtr<IOleCommandTarget> commandTarget;
    ComPtr<IServiceProvider> serviceProvider;
};

TEST_F(DocHostTest, HostInformationAddsNoBorderAndNoScrollBarsToWhatTheBrowserPassed) {
    control->SetWebBrowserEventHandler(&handler);
    DOCHOSTUIINFO info = {};
    info.dwFlags = DOCHOSTUIFLAG_DIALOG;
    info.dwDoubleClick = DOCHOSTUIDBLCLK_SHOWCODE;

    ASSERT_EQ(uiHandler->GetHostInfo(&info), S_OK);

    // The structure holds three DWORDs and two pointers, which makes 20 bytes with four-byte
    // pointers. The size passed in was zero, so the host fills it in itself.
    EXPECT_EQ(info.cbSize, 20u);
    EXPECT_EQ(info.dwDoubleClick, static_cast<DWORD>(DOCHOSTUIDBLCLK_DEFAULT));
    // Flags are added to those passed in, not replaced: 1 for the dialog flag, 4 for no border and
    // 8 for no scroll bars give 13. The double-click setting above, in contrast, is overwritten.
    EXPECT_EQ(info.dwFlags,
              static_cast<DWORD>(DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO));
    EXPECT_FALSE(log.Contains(L"GetHostInfo")) << "the handler is never asked";
    EXPECT_EQ(uiHandler->GetHostInfo(nullptr), E_POINTER);
}

TEST_F(DocHostTest, QuestionsGoToTheHandlerOrGetTheDefaultAnswers) {
    POINT point = {1, 2};
    // S_OK tells the browser that the host has dealt with the menu, so it shows none of its own.
    // S_FALSE, the fake handler's answer below, lets the browser show its menu.
    EXPECT_EQ(uiHandler->ShowContextMenu(CONTEXT_MENU_DEFAULT, &point, nullptr, nullptr), S_OK)
        << "without a handler: no context menu";
    control->SetWebBrowserEventHandler(&handler);
    EXPECT_EQ(uiHandler->ShowContextMenu(CONTEXT_MENU_DEFAULT, &point, nullptr, nullptr), S_FALSE);
    EXPECT_EQ(log.Entries(), Entries{L"ShowContextMenu 0"});
}

TEST_F(DocHostTest, DefaultAnswersWithoutAHandler) {
    MSG msg = {};
    IDispatch* pExternal = reinterpret_cast<IDispatch*>(1);
    // Starting from a non-null pointer shows that the call itself writes the null. Together with
    // S_OK, a null result means that the address stays as it is; the key path below is tested in
    // the same way.
    LPWSTR translated = reinterpret_cast<LPWSTR>(1);
    wchar_t address[] = L"http://a.test/";
    LPOLESTR keyPath = reinterpret_cast<LPOLESTR>(1);
    IDropTarget* pDropTarget = nullptr;
    EXPECT_EQ(uiHandler->TranslateAccelerator(&msg, nullptr, 0), S_FALSE);
    EXPECT_EQ(uiHandler->ShowUI(0, nullptr, nullptr, nullptr, nullptr), S_FALSE);
    EXPECT_EQ(uiHandler->HideUI(), S_OK);
    EXPECT_EQ(uiHandler->GetExternal(&pExternal), E_NOTIMPL);
    EXPECT_EQ(uiHandler->GetDropTarget(nullptr, &pDropTarget), E_NOTIMPL);
    EXPECT_EQ(uiHandler->TranslateUrl(0, address, &translated), S_OK);
    EXPECT_EQ(translated, nullptr);
    EXPECT_EQ(uiHandler->GetOptionKeyPath(&keyPath, 0), S_OK);
    EXPECT_EQ(keyPath, nullptr);
}

// COM's rule for a failing call: its out-parameters come back null, so a
// caller that releases what it got back releases nothing.
TEST_F(DocHostTest, RefusedQuestionsLeaveTheirOutParametersNull) {
    // The first pass meets the control's default answers and the second the handler's refusals.
    // The handler stays set once given, so the pass without it has to come first.
    for (bool withHandler : {false, true}) {
        if (withHandler) control->SetWebBrowserEventHandler(&handler);
        IDispatch* pExternal = reinterpret_cast<IDispatch*>(1);
        IDropTarget* pDropTarget = reinterpret_cast<IDropTarget*>(1);
        EXPECT_TRUE(FAILED(uiHandler->GetExternal(&pExternal))) << withHandler;
        EXPECT_EQ(pExternal, nullptr) << withHandler;
        EXPECT_TRUE(FAILED(uiHandler->GetDropTarget(nullptr, &pDropTarget))) << withHandler;
        EXPECT_EQ(pDropTarget, nullptr) << withHandler;
    }
}

struct CommandCase {
    const char* name;
    const GUID* group;
    DWORD command;
    HRESULT expected;
};

TEST_F(DocHostTest, OnlyTheScriptErrorCommandOfTheHostGroupIsHandled) {
    const GUID otherGroup = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    // The group is judged before the command: a foreign or null group yields the unknown-group
    // error even with the right command number, while a wrong number within the known group yields
    // not-supported.
    const CommandCase cases[] = {
        {"script error", &kCgidDocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR, S_OK},
        {"other command of the group", &kCgidDocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR + 1,
         OLECMDERR_E_NOTSUPPORTED},
        {"other group", &otherGroup, OLECMDID_SHOWSCRIPTERROR, OLECMDERR_E_UNKNOWNGROUP},
        {"no group", nullptr, OLECMDID_SHOWSCRIPTERROR, OLECMDERR_E_UNKNOWNGROUP},
    };
    for (const CommandCase& c : cases) {
        // A fresh, empty result for each case lets VT_EMPTY prove that a refused command left it
        // untouched.
        VARIANT out;
        VariantInit(&out);
        EXPECT_EQ(commandTarget->Exec(c.group, c.command, 0, nullptr, &out), c.expected) << c.name;
        if (c.expected == S_OK) {
            EXPECT_EQ(out.vt, VT_BOOL) << c.name;
            EXPECT_EQ(out.boolVal, VARIANT_TRUE) << c.name << ": scripts go on, no dialog";
        } else {
            EXPECT_EQ(out.vt, VT_EMPTY) << c.name;
        }
    }
    // QueryStatus refuses even the command that Exec carries out, so a caller cannot use it to
    // find out what is supported.
    OLECMD command = {OLECMDID_SHOWSCRIPTERROR, 0};
    EXPECT_EQ(commandTarget->QueryStatus(&kCgidDocHostCommandHandler, 1, &command, nullptr),
              OLECMDERR_E_NOTSUPPORTED);
}

TEST_F(DocHostTest, TheScriptErrorIsReadFromTheDocumentsWindowEvent) {
    FakeEvent event(log);
    event.SetProperty(L"errorLine", 12);
    event.SetProperty(L"errorCharacter", 7);
    event.SetProperty(L"errorCode", 0L);
    event.SetProperty(L"errorMessage", L"x is undefined");
    event.SetProperty(L"errorUrl", L"http://page.test/app.js");
    FakeWindow window(&event);
    FakeDocument document(log, nullptr, &window);
    VARIANT in;
    VariantInit(&in);
    // The pointer is stored without AddRef, so this VARIANT must not be passed to VariantClear,
    // which would release a reference nobody took and upset the counts checked below.
    in.vt = VT_UNKNOWN;
    in.punkVal = static_cast<IHTMLDocument2*>(&document);
    VARIANT out;
    VariantInit(&out);

    ASSERT_EQ(commandTarget->Exec(&kCgidDocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR, 0, &in, &out), S_OK);

    // The five lookups prove that Exec went from the document through its window to the event, and
    // they fix the order in which the properties are read.
    const Entries expected = {L"event.find errorLine", L"event.find errorCharacter", L"event.find errorCode",
                              L"event.find errorMessage", L"event.find errorUrl"};
    EXPECT_EQ(log.Entries(), expected);
    EXPECT_EQ(out.boolVal, VARIANT_TRUE);
    // Each on its own: one object given back once too often would hide
    // another's leak in a sum.
    EXPECT_EQ(document.References(), 0);
    EXPECT_EQ(window.References(), 0);
    EXPECT_EQ(event.References(), 0);
}

TEST(ScriptErrorReading, ReadsEachFieldAndToleratesWhatIsMissing) {
    CallLog log;
    FakeEvent event(log);
    event.SetProperty(L"errorLine", 12);
    event.SetProperty(L"errorCharacter", 7);
    event.SetProperty(L"errorCode", 5);
    event.SetProperty(L"errorMessage", L"x is undefined");
    event.SetProperty(L"errorUrl", L"http://page.test/app.js");
    FakeWindow window(&event);
    FakeDocument document(log, nullptr, &window);

    // The same reading as in the command, called directly here because Exec does not return the
    // values it found.
    ScriptErrorInfo info = ReadScriptError(static_cast<IHTMLDocument2*>(&document));
    EXPECT_TRUE(info.bFound);
    EXPECT_EQ(info.nLine, 12);
    EXPECT_EQ(info.nCharacter, 7);
    EXPECT_EQ(info.nCode, 5);
    EXPECT_EQ(info.sMessage, L"x is undefined");
    EXPECT_EQ(info.sUrl, L"http://page.test/app.js");

    // An event without properties still counts as found: bFound says that the event was reached,
    // not that its fields had values. Missing fields stay zero or empty.
    FakeEvent emptyEvent(log);
    FakeWindow windowOfEmptyEvent(&emptyEvent);
    FakeDocument documentOfEmptyEvent(log, nullptr, &windowOfEmptyEvent);
    ScriptErrorInfo partial = ReadScriptError(static_cast<IHTMLDocument2*>(&documentOfEmptyEvent));
    EXPECT_TRUE(partial.bFound);
    EXPECT_EQ(partial.nLine, 0);
    EXPECT_TRUE(partial.sMessage.IsEmpty());

    // Here the chain breaks before the event: first at a window without one, then at a document
    // without a window, and last at a null document. Each gives bFound false and no failure.
    FakeWindow windowWithoutEvent(nullptr);
    FakeDocument documentWithoutEvent(log, nullptr, &windowWithoutEvent);
    FakeDocument documentWithoutWindow(log, nullptr, nullptr);
    EXPECT_FALSE(ReadScriptError(static_cast<IHTMLDocument2*>(&documentWithoutEvent)).bFound);
    EXPECT_FALSE(ReadScriptError(static_cast<IHTMLDocument2*>(&documentWithoutWindow)).bFound);
    EXPECT_FALSE(ReadScriptError(nullptr).bFound);
    for (const FakeDocument* each : {&document, &documentOfEmptyEvent, &documentWithoutEvent, &documentWithoutWindow}) {
        EXPECT_EQ(each->References(), 0);
    }
    for (const FakeWindow* each : {&window, &windowOfEmptyEvent, &windowWithoutEvent}) EXPECT_EQ(each->References(), 0);
    EXPECT_EQ(event.References(), 0);
    EXPECT_EQ(emptyEvent.References(), 0);
}

TEST_F(DocHostTest, TheOnlyServiceIsTheDownloadManagerWhichAsksTheHandler) {
    ComPtr<IDownloadManager> downloads;
    ASSERT_EQ(serviceProvider->QueryService(kSidDownloadManager, kIidDownloadManager, downloads.ReceiveVoid()), S_OK);
    ASSERT_TRUE(downloads);
    EXPECT_EQ(downloads->Download(nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, 0), S_OK)
        << "without a handler the download counts as taken over";
    // The manager obtained earlier consults the handler that is current at the time of the call,
    // so setting one now changes the answer of the same object from S_OK to the handler's E_ABORT.
    control->SetWebBrowserEventHandler(&handler);
    EXPECT_EQ(downloads->Download(nullptr, nullptr, 3, 0, nullptr, nullptr, nullptr, 0), E_ABORT);
    EXPECT_EQ(log.Entries(), Entries{L"Download 3"});

    struct ServiceCase {
        const GUID* service;
        const IID* iid;
    };
    // Service and interface must both match. The first row has the right service but asks for
    // IUnknown, and the next two name interfaces that the site does give out through
    // QueryInterface but not as services.
    const ServiceCase refused[] = {
        {&kSidDownloadManager, &IID_IUnknown},
        {&IID_IOleCommandTarget, &IID_IOleCommandTarget},
        {&IID_IDocHostUIHandler, &IID_IDocHostUIHandler},
        {&kIidCustomDoc, &kIidDownloadManager},
    };
    for (const ServiceCase& c : refused) {
        // A non-null start value shows that a refusal clears the out-parameter.
        void* pObject = reinterpret_cast<void*>(1);
        EXPECT_EQ(serviceProvider->QueryService(*c.service, *c.iid, &pObject), E_NOINTERFACE);
        EXPECT_EQ(pObject, nullptr);
    }
}

}  // namespace
