// What the layout documents can say about a browser control.
#include <gtest/gtest.h>

#include <exdisp.h>

#include "ui/WebBrowserUI.h"

namespace {

// Checks the plain state of a browser control: the names it answers to, its defaults, and what its
// attributes and setters store. Each control here is a local that is never given a window or a
// position, so no browser object comes into being. Text goes in through SetAttribute or a setter
// and is read back through the matching getter.
TEST(WebBrowserAttributes, NamesItselfForTheBuilderAndTheHitTest) {
    CWebBrowserUI control;
    EXPECT_STREQ(control.GetClass(), L"WebBrowserUI");
    EXPECT_EQ(control.GetInterface(L"WebBrowser"), static_cast<void*>(&control));
    EXPECT_EQ(control.GetInterface(L"webbrowser"), nullptr);
    EXPECT_EQ(control.GetInterface(L"Button"), nullptr);
}

TEST(WebBrowserAttributes, DefaultsAreTheSystemBrowserDelayedWithoutAutomaticNavigation) {
    CWebBrowserUI control;
    EXPECT_TRUE(IsEqualCLSID(control.GetClsid(), CLSID_WebBrowser));
    EXPECT_TRUE(control.IsDelayCreate());
    EXPECT_FALSE(control.IsAutoNavigation());
    EXPECT_TRUE(control.GetHomePage().IsEmpty());
    EXPECT_EQ(control.GetWebBrowser2(), nullptr);
}

TEST(WebBrowserAttributes, OnlyTheExactWordTrueIsTrue) {
    struct Case {
        const wchar_t* value;
        bool expected;
    };
    // The comparison is case-sensitive and trims nothing. Delayed creation starts out true, so the
    // false rows also show that an unrecognised word switches it off instead of leaving it as it
    // was.
    const Case cases[] = {{L"true", true}, {L"false", false}, {L"TRUE", false}, {L"True", false},
                          {L"1", false},   {L"", false},      {L" true", false}, {L"truex", false}};
    for (const Case& c : cases) {
        CWebBrowserUI control;
        control.SetAttribute(L"autonavi", c.value);
        control.SetAttribute(L"delaycreate", c.value);
        EXPECT_EQ(control.IsAutoNavigation(), c.expected) << c.value;
        EXPECT_EQ(control.IsDelayCreate(), c.expected) << c.value;
    }
}

TEST(WebBrowserAttributes, ClassIdIsParsedAndBadTextLeavesTheOldOne) {
    const CLSID other = {0x5c7a3e10, 0x8f1b, 0x4c4e, {0x9b, 0x1d, 0x2a, 0x6f, 0x0e, 0x4d, 0x7b, 0x31}};
    CWebBrowserUI control;
    control.SetAttribute(L"clsid", L"{5C7A3E10-8F1B-4C4E-9B1D-2A6F0E4D7B31}");
    EXPECT_TRUE(IsEqualCLSID(control.GetClsid(), other));
    // The class id in force is not the default one, so a failed parse that fell back to the system
    // browser would show up here. Braces are required: the second text is a well-formed id without
    // them.
    for (const wchar_t* bad : {L"", L"8856F961-340A-11D0-A96B-00C04FD705A2", L"{not a class id}", L"{8856F961}"}) {
        EXPECT_FALSE(control.SetClsid(bad)) << bad;
        EXPECT_TRUE(IsEqualCLSID(control.GetClsid(), other)) << bad;
    }
    EXPECT_FALSE(control.SetClsid(nullptr));
    EXPECT_TRUE(control.SetClsid(L"{8856F961-340A-11D0-A96B-00C04FD705A2}"));
    EXPECT_TRUE(IsEqualCLSID(control.GetClsid(), CLSID_WebBrowser));
}

TEST(WebBrowserAttributes, HomePageIsCopiedAndANullHandlerChangesNothing) {
    CWebBrowserUI control;
    wchar_t address[] = L"http://home.test/";
    control.SetHomePage(address);
    // Overwriting the caller's buffer shows that the control kept its own text and not the
    // pointer.
    address[0] = L'X';
    EXPECT_EQ(control.GetHomePage(), L"http://home.test/");
    control.SetHomePage(nullptr);
    EXPECT_TRUE(control.GetHomePage().IsEmpty());

    CWebBrowserEventHandler first;
    CWebBrowserEventHandler second;
    control.SetWebBrowserEventHandler(&first);
    control.SetWebBrowserEventHandler(nullptr);
    EXPECT_EQ(control.GetWebBrowserEventHandler(), &first);
    control.SetWebBrowserEventHandler(&second);
    EXPECT_EQ(control.GetWebBrowserEventHandler(), &second);
}

}  // namespace
