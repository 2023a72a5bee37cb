// The level start, task start and level completion menus, pressed through the controls
// camera as a player's finger presses them.
#include <gtest/gtest.h>

#include "CareerFixture.h"
#include "ads/KRVVantuAdManager.h"
#include "career/LevelCompMenu6.h"
#include "career/LevelStartMenu6.h"
#include "career/TaskStartMenu6.h"
#include "platform/anim/Animation.h"
#include "platform/render/TextMesh.h"

namespace gw::careertest {
namespace {

class Menus : public CareerWorld {
protected:
    /// The ad manager of the first scene, on the channel without ads: videos pay at once.
    void StartAds() { Make("AdManager").AddComponent<KRVAdManager::KRVVantuAdManager>(); }

    /// Opens a task start menu whose briefing goes to `holder` when it closes.
    auto OpenBriefing(SceneObject& holder) {
        // The tests unpack this by position with structured bindings, so a change in the order of
        // the members has to be made in each of them too.
        struct Parts {
            SceneObject* holder;
            SceneObject* menu;
            SceneObject* info;
            SceneObject* close;
            TaskStartMenu6* script;
        };
        SceneObject& menu = Make("TaskStartMenu", nullptr, false);
        // Made before the close button, which makes it child 0 of the menu; the pausing test
        // relies on that order.
        SceneObject& info = Make("TaskInfo", &menu);
        SceneObject& close = Button("CloseButton", &menu, 1, 1);
        // The menu stays open while this press animation runs, which is why the tests wait a
        // second before they expect it to be closed.
        close.AddComponent<Animation>().preset = "press";
        auto& briefing = menu.AddComponent<TaskStartMenu6>();
        briefing.ControlsCam = &ControlsCamera();
        briefing.PauseMenuTaskInfoHolder = &holder.transform();
        // Opening comes last, once the script is wired. The five seconds until the menu closes by
        // itself count from here.
        menu.SetActive(true);
        return Parts{&holder, &menu, &info, &close, &briefing};
    }
};

TEST_F(Menus, LevelStartPlayButtonOpensTheTaskAndClosesTheMenu) {
    SceneObject& ui = Make("UI");
    SceneObject& menu = Make("LevelStartMenu", &ui, false);
    Button("PlayButton", &menu, 0, -1);
    auto& start = menu.AddComponent<LevelStartMenu6>();
    start.ControlsCam = &ControlsCamera();
    SceneObject& task = Make("Task0", nullptr, false);
    start.TaskToOpen = &task;
    menu.SetActive(true);
    Frames(1);
    // The play button is the menu's only child, so index 0 finds it.
    Tap(menu.transform().GetChild(0)->sceneObject());
    EXPECT_TRUE(task.activeSelf());
    EXPECT_FALSE(menu.activeSelf());
    // Checks for the key and not for an amount, so even writing an unchanged balance would be
    // noticed.
    EXPECT_FALSE(prefs().HasKey("Money")) << "starting a level costs nothing";
}

TEST_F(Menus, TheStartAfterAVideoIsOfferedOnlyWhereAVideoCanBeShown) {
    for (KRVType::Channel channel : {KRVType::Channel::NONE, KRVType::Channel::OPPO}) {
        SCOPED_TRACE(channel == KRVType::Channel::NONE ? "no ads" : "ad network");
        NewWorld();
        SceneObject& ads = Make("AdManager", nullptr, false);
        // The channel is set while the manager's object is inactive, so it is in place before the
        // manager starts and before the menu asks whether a video can be shown.
        ads.AddComponent<KRVAdManager::KRVVantuAdManager>().channel = channel;
        ads.SetActive(true);
        SceneObject& menu = Make("LevelStartMenu", nullptr, false);
        Button("PlayButton", &menu, 0, -1);
        SceneObject& free = Button("FreeStart", &menu, 0, 1);
        auto& start = menu.AddComponent<LevelStartMenu6>();
        start.ControlsCam = &ControlsCamera();
        start.FreeStartColl = free.GetComponent<Collider>();
        SceneObject& task = Make("Task0", nullptr, false);
        start.TaskToOpen = &task;
        menu.SetActive(true);
        Frames(1);
        EXPECT_EQ(free.activeSelf(), channel != KRVType::Channel::NONE);
        // Without ads the menu has just hidden the button. Showing it again lets the tap reach it
        // in both cases, so the test covers what the button does and not only whether it is
        // visible.
        free.SetActive(true);
        Tap(free);
        // Without ads nothing stands behind the button; with them the level waits for the video.
        EXPECT_FALSE(task.activeSelf());
        EXPECT_TRUE(menu.activeSelf());
    }
}

TEST_F(Menus, TaskStartMenuClosesByItselfAndMovesTheBriefingIntoThePauseMenu) {
    SceneObject& pauseInfo = Make("InfoMenu", nullptr, false);  // the pause menu is closed
    // Sits under the closed pause menu, so it is not active in the hierarchy while the briefing is
    // open, and the panel stays in the start menu until the timed close.
    SceneObject& holder = Make("PauseMenuTaskInfoHolder", &pauseInfo);
    holder.transform().setPosition({5, 5, 5});
    SceneObject& oldInfo = Make("PreviousTaskInfo", &holder);
    auto [h, menuPtr, infoPtr, closePtr, script] = OpenBriefing(holder);
    SceneObject& menu = *menuPtr;
    SceneObject& info = *infoPtr;
    EXPECT_FALSE(oldInfo.activeSelf()) << "the previous task's briefing leaves the pause menu";
    // The two waits lie on either side of the five-second close: at 4.9 s the panel is still in
    // the menu, and at 5.1 s it has moved.
    Seconds(4.9f);
    EXPECT_EQ(info.transform().parent(), &menu.transform());
    Seconds(0.2f);
    EXPECT_EQ(info.transform().parent(), &holder.transform());
    EXPECT_EQ(info.transform().position(), (Vector3{5, 5, 5}));
    // The panel moves as soon as closing begins, but the menu itself is hidden only a little
    // later, hence the extra second.
    Seconds(1);
    EXPECT_FALSE(menu.activeSelf());
}

TEST_F(Menus, ClosingTheTaskStartMenuKeepsTheTimedCloseHarmless) {
    SceneObject& holder = Make("PauseMenuTaskInfoHolder");
    auto [h, menuPtr, infoPtr, closePtr, script] = OpenBriefing(holder);
    SceneObject& menu = *menuPtr;
    SceneObject& info = *infoPtr;
    SceneObject& close = *closePtr;
    TaskStartMenu6& briefing = *script;
    Frames(1);
    Tap(close);
    EXPECT_EQ(info.transform().parent(), &holder.transform());
    Seconds(1);
    EXPECT_FALSE(menu.activeSelf()) << "closed after the press animation";
    EXPECT_TRUE(briefing.IsCallPending("AllDone")) << "closing does not cancel the 5-second call";
    // Brings the total past five seconds, so the pending call runs on a menu that is already
    // closed. It must neither open the menu again nor move the panel elsewhere.
    Seconds(4);
    EXPECT_FALSE(briefing.IsCallPending("AllDone"));
    EXPECT_FALSE(menu.activeSelf());
    EXPECT_EQ(info.transform().parent(), &holder.transform());
}

TEST_F(Menus, PausingDuringABriefingShowsTheTaskInThePauseMenuAndGivesItBack) {
    SceneObject& pauseInfo = Make("InfoMenu", nullptr, false);
    SceneObject& holder = Make("PauseMenuTaskInfoHolder", &pauseInfo);
    holder.transform().setPosition({5, 5, 5});
    auto [h, menuPtr, infoPtr, closePtr, script] = OpenBriefing(holder);
    SceneObject& menu = *menuPtr;
    Transform& info = infoPtr->transform();
    // An offset of its own, so that the return from the pause menu can be checked exactly: the
    // panel takes the holder's position while paused and must come back to (1, 2, 0).
    info.setLocalPosition({1, 2, 0});
    Frames(1);
    EXPECT_EQ(info.parent(), &menu.transform()) << "the pause menu is closed: the briefing keeps it";

    pauseInfo.SetActive(true);  // paused, the information sub-menu open
    Frames(1);
    EXPECT_EQ(info.parent(), &holder.transform());
    EXPECT_EQ(info.position(), (Vector3{5, 5, 5}));
    EXPECT_TRUE(infoPtr->activeInHierarchy()) << "the task's text is readable in the pause menu";

    pauseInfo.SetActive(false);  // resumed with the briefing still open
    Frames(1);
    EXPECT_EQ(info.parent(), &menu.transform());
    // The close button is the other child, so a panel simply appended on its return would end up
    // at index 1 and fail here.
    EXPECT_EQ(menu.transform().GetChild(0), &info) << "back in its place before the close button";
    EXPECT_EQ(info.localPosition(), (Vector3{1, 2, 0}));

    // Closed while paused: the panel stays in the pause menu for good.
    pauseInfo.SetActive(true);
    // Gives the menu a frame to hand the panel over before the tap closes it.
    Frames(1);
    Tap(*closePtr);
    // Closing the pause menu gave the panel back earlier in this test. After the tap it must not,
    // even though the start menu may still be playing its press animation.
    pauseInfo.SetActive(false);
    Seconds(1);
    EXPECT_FALSE(menu.activeSelf());
    EXPECT_EQ(info.parent(), &holder.transform());
    EXPECT_EQ(info.position(), (Vector3{5, 5, 5}));
}

class LevelEnd : public Menus {
protected:
    void SetUp() override {
        Menus::SetUp();
        // The ad manager has to exist before the menu opens, because the menu decides on opening
        // whether the free-money button is shown.
        StartAds();
        SceneObject& menu = Make("LevelCompMenu", nullptr, false);
        free = &Button("Free5000", &menu, -1, 0);
        cont = &Button("Continue", &menu, 1, 0);
        comp = &menu.AddComponent<LevelCompMenu6>();
        comp->ControlsCam = &ControlsCamera();
        comp->Free3000Coll = free->GetComponent<Collider>();
        comp->ContinueButtColl = cont->GetComponent<Collider>();
        comp->TotalMoneyText = &Make("Total", &menu).AddComponent<TextMesh>();
        // Set before the menu is activated, since the total is written when it opens: 1234 appears
        // as "1,234".
        prefs().SetInt("Money", 1234);
        menu.SetActive(true);
        Frames(1);
    }
    SceneObject* free = nullptr;
    SceneObject* cont = nullptr;
    LevelCompMenu6* comp = nullptr;
};

TEST_F(LevelEnd, WithoutAnAdNetworkNoMoneyIsOfferedForAVideo) {
    // The channel NONE shows no video: the free-money button is hidden when the menu opens,
    // stays hidden when the continue button would bring it back, and its place pays nothing.
    EXPECT_EQ(comp->TotalMoneyText->text, "1,234");
    EXPECT_FALSE(free->activeSelf());
    // The button is hidden, so these taps land on its empty place and the balance must stay at
    // 1234.
    for (int i = 0; i < 3; ++i) Tap(*free);
    EXPECT_EQ(prefs().GetInt("Money", 0), 1234);
    comp->ResetFree3000Coll();
    EXPECT_FALSE(free->activeSelf());
}

TEST_F(LevelEnd, ContinueLoadsBuildIndexThirtyOne) {
    Tap(*cont);
    EXPECT_EQ(world->scenes().activeSceneName(), "Other") << "build index 31 in this content";
    // A second Preferences object reads the file afresh, so the amount checked below comes from
    // the disk and not from the values the running game holds in memory.
    Preferences onDisk(config.dataDir / Preferences::kFileName);
    onDisk.Load();
    EXPECT_EQ(onDisk.GetInt("Money", 0), 1234) << "saved before the scene changes";
}

} // namespace
} // namespace gw::careertest
