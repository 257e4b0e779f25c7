// In-process: the page's form is scripted, because only the scripted browser
// can say that a navigation carries post data (Wine's has no HTML engine to
// submit a form), and the game window's own system browser then shows, at
// the loopback server, what its request really sent. A login form whose
// action is the game's address goes over with its body and headers: the
// game page is asked for with the player's credentials, not as a bare GET.
#include "tests/login/ScriptedPanelFixture.h"

#include <ostream>
#include <string>

namespace login_test {
namespace {

using window_test::PumpFor;
using window_test::PumpUntil;

const char kFormHeaders[] = "Content-Type: application/x-www-form-urlencoded\r\n";
const wchar_t kFormHeadersWide[] = L"Content-Type: application/x-www-form-urlencoded\r\n";

// What the page's navigation sent: a form's fields, or nothing (a link).
struct SentCase {
    const char* name;
    const char* body;
    const char* method;
};

void PrintTo(const SentCase& c, std::ostream* out) { *out << c.name; }

class PostedLoginTest : public ScriptedPanelTest {
protected:
    // The page navigates to the address as the browser announces it; the
    // event's arrays are gone when this returns, as the browser's are.
    VARIANT_BOOL NavigatePage(const std::wstring& address, const std::string& body) {
        EventArgumentBuilder arguments;
        arguments.Dispatch(PanelDispatch()).TextByReference(address.c_str()).EmptyByReference();
        arguments.EmptyByReference();
        if (body.empty()) {
            arguments.EmptyByReference().EmptyByReference();
        } else {
            arguments.BytesByReference(body).TextByReference(kFormHeadersWide);
        }
        arguments.Cancel();
        EXPECT_EQ(browser.Fire(DISPID_BEFORENAVIGATE2, arguments.Arguments()), S_OK);
        return arguments.CancelValue();
    }
};

class GameRequestTest : public PostedLoginTest, public ::testing::WithParamInterface<SentCase> {};

TEST_P(GameRequestTest, TheGameWindowAsksForTheGamePageWithWhatThePageSent) {
    const std::string body = GetParam().body;
    EXPECT_EQ(NavigatePage(server.Url(L"/play?client=pc"), body), VARIANT_TRUE) << "the panel went on itself";
    ASSERT_NE(GameWindow(), nullptr);

    ASSERT_TRUE(PumpUntil([&] { return !RequestsFor("/play?client=pc").empty(); }, kDeadlineMs))
        << "the game window never asked for the game page";
    const std::vector<LoopbackHttpServer::Request> requests = RequestsFor("/play?client=pc");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, GetParam().method);
    EXPECT_EQ(requests[0].body, body);
    EXPECT_EQ(requests[0].headers.find(kFormHeaders) != std::string::npos, !body.empty()) << requests[0].headers;
    EXPECT_FALSE(log.Contains(L"Navigate2 " + server.Url(L"/play?client=pc")))
        << "the panel's own browser was sent there";
}

INSTANTIATE_TEST_SUITE_P(
    Sent, GameRequestTest,
    ::testing::Values(SentCase{"Form", "user=ann&password=s%26cret&remember=1", "POST"},
                      SentCase{"BinaryForm", "ticket=\x01\x02\x7f\xfe", "POST"},
                      SentCase{"Link", "", "GET"}),
    [](const ::testing::TestParamInfo<SentCase>& info) { return std::string(info.param.name); });

// The player logs in again while the game window is open: the second form
// is sent by the same game window, with its own data; a plain link to the
// game's address afterwards sends nothing.
TEST_F(PostedLoginTest, ASecondFormSentToTheGameAddressIsPostedByTheSameGameWindow) {
    NavigatePage(server.Url(L"/play?client=pc"), "user=ann&round=1");
    ASSERT_TRUE(PumpUntil([&] { return !RequestsFor("/play?client=pc").empty(); }, kDeadlineMs));
    const HWND game = GameWindow();
    ASSERT_NE(game, nullptr);

    EXPECT_EQ(NavigatePage(server.Url(L"/again?client=pc"), "user=ann&round=2"), VARIANT_TRUE);

    ASSERT_TRUE(PumpUntil([&] { return !RequestsFor("/again?client=pc").empty(); }, kDeadlineMs))
        << "the second form was not sent";
    std::vector<LoopbackHttpServer::Request> again = RequestsFor("/again?client=pc");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].method, "POST");
    EXPECT_EQ(again[0].body, "user=ann&round=2");
    EXPECT_NE(again[0].headers.find(kFormHeaders), std::string::npos);
    EXPECT_EQ(GameWindow(), game) << "another game window";

    NavigatePage(server.Url(L"/link?client=pc"), "");
    // A request that must not come gives nothing to wait for: the browser
    // sends from threads of its own and reports nothing it did not send.
    PumpFor(2000);
    EXPECT_TRUE(RequestsFor("/link?client=pc").empty()) << "a plain link was sent by the game window";
    EXPECT_EQ(RequestsFor("/play?client=pc").size(), 1u) << "the first form was sent again";
}

}  // namespace
}  // namespace login_test
