// The icon record against a recorder in place of the shell, and against the
// real shell, which is asked afterwards whether the icon is there.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "tests/game/GameTestSupport.h"
#include "game/TrayIcon.h"

namespace {

using game_test::NotifyIconCall;
using game_test::NotifyIconRecorder;
using game_test::ShellHasIcon;

// A window for the icon to belong to.
class OwnerWindow : public game_test::PlainWindow {
public:
    OwnerWindow() : PlainWindow(WS_POPUP, L"icon owner") {}
};

// With a null instance LoadIconW returns a shared system icon, so no test has to destroy this
// handle.
HICON SampleIcon() { return ::LoadIconW(nullptr, IDI_APPLICATION); }

// Looks at raw bytes, so a leftover in any member of the record counts, not only in those a test
// names.
bool IsAllZero(const void* bytes, std::size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        if (p[i] != 0) return false;
    }
    return true;
}

TEST(TrayIcon, StartsEmpty) {
    TrayIcon icon;
    EXPECT_EQ(icon.GetOwnerWindow(), nullptr);
    EXPECT_EQ(icon.GetIcon(), nullptr);
    EXPECT_TRUE(IsAllZero(&icon.GetNotifyIconData(), sizeof(NOTIFYICONDATAW)));
}

// The given flag keeps a null tooltip apart from an empty one: null leaves NIF_TIP out of the
// expected flags, while an empty string still sets it.
struct ToolTipCase {
    const char* name;
    bool given;  // false: a null tooltip
    std::wstring toolTip;
    UINT expectedFlags;
    std::wstring expectedTip;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ToolTipCase& c, std::ostream* os) { *os << c.name; }

class TrayIconToolTip : public ::testing::TestWithParam<ToolTipCase> {};

// The icon is declared after the recorder and the owner window, so it is destroyed first and the
// delete call from its destructor still reaches the recorder.
TEST_P(TrayIconToolTip, AddHandsTheShellTheWholeRecord) {
    const ToolTipCase& c = GetParam();
    NotifyIconRecorder shell(NotifyIconRecorder::kAnswerTrue);
    OwnerWindow owner;
    const HICON hIcon = SampleIcon();
    TrayIcon icon;

    icon.Add(owner.Get(), hIcon, c.given ? c.toolTip.c_str() : nullptr);

    const std::vector<NotifyIconCall> adds = shell.Calls(NIM_ADD);
    // Stops the test here if no call was recorded, because adds[0] is read next.
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(shell.Count(), 1u);
    const NOTIFYICONDATAW& sent = adds[0].data;
    // 956 is the size of NOTIFYICONDATAW in a 32-bit build; the wider handles of a 64-bit build
    // make it larger.
    EXPECT_EQ(sent.cbSize, 956u) << "the whole structure, not an older size";
    EXPECT_EQ(sent.hWnd, owner.Get());
    EXPECT_EQ(sent.uID, 0u);
    EXPECT_EQ(sent.uFlags, c.expectedFlags);
    EXPECT_EQ(sent.uCallbackMessage, 1025u);
    EXPECT_EQ(sent.hIcon, hIcon);
    EXPECT_EQ(std::wstring(sent.szTip), c.expectedTip);
    // szTip holds 128 characters, so index 127 is the last one and must be left for the
    // terminator.
    EXPECT_EQ(sent.szTip[127], L'\0');

    // Every member after the tooltip stays zero.
    NOTIFYICONDATAW expected = {};
    expected.cbSize = sent.cbSize;
    expected.hWnd = sent.hWnd;
    expected.uFlags = sent.uFlags;
    expected.uCallbackMessage = sent.uCallbackMessage;
    expected.hIcon = sent.hIcon;
    // The whole buffer is copied, so the byte comparison turns on the members after the tooltip
    // and on uID, which stays 0 in the expected record.
    std::memcpy(expected.szTip, sent.szTip, sizeof expected.szTip);
    EXPECT_EQ(std::memcmp(&expected, &sent, sizeof expected), 0);
    EXPECT_EQ(std::memcmp(&icon.GetNotifyIconData(), &sent, sizeof sent), 0) << "the record is what the shell got";
    EXPECT_EQ(icon.GetOwnerWindow(), owner.Get());
    EXPECT_EQ(icon.GetIcon(), hIcon);
}

const UINT kWithTip = NIF_MESSAGE | NIF_ICON | NIF_TIP;
// The longest tooltip that fits: 127 characters and the terminator fill the 128 of szTip.
const std::wstring k127(127, L'x');

// The cut falls after 127 characters: 128 given become 127, and so do 200. In the pair case, 126
// letters fill indexes 0 to 125 and the surrogate pair would need 126 and 127. Index 127 belongs
// to the terminator, so both halves are dropped and 126 characters remain.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrayIconToolTip,
    ::testing::Values(ToolTipCase{"NoToolTip", false, L"", NIF_MESSAGE | NIF_ICON, L""},
                      ToolTipCase{"EmptyToolTipStillSetsTheFlag", true, L"", kWithTip, L""},
                      ToolTipCase{"ChineseName", true, L"测试游戏", kWithTip, L"测试游戏"},
                      ToolTipCase{"ExactlyWhatFits", true, k127, kWithTip, k127},
                      ToolTipCase{"OneTooMany", true, k127 + L"y", kWithTip, k127},
                      ToolTipCase{"TwoHundredCut", true, std::wstring(200, L'z'), kWithTip, std::wstring(127, L'z')},
                      ToolTipCase{"PairAtTheCutLeftOutWhole", true, std::wstring(126, L'a') + L"\xD83C\xDFAE" + L"b",
                                  kWithTip, std::wstring(126, L'a')}),
    [](const ::testing::TestParamInfo<ToolTipCase>& info) { return std::string(info.param.name); });

