// The sideways strips (drag, release bounds, the slide and its snaps), the flick gallery's
// camera steps, the screen anchoring of SetPosition6 and the sale-text fetch.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "../career/CareerFixture.h"
#include "shell/LevelsMenu6.h"
#include "shell/SaleButtonScript6.h"
#include "shell/SetPosition6.h"
#include "shell/SlidingMenuFlick6.h"
#include "shell/SlidingMenuSwipe6.h"
#include "shell/SlidingStrip.h"

namespace gw::careertest {
namespace {

/// Slides a strip released at x to its bound frame by frame; returns the positions.
std::vector<float> SlideFrom(World& world, Transform& strip, const SlidingStrip& bounds, float x) {
    // Places the strip where the finger let go. From here on the position is changed by the loop
    // alone.
    strip.setPosition({x, 0, 0});
    std::vector<float> seen;
    auto target = bounds.ReleaseTarget(x);
    // No target means the release point is within the bounds, so the result is empty.
    if (!target) return seen;
    // The exact comparison works because the slide ends by setting x to the bound itself, not by
    // creeping close to it. The limit of 600 steps, ten seconds at 1/60 s, ends the loop if that
    // never happens.
    for (int i = 0; i < 600 && strip.position().x != *target; ++i) {
        Vector3 p = strip.position();
        p.x = bounds.Eased(p.x, *target, 1.0f / 60);
        strip.setPosition(p);
        seen.push_back(p.x);
    }
    return seen;
}

class Strips : public CareerWorld {};

TEST_F(Strips, ReleaseBoundsAndSnaps) {
    // The strip may rest between 0 and 36. The third number, 35.7, is the upper snap threshold: a
    // slide toward 36 from below it jumps straight to the bound.
    const SlidingStrip vehicles{0, 36, 35.7f, false};
    Transform& strip = Make("Strip").transform();
    EXPECT_FALSE(vehicles.ReleaseTarget(12)) << "inside the bounds nothing slides";

    // Coming down from 40, x never drops below 35.7, so the jump does not apply and the strip
    // needs more than 30 frames to reach 36.
    std::vector<float> back = SlideFrom(*world, strip, vehicles, 40);
    ASSERT_FALSE(back.empty());
    EXPECT_GT(back.front(), 36) << "from above the upper snap never fires: it eases";
    EXPECT_GT(back.size(), 30u);
    EXPECT_EQ(strip.position().x, 36) << "and lands exactly";

    // Starting at -2 the target is the lower bound 0. The position before the last must still be
    // below -0.03, since the first eased x beyond that is replaced by 0.
    std::vector<float> up = SlideFrom(*world, strip, vehicles, -2);
    ASSERT_GE(up.size(), 2u);
    EXPECT_LT(up[up.size() - 2], -0.03f);
    EXPECT_EQ(up.back(), 0) << "snapped in the frame the eased x passed -0.03";

    // Below the upper snap threshold a slide to the upper bound lands at once.
    const SlidingStrip levels{0, 27, 26.7f, false};
    // 20 is below 26.7, so a single step returns 27 whatever the frame time.
    EXPECT_EQ(levels.Eased(20, 27, 1.0f / 60), 27);
}

TEST_F(Strips, DraggingTheLevelsStripMovesItAgainstTheFingerAndReleasePullsItBack) {
    Camera& cam = ControlsCamera();
    SceneObject& menuObject = Make("Levels", nullptr, false);
    menuObject.transform().setPosition({0, 0, 2});
    // LevelsMenu6 is handed just the camera, so it has to find the play button and the two
    // sub-menus among the children of the entry. They are therefore created before the component
    // is added and the menu activated.
    SceneObject& entry = Make("Level3", &menuObject);
    // Wide enough that the finger stays on it while it drags.
    Button("PlayButton", &entry, 0, 0).GetComponent<BoxCollider>()->size = {6, 1, 0.1f};
    Make("Required", &entry, false);
    Make("DoneOnce", &entry, false);
    auto& levels = menuObject.AddComponent<LevelsMenu6>();
    levels.ControlsCam = &cam;
    menuObject.SetActive(true);
    Frames(1);

    // Projects the menu's own position to pixels, so the finger comes down on the play button.
    Vector3 p = cam.WorldToScreenPoint({0, 0, 2});
    // An id other than 0 shows that the menu remembers the finger that touched it instead of
    // assuming the first one.
    world->input().TouchBegan(3, {p.x, p.y});
    Frames(1);
    EXPECT_EQ(levels.FingerID, 3);
    world->input().TouchMoved(3, {p.x + 100, p.y});
    // Stepped with an explicit frame time because the distance depends on it: -0.6 x 100 / 60 =
    // -1.0. A different step would move the strip by a different amount.
    world->Step(1.0f / 60);
    EXPECT_NEAR(menuObject.transform().localPosition().x, -1.0f, 1e-4f) << "-0.6 x 100 px x 1/60 s";
    // Lifted at the same pixel as the last move, so the release adds no drag. The strip is then at
    // -1, under its lower bound of 0, and slides back.
    world->input().TouchEnded(3, {p.x + 100, p.y});
    Frames(200);
    EXPECT_EQ(menuObject.transform().position().x, 0) << "released below the lower bound: back to it";
}

TEST_F(Strips, APressThatMovesPastTheSlopIsASwipeNotATap) {
    // A press on a card of a sliding menu acts when its finger lifts, and only when the
    // finger stayed within 2 % of the screen height (21.6 px at 1080) of where it came
    // down: a drag that scrolls the strip starts nothing, even one that comes back.
    enum Menu { Levels, Photos };
    struct Row {
        Menu menu;
        float travel;     ///< pixels to the right, in steps of at most 10
        bool comesBack;   ///< and back to the start before the lift
        bool tapped;
    };
    // 21 and 23 pixels lie on either side of the 21.6 limit. The rows that travel 280 pixels and
    // return show that the farthest distance counts, not the distance at the lift.
    const Row rows[] = {
        {Levels, 0, false, true},   {Levels, 10, false, true},   {Levels, 21, false, true},
        {Levels, 23, false, false}, {Levels, 280, false, false}, {Levels, 280, true, false},
        {Photos, 0, false, true},   {Photos, 21, false, true},   {Photos, 23, false, false},
        {Photos, 280, true, false},
    };
    for (const Row& r : rows) {
        // A new world for each row, since a tap in the previous one may have opened a sub-menu or
        // loaded another scene.
        NewWorld();
        Camera& cam = ControlsCamera();
        SceneObject& menuObject = Make("Menu", nullptr, false);
        menuObject.transform().setPosition({0, 0, 2});
        SceneObject* opens = nullptr;
        if (r.menu == Levels) {
            SceneObject& entry = Make("Level3", &menuObject);
            // The card is 20 units wide so that the finger is still on it after 280 pixels.
            // Otherwise a missing tap could mean that the finger had left the card.
            Button("PlayButton", &entry, 0, 0).GetComponent<BoxCollider>()->size = {20, 1, 0.1f};
            opens = &Make("Required", &entry, false);
            Make("DoneOnce", &entry, false);
            menuObject.AddComponent<LevelsMenu6>().ControlsCam = &cam;
        } else {
            SceneObject& photo = Button("Photo0", &menuObject, 0, 0);
            photo.GetComponent<BoxCollider>()->size = {20, 1, 0.1f};
            auto& photos = menuObject.AddComponent<SlidingMenuSwipe6>();
            photos.ControlsCam = &cam;
            photos.ThisMenu = &menuObject;
            photos.LevelPhotosColl = {photo.GetComponent<Collider>()};
        }
        menuObject.SetActive(true);
        Frames(1);
        const Vector3 p = cam.WorldToScreenPoint({0, 0, 2});
        world->input().TouchBegan(3, {p.x, p.y});
        Frames(1);
        float x = 0;
        // Moves in steps of at most 10 pixels with a frame after each, so the menu sees the
        // positions in between; a single jump out and back could go unnoticed. The min and max
        // clamp the last step to the goal, which lets the exact comparison end the loop: 23 is
        // reached as 10, 20, 23.
        auto moveTo = [&](float to) {
            while (x != to) {
                x = to > x ? std::min(to, x + 10) : std::max(to, x - 10);
                world->input().TouchMoved(3, {p.x + x, p.y});
                Frames(1);
            }
        };
        moveTo(r.travel);
        if (r.comesBack) moveTo(0);
        world->input().TouchEnded(3, {p.x + x, p.y});
        // Leaves time for what a tap starts, a sub-menu or a scene load, and for an unwanted
        // reaction to show itself in the rows that expect none.
        Frames(60);
        const std::string row = std::string(r.menu == Levels ? "levels" : "photos") + ", " + std::to_string(r.travel) +
                                " px" + (r.comesBack ? " and back" : "");
        // `opens` is set in the levels rows alone and stays null for photos, so the two kinds need
        // separate checks.
        if (r.menu == Levels)
            EXPECT_EQ(opens->activeSelf(), r.tapped) << row << ": the level's required-vehicles menu";
        else
            EXPECT_EQ(world->scenes().activeSceneName(), r.tapped ? "MainMenu" : kLevel) << row << ": photo 0 loads build index 0";
    }
}

// A gallery of four stops, 10 units apart, with the camera starting at the first. Once settled,
// the camera's x should be ten times CamCurrXPos.
class Flick : public CareerWorld {
protected:
    void SetUp() override {
        CareerWorld::SetUp();
        Camera& cam = ControlsCamera();
        SceneObject& menu = Make("Gallery", nullptr, false);
        Button("Photo", &menu, 0, 0);
        gallery = &menu.AddComponent<SlidingMenuFlick6>();
        gallery->ControlsCam = &cam;
        // The same transforms serve as camera stops and as photo positions, so both lists have
        // equal length and matching order.
        for (int i = 0; i < 4; ++i) {
            Transform& stop = Make("Stop" + std::to_string(i)).transform();
            stop.setPosition({10.0f * i, 0, 0});
            gallery->ControlsCamXPos.push_back(&stop);
            gallery->VehiclesPhotosT.push_back(&stop);
        }
        menu.SetActive(true);
        Frames(1);
    }
    /// A finger on the photo, then released after a last move of dx pixels.
    void Swipe(float dx) {
        // Measured at the camera's present x, so the press lands in front of it wherever earlier
        // flicks have taken it.
        Vector3 p = ControlsCamera().WorldToScreenPoint({ControlsCamera().transform().position().x, 0, 2});
        world->input().TouchBegan(0, {p.x, p.y});
        world->Step(kFrame);
        // All of the movement arrives together with the lift. The gallery has to compare this
        // position with the one from the step before to see a flick.
        world->input().TouchEnded(0, {p.x + dx, p.y});
        world->Step(kFrame);
    }
    void Settle() { Frames(300); }
    float CameraX() { return ControlsCamera().transform().position().x; }

    SlidingMenuFlick6* gallery = nullptr;
};

TEST_F(Flick, FlicksStepOnePhotoAndAreIgnoredPastTheEndsOrWhenShort) {
    // A move to the right asks for the previous photo. There is none before index 0, so neither
    // the index nor the camera may change.
    Swipe(8);  // toward the previous photo, at the first
    Settle();
    EXPECT_EQ(gallery->CamCurrXPos, 0);
    EXPECT_EQ(CameraX(), 0);
    // 5 pixels is too short and 8 is enough, so the limit lies between the two.
    Swipe(-5);  // not a flick
    Settle();
    EXPECT_EQ(gallery->CamCurrXPos, 0);
    Swipe(-8);
    Settle();
    EXPECT_EQ(gallery->CamCurrXPos, 1);
    EXPECT_EQ(CameraX(), 10) << "on the photo exactly";
    // This flick goes on to photo 2, and the one to the right returns to 1, so both directions are
    // tried away from the ends.
    Swipe(-8);
    Settle();
    Swipe(8);
    Settle();
    EXPECT_EQ(gallery->CamCurrXPos, 1) << "from photo 2 back to photo 1";
}

TEST_F(Flick, AFlickWhileTheCameraMovesRetargetsTheSlide) {
    Swipe(-8);
    ASSERT_TRUE(gallery->CamAlreadyMoving);
    Frames(3);
    // If the camera had already arrived, the second flick would be an ordinary one and the test
    // would show nothing about retargeting.
    ASSERT_LT(CameraX(), 10) << "still on its way to photo 1";
    Swipe(-8);
    Settle();
    // The index advances with each flick, not on arrival: it goes from 0 to 1 to 2 while the
    // camera is still on the way, and the slide then ends at 20 without stopping at 10.
    EXPECT_EQ(gallery->CamCurrXPos, 2);
    EXPECT_EQ(CameraX(), 20);
    EXPECT_FALSE(gallery->CamAlreadyMoving);
}

TEST(SetPosition, PinsToCornersAndEdgesWithMarginsOfTheScreenHeight) {
    struct Case { SelectedPosition6 where; float u, v; };
    // The margin is half the element's size plus 2 % of the screen height: 100 / 2 + 21.6 = 71.6
    // across and 50 / 2 + 21.6 = 46.6 up. Heights count from the bottom edge, so the top case
    // subtracts from 1080.
    const Case cases[] = {
        {SelectedPosition6::BottomRight, 1920 - 71.6f, 46.6f},
        {SelectedPosition6::TopLeft, 71.6f, 1080 - 46.6f},
        {SelectedPosition6::InTheMiddle, 960, 540},
        {SelectedPosition6::RightMiddle, 1920 - 71.6f, 540},
        {SelectedPosition6::BottomMiddle, 960, 46.6f},
    };
    for (const Case& c : cases) {
        Vector2 at = SetPosition6::Target(c.where, 100, 50, 1920, 1080, 2, 2);
        EXPECT_NEAR(at.x, c.u, 1e-3f) << static_cast<int>(c.where);
        EXPECT_NEAR(at.y, c.v, 1e-3f) << static_cast<int>(c.where);
    }
    // A 4:3 screen keeps the same margins in pixels of its height.
    EXPECT_NEAR(SetPosition6::Target(SelectedPosition6::TopRight, 100, 50, 1440, 1080, 2, 2).x, 1440 - 71.6f, 1e-3f);
}

/// One HTTP answer on a local port, read from a thread.
class OneShotServer {
public:
    // The socket listens before the thread starts, so a client may connect as soon as the
    // constructor returns. The zeroed address asks for port 0, which lets the system pick a free
    // one.
    explicit OneShotServer(std::string answer) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // Reads back the address after binding, the one way to learn which port was chosen.
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
        ::listen(fd_, 1);
        // The answer is captured by value because the thread outlives the constructor's argument.
        thread_ = std::thread([this, answer] {
            int c = ::accept(fd_, nullptr, nullptr);
            char buf[4096];
            ssize_t got = ::recv(c, buf, sizeof buf, 0);
            // recv returns -1 on failure, which is recorded as an empty request instead of being
            // turned into a huge length.
            request.assign(buf, got > 0 ? static_cast<size_t>(got) : 0);
            ::send(c, answer.data(), answer.size(), 0);
            ::close(c);
        });
    }
    // The thread waits in accept until someone connects, so destroying a server that no client
    // ever contacted would block here.
    ~OneShotServer() {
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    // Call this before reading `request`, which the thread writes, and no more than once: joining
    // a thread a second time throws.
    void Wait() { thread_.join(); }
    int port = 0;
    std::string request;

private:
    int fd_ = -1;
    std::thread thread_;
};

class SaleText : public CareerWorld {
protected:
    /// Runs a menu with the fetch until its one log line arrives (at most five seconds).
    std::string FetchFrom(const std::string& address) {
        auto& sale = Make("Menu").AddComponent<SaleButtonScript6>();
        sale.ServerAddress = address;
        // The answer comes in real time, not game time, so each frame is followed by a 10 ms
        // sleep: 500 x 10 ms gives the five seconds.
        for (int i = 0; i < 500; ++i) {
            Frames(1);
            for (const std::string& l : lines)
                if (l.rfind("sale text:", 0) == 0) return l;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // On a timeout the empty result matches neither test's expected text, so the caller fails
        // instead of hanging.
        return "";
    }
};

TEST_F(SaleText, TheAnswerIsLoggedAndTheRequestIsAPlainGet) {
    // Content-Length is 9, the number of characters in "SALE -50%". Change the two together.
    OneShotServer server("HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\nSALE -50%");
    EXPECT_EQ(FetchFrom("http://127.0.0.1:" + std::to_string(server.port)), "sale text: SALE -50%");
    // Joins the server thread so that `request` is complete before it is examined.
    server.Wait();
    // rfind with position 0 can match just at the start, so this checks that the request begins
    // with the line.
    EXPECT_EQ(server.request.rfind("GET /uploads/1/5/8/3/15836288/sale.txt HTTP/1.1\r\n", 0), 0u) << server.request;
    EXPECT_EQ(server.request.find("Cookie"), std::string::npos);
    EXPECT_EQ(server.request.find("Content-Length"), std::string::npos) << "nothing is sent but the request";
}

TEST_F(SaleText, NoServerToReachIsOneLineAndTheGameGoesOn) {
    int port = 0;
    {
        OneShotServer closed("");  // a port that was free a moment ago
        port = closed.port;
        // Connects once by hand so that accept returns and the thread can end. The destructor at
        // the end of the block then joins it and closes the listening socket, after which nothing
        // answers on the port.
        int c = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::close(c);
    }
    const std::string line = FetchFrom("http://127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(line.rfind("sale text: not fetched from http://127.0.0.1:", 0), 0u) << line;
    // FetchFrom returns at the first matching line, so all collected lines are counted again here
    // to show that the failure was reported once.
    int count = 0;
    for (const std::string& l : lines) count += l.rfind("sale text:", 0) == 0;
    EXPECT_EQ(count, 1);
}

} // namespace
} // namespace gw::careertest