TEST(TrayIcon, RemoveDeletesOnceAndKeepsTheIcon) {
    NotifyIconRecorder shell(NotifyIconRecorder::kAnswerTrue);
    OwnerWindow owner;
    const HICON hIcon = SampleIcon();
    TrayIcon icon;
    icon.Add(owner.Get(), hIcon, L"name");

    icon.Remove();
    // The first call cleared the owner window and the record, and the second sends nothing: the
    // recorder's total of 2 is one add and one delete.
    icon.Remove();

    const std::vector<NotifyIconCall> deletes = shell.Calls(NIM_DELETE);
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].data.hWnd, owner.Get());
    EXPECT_EQ(deletes[0].data.uID, 0u);
    EXPECT_EQ(shell.Count(), 2u);
    EXPECT_EQ(icon.GetOwnerWindow(), nullptr);
    EXPECT_TRUE(IsAllZero(&icon.GetNotifyIconData(), sizeof(NOTIFYICONDATAW)));
    EXPECT_EQ(icon.GetIcon(), hIcon) << "the record does not own the icon";
}

// One recorder serves all three blocks, so its delete count runs on: 1 after the first, 2 after
// the second, and still 2 after the third.
TEST(TrayIcon, DestructionRemovesUnlessAlreadyRemoved) {
    NotifyIconRecorder shell(NotifyIconRecorder::kAnswerTrue);
    OwnerWindow owner;
    {
        TrayIcon icon;
        icon.Add(owner.Get(), SampleIcon(), nullptr);
    }
    EXPECT_EQ(shell.Calls(NIM_DELETE).size(), 1u);
    {
        TrayIcon icon;
        icon.Add(owner.Get(), SampleIcon(), nullptr);
        // Remove sends the one delete of this block; another from the destructor would bring the
        // count to 3.
        icon.Remove();
    }
    EXPECT_EQ(shell.Calls(NIM_DELETE).size(), 2u);
    {
        TrayIcon neverAdded;
    }
    EXPECT_EQ(shell.Calls(NIM_DELETE).size(), 2u) << "nothing to delete for a record never added";
}

// The recorder answers false to the add, yet the owner window is kept, and that is what lets the
// later Remove send its delete.
TEST(TrayIcon, ARefusedAddStillCountsAsAdded) {
    NotifyIconRecorder shell(NotifyIconRecorder::kAnswerFalse);
    OwnerWindow owner;
    TrayIcon icon;
    icon.Add(owner.Get(), SampleIcon(), L"name");
    EXPECT_EQ(icon.GetOwnerWindow(), owner.Get());
    icon.Remove();
    EXPECT_EQ(shell.Calls(NIM_DELETE).size(), 1u) << "the shell is asked to delete all the same";
}

TEST(TrayIcon, NeitherRemoveNorDestructionReleasesTheIcon) {
    NotifyIconRecorder shell(NotifyIconRecorder::kAnswerTrue);
    OwnerWindow owner;
    // A 16 x 16 mask at one bit per pixel takes 16 * 16 / 8 = 32 bytes. The test makes its own
    // icon because it has to destroy it at the end, which must not be done to a shared one.
    const BYTE andMask[32] = {0xFF, 0xFF, 0xFF, 0xFF};
    const BYTE xorMask[32] = {};
    const HICON hIcon = ::CreateIcon(::GetModuleHandleW(nullptr), 16, 16, 1, 1, andMask, xorMask);
    ASSERT_NE(hIcon, nullptr);
    {
        TrayIcon icon;
        icon.Add(owner.Get(), hIcon, nullptr);
        icon.Remove();
    }
    ICONINFO info = {};
    // GetIconInfo fails on a destroyed handle, which makes it the test for a live icon. On success
    // it hands over bitmaps the caller must delete; a black-and-white icon has no colour bitmap,
    // hence the null checks.
    EXPECT_TRUE(::GetIconInfo(hIcon, &info)) << "the icon was destroyed";
    if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
    if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
    ::DestroyIcon(hIcon);
}

// No recorder is set up here, so the calls go to the real shell. The check before Add shows that
// the icon found later comes from that call.
TEST(TrayIconWithTheShell, TheIconIsThereFromAddUntilRemove) {
    OwnerWindow owner;
    ASSERT_FALSE(ShellHasIcon(owner.Get()));
    TrayIcon icon;

    icon.Add(owner.Get(), SampleIcon(), L"shell test");
    EXPECT_TRUE(ShellHasIcon(owner.Get()));

    icon.Remove();
    EXPECT_FALSE(ShellHasIcon(owner.Get()));
}

}  // namespace
