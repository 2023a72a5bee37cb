// The pause button's messages to the running task, the pause menu's layouts and money text,
// the ledger operations, and the settings menu's choices.
#include <gtest/gtest.h>

#include "../career/CareerFixture.h"
#include "ads/KRVVantuAdManager.h"
#include "career/CareerTask.h"
#include "core/DayNightControl.h"
#include "core/VariableHolder6.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextMesh.h"
#include "shell/PauseButton6.h"
#include "shell/PauseMenu6.h"
#include "shell/SettingsMenu6.h"

namespace gw {

/// A running task that records the pause messages it gets.
class PauseRecorder : public Component {
    GW_COMPONENT(PauseRecorder)
public:
    // Names are kept in arrival order, so one comparison checks both how many messages came and in
    // what sequence.
    std::vector<std::string> heard;
    void PauseOperation() { heard.push_back("pause"); }
    void ResumeOperation() { heard.push_back("resume"); }
};

// PauseRecorder shares no task interface and the button is handed just its scene object, so the
// two messages reach it through the method names registered here. Renaming an entry would leave
// `heard` empty.
GW_REGISTER(PauseRecorder) {
    type.Method("PauseOperation", &PauseRecorder::PauseOperation)
        .Method("ResumeOperation", &PauseRecorder::ResumeOperation);
}

/// A task of the task protocol that records the pause messages it gets, and those that
/// reach it while it is still starting.
class StartingTask : public CareerTask {
    GW_COMPONENT(StartingTask)
public:
    std::vector<std::string> heard, heardAtStart;
    // The copy is taken after AnnounceStart but before OnStart returns. A pause delivered from
    // inside the announcement would therefore land in `heardAtStart`, while one delivered later
    // shows up in `heard` alone.
    void OnStart() override {
        AnnounceStart(true);
        heardAtStart = heard;
    }
    void PauseOperation() override { heard.push_back("pause"); }
    void ResumeOperation() override { heard.push_back("resume"); }
};

// Naming the base is enough here: the pause methods override those of CareerTask, so they need no
// entries of their own.
GW_REGISTER(StartingTask) {
    type.Base<CareerTask>();
}

/// A day-and-night controller that records the calls it gets.
class FakeDayNight : public Component, public DayNightControl {
    GW_COMPONENT(FakeDayNight)
public:
    // Each entry is a (previous, current) pair, in call order.
    std::vector<std::pair<int, int>> changes;
    void ChangeTimeSettings(int previous, int current) override { changes.emplace_back(previous, current); }
    void SaveAllTimeSettings() override {}
};

GW_REGISTER(FakeDayNight) {}

namespace careertest {
namespace {

using Heard = std::vector<std::string>;

// A pause button and a pause menu wired together by hand, plus a recorder standing in for the
// running task. Tests call Build themselves instead of relying on a SetUp, because some must first
// write a scene file or replace the world.
class Pause : public CareerWorld {
protected:
    // With the default scene the current world is used as it is; another name replaces it first. A
    // second call repoints all four members, so references taken from the earlier world must not
    // be used afterwards.
    void Build(const std::string& scene = kLevel) {
        if (scene != kLevel) NewWorld(scene);
        holder = &Make("VariableHolder").AddComponent<VariableHolder6>();
        task = &Make("Task").AddComponent<PauseRecorder>();
        SceneObject& ui = Make("UI");
        SceneObject& buttonObject = Button("PauseButton", &ui, 4, 4);
        button = &buttonObject.AddComponent<PauseButton6>();
        // The menu is created inactive so that its opening code waits for the first showing. The
        // money tests depend on this: "Money" must still be missing after Build.
        SceneObject& menuObject = Make("PauseMenu", &ui, false);
        // The order of these two children matters. In free mode the second is moved under the
        // first, and the layout test looks for FreeModeFrame as child 0 of child 0.
        Make("Frame", &menuObject);
        Make("FreeModeFrame", &menuObject);
        menu = &menuObject.AddComponent<PauseMenu6>();
        button->PauseMenu = &menuObject;
        button->VariableHolderScript = holder;
        button->ControlsCam = &ControlsCamera();
        button->ConnectedTask = &task->sceneObject();
        menu->ControlsCam = &ControlsCamera();
        menu->PauseMenuButt = &buttonObject;
        menu->TotalMoneyTxt = &Make("Money", &menuObject).AddComponent<TextMesh>();
        menu->InfoMenu = &Make("Info", &menuObject, false);
        menu->InfoMenuButtHighLighter = &Make("InfoLit", &menuObject, false);
        menu->SettingsMenu = &Make("Settings", &menuObject, false);
        menu->SettingMenuButtHighLighter = &Make("SettingsLit", &menuObject, false);
        // The clickable parts sit in separate corners around the centre, with (2, -2) left free
        // for the test that adds a free-mode button, so a tap hits one target.
        menu->SettingsMenuButtColl = Button("SettingsButton", &menuObject, -2, 2).GetComponent<Collider>();
        menu->CloseButtColl = Button("CloseButton", &menuObject, 2, 2).GetComponent<Collider>();
        menu->FreeMoneyColl = Button("FreeMoney", &menuObject, -2, -2).GetComponent<Collider>();
        // The objects begin in the career arrangement: these two on, the four in the next loop
        // off. Opening the menu in free mode has to flip all six.
        for (auto [field, name] : {std::pair{&menu->FreeModeButt, "FreeModeButt"}, {&menu->RestartTaskButt, "RestartButt"}})
            *field = &Make(name, &menuObject);
        for (auto [field, name] : {std::pair{&menu->ModeMenuButt, "ModeButt"}, {&menu->VehiclesMenuButt, "VehiclesButt"},
                                   {&menu->ResetVehiclePosButt, "ResetButt"}, {&menu->MainMenuButt, "MainMenuButt"}})
            *field = &Make(name, &menuObject, false);
        // Lets the components start with the button visible. This first showing must not count as
        // a resume.
        Frames(1);
    }
    SceneObject& MenuObject() { return menu->sceneObject(); }
    SceneObject& ButtonObject() { return button->sceneObject(); }

    VariableHolder6* holder = nullptr;
    PauseRecorder* task = nullptr;
    PauseButton6* button = nullptr;
    PauseMenu6* menu = nullptr;
};

// Follows one full round trip. Tapping the button swaps it for the menu, sets MenuOpen and sends
// "pause"; tapping the close button undoes the swap, clears the flag and sends "resume".
TEST_F(Pause, PressingThePauseButtonPausesAndClosingTheMenuResumes) {
    Build();
    EXPECT_TRUE(task->heard.empty()) << "the first showing at scene start sends nothing";
    Tap(ButtonObject());
    EXPECT_TRUE(MenuObject().activeSelf());
    EXPECT_FALSE(ButtonObject().activeSelf());
    EXPECT_TRUE(holder->MenuOpen);
    EXPECT_EQ(prefs().GetInt("help1", 0), 1);
    EXPECT_EQ(task->heard, (Heard{"pause"}));
    Tap(*world->Find("CloseButton"));
    EXPECT_FALSE(MenuObject().activeSelf());
    EXPECT_TRUE(ButtonObject().activeSelf());
    EXPECT_FALSE(holder->MenuOpen);
    EXPECT_EQ(task->heard, (Heard{"pause", "resume"}));
}

// Messages follow real changes of visibility, not calls to SetActive, so repeating a call adds
// nothing to the list.
TEST_F(Pause, HidingOrShowingTwiceInARowSendsOneMessage) {
    Build();
    ButtonObject().SetActive(false);
    ButtonObject().SetActive(false);
    ButtonObject().SetActive(true);
    ButtonObject().SetActive(true);
    EXPECT_EQ(task->heard, (Heard{"pause", "resume"}));
    // Hidden, then shown twice (through a parent): still one resume.
    ButtonObject().SetActive(false);
    // The button is already off, so hiding its parent changes nothing for it, and switching its
    // own flag on under a hidden parent does not show it yet. It appears when the parent returns,
    // which makes one resume due.
    ButtonObject().transform().parent()->sceneObject().SetActive(false);
    ButtonObject().SetActive(true);
    ButtonObject().transform().parent()->sceneObject().SetActive(true);
    EXPECT_EQ(task->heard, (Heard{"pause", "resume", "pause", "resume"}));
}

TEST_F(Pause, TaskFinishedWhileTheMenuWasOpenHearsNoResume) {
    Build();
    ButtonObject().SetActive(false);
    // The recorder object still exists after this, so a message sent to it by mistake would show
    // in `heard`.
    button->ConnectedTask = nullptr;  // the task completed meanwhile
    ButtonObject().SetActive(true);
    EXPECT_EQ(task->heard, (Heard{"pause"}));
    EXPECT_FALSE(holder->MenuOpen) << "the flag changes all the same";
}

TEST_F(Pause, ATaskThatStartsWhileThePauseMenuIsOpenStartsPaused) {
    // A task completing just before the player pauses has its next task start behind the
    // open menu: that task must hear the pause too, after its own start (which switches its
    // vehicle on), and the resume when the menu closes.
    struct Row {
        // Whether the pause button is tapped before the next task's object is activated.
        bool startsWhilePaused;
        Heard heardInItsFirstFrame;
    };
    const Row rows[] = {{false, {}}, {true, {"pause"}}};
    for (const Row& r : rows) {
        NewWorld();
        Build();
        // Detaches the recorder, leaving the button without a task until the next one announces
        // itself.
        button->ConnectedTask = nullptr;  // the first task ended
        // Created inactive so that OnStart cannot run before PauseButtScript is set; the task
        // needs that pointer to register with the button.
        SceneObject& nextObject = Make("NextTask", nullptr, false);
        StartingTask& next = nextObject.AddComponent<StartingTask>();
        next.PauseButtScript = button;
        if (r.startsWhilePaused) Tap(ButtonObject());
        nextObject.SetActive(true);
        // Within this frame the task starts and becomes the button's ConnectedTask. If the menu is
        // already open, the pause must also arrive in this frame, but after OnStart has finished.
        Frames(1);
        EXPECT_EQ(button->ConnectedTask, &nextObject);
        EXPECT_EQ(next.heard, r.heardInItsFirstFrame) << "starts while paused: " << r.startsWhilePaused;
        EXPECT_EQ(next.heardAtStart, Heard{}) << "nothing during its start";
        // The row that started unpaused is paused now, so both rows close the menu from the same
        // state and must end with one pause and one resume.
        if (!r.startsWhilePaused) Tap(ButtonObject());
        Tap(*world->Find("CloseButton"));
        EXPECT_EQ(next.heard, (Heard{"pause", "resume"})) << "starts while paused: " << r.startsWhilePaused;
        EXPECT_TRUE(task->heard.empty() || !r.startsWhilePaused) << "the ended task hears nothing";
    }
}

TEST_F(Pause, MoneyShowsWithSeparatorsOnOpeningThenPlainDigits) {
    Build();
    ASSERT_FALSE(prefs().HasKey("Money"));
    // The opening code runs inside this call, so the balance and the grouped text can be checked
    // before a frame passes. The next frame then rewrites the text without the separator.
    MenuObject().SetActive(true);
    EXPECT_EQ(prefs().GetInt("Money", 0), 50000) << "a new player's starting balance";
    EXPECT_EQ(menu->TotalMoneyTxt->text, "50,000");
    Frames(1);
    EXPECT_EQ(menu->TotalMoneyTxt->text, "50000");
    EXPECT_TRUE(menu->InfoMenu->activeSelf()) << "the information sub-menu opens with the menu";
    EXPECT_TRUE(menu->InfoMenuButtHighLighter->activeSelf());
}

// What decides the grant is whether the key exists, not how much it holds: 1500 stays 1500 instead
// of becoming 50000 or 51500.
TEST_F(Pause, StartingBalanceIsNeverGrantedOnceMoneyExists) {
    Build();
    prefs().SetInt("Money", 1500);  // a task reward credited before the menu was ever opened
    MenuObject().SetActive(true);
    EXPECT_EQ(prefs().GetInt("Money", 0), 1500);
    EXPECT_EQ(menu->TotalMoney, 1500);
}

TEST_F(Pause, SubMenusSwapAndHideALevelsMenuLeftOpen) {
    Build();
    MenuObject().SetActive(true);
    // The levels menu is a root object, not a child of the pause menu, so hiding it depends on the
    // ActiveLevelsMenu pointer.
    SceneObject& levels = Make("LevelsMenu");
    menu->ActiveLevelsMenu = &levels;
    Frames(1);
    Tap(*world->Find("SettingsButton"));
    EXPECT_TRUE(menu->SettingsMenu->activeSelf());
    EXPECT_TRUE(menu->SettingMenuButtHighLighter->activeSelf());
    EXPECT_FALSE(menu->InfoMenu->activeSelf());
    EXPECT_FALSE(menu->InfoMenuButtHighLighter->activeSelf());
    EXPECT_FALSE(levels.activeSelf());
}

TEST_F(Pause, TheFreeModeButtonLeadsToTheFreeMode) {
    // The scene and the build list are written before NewWorld, so the world that has to load
    // FreeMode is created with both in place.
    Write("scenes/FreeMode.json", R"({"objects": []})");
    Write("build.json", R"({"0": "MainMenu", "12": "Level7", "31": "FreeMode"})");
    NewWorld();
    Build();
    Tap(ButtonObject());
    SceneObject& freeMode = Button("FreeModeButton", &MenuObject(), 2, -2);
    // Assigned after the menu has opened, so the menu has to read this field when the tap comes
    // and not just at its start.
    menu->FreeModeButtColl = freeMode.GetComponent<Collider>();
    Tap(freeMode);
    Frames(1);
    EXPECT_EQ(world->scenes().activeSceneName(), "FreeMode");
}

TEST_F(Pause, CareerAndFreeModeLayouts) {
    Build();
    MenuObject().SetActive(true);  // created at its first opening
    EXPECT_FALSE(menu->ThisIsFreeMode);
    for (SceneObject* o : {menu->FreeModeButt, menu->RestartTaskButt}) EXPECT_TRUE(o->activeSelf()) << o->name();
    for (SceneObject* o : {menu->ModeMenuButt, menu->VehiclesMenuButt, menu->ResetVehiclePosButt, menu->MainMenuButt})
        EXPECT_FALSE(o->activeSelf()) << o->name();

    Write("scenes/FreeMode.json", R"({"objects": []})");
    // Builds everything again in a world whose scene is named FreeMode. Nothing else tells the
    // menu which layout to use; ThisIsFreeMode is worked out by the menu itself.
    Build("FreeMode");
    MenuObject().SetActive(true);
    EXPECT_TRUE(menu->ThisIsFreeMode);
    for (SceneObject* o : {menu->FreeModeButt, menu->RestartTaskButt}) EXPECT_FALSE(o->activeSelf()) << o->name();
    for (SceneObject* o : {menu->ModeMenuButt, menu->VehiclesMenuButt, menu->ResetVehiclePosButt, menu->MainMenuButt})
        EXPECT_TRUE(o->activeSelf()) << o->name();
    EXPECT_EQ(MenuObject().transform().GetChild(0)->GetChild(0)->sceneObject().name(), "FreeModeFrame")
        << "the second child moves under the first";
}

TEST_F(Pause, FreeModeMoneyForAVideoIsOfferedOnlyWhereAVideoCanBeShown) {
    Write("scenes/FreeMode.json", R"({"objects": []})");
    // Without an ad network (the channel NONE) there is no video: no button, and its place
    // pays nothing however often it is tapped.
    Build("FreeMode");
    Make("AdManager").AddComponent<KRVAdManager::KRVVantuAdManager>();
    // A balance set before the opening keeps the starting grant out of the way, so any change from
    // 700 would be a payment.
    prefs().SetInt("Money", 700);
    MenuObject().SetActive(true);
    Frames(1);
    SceneObject& free = menu->FreeMoneyColl->sceneObject();
    EXPECT_FALSE(free.activeSelf());
    // The object is hidden, so these taps land where it would be. They show that the spot itself
    // pays nothing.
    for (int i = 0; i < 3; ++i) Tap(free);
    EXPECT_EQ(prefs().GetInt("Money", 0), 700);
}

TEST_F(Pause, FreeModeMoneyVideoOnAnAdNetworkWaitsForTheVideo) {
    Write("scenes/FreeMode.json", R"({"objects": []})");
    Build("FreeMode");
    // The channel is the one difference from the setup of the previous test, and it is set before
    // the menu opens.
    Make("AdManager").AddComponent<KRVAdManager::KRVVantuAdManager>().channel = KRVType::Channel::OPPO;
    prefs().SetInt("Money", 700);
    MenuObject().SetActive(true);
    Frames(1);
    SceneObject& free = menu->FreeMoneyColl->sceneObject();
    // An assertion rather than an expectation, because with a hidden button the unchanged balance
    // below would prove nothing.
    ASSERT_TRUE(free.activeInHierarchy()) << "offered where a video can be shown";
    Tap(free);
    EXPECT_EQ(prefs().GetInt("Money", 0), 700) << "nothing is paid before the video is watched";
}

// The balance is not clamped at zero: 300 - 500 = -200, then -200 + 1200 = 1000. The menu is never
// opened here, so the ledger calls must work on an inactive menu, and they refresh the text at
// once, with separators.
TEST_F(Pause, SubtractMoneyMayLeaveANegativeBalance) {
    Build();
    prefs().SetInt("Money", 300);
    menu->SubtractMoney(500);
    EXPECT_EQ(prefs().GetInt("Money", 0), -200);
    EXPECT_EQ(menu->TotalMoneyTxt->text, "-200");
    menu->AddMoney(1200);
    EXPECT_EQ(menu->TotalMoneyTxt->text, "1,000");
}

// With no key stored, the subtraction must not start from zero: 50000 - 500 = 49500, not -500.
TEST_F(Pause, LedgerOperationsStartFromTheStartingBalanceWhenMoneyIsMissing) {
    Build();
    menu->SubtractMoney(500);
    EXPECT_EQ(prefs().GetInt("Money", 0), 49500);
}

// A settings menu with one button and one tick per option, and a fake day-and-night controller
// that shows what the menu asked for.
class Settings : public CareerWorld {
protected:
    void Build() {
        SceneObject& object = Make("SettingsMenu", nullptr, false);
        settings = &object.AddComponent<SettingsMenu6>();
        settings->ControlsCam = &ControlsCamera();
        // The position in AllColliders is the option number, so the order of creation matters.
        // Option 0 lies at x = -5 and option 10 at x = 5. The menu is not given the ticks; it has
        // to find each as a child of its button.
        for (int i = 0; i < SettingsMenu6::kButtons; ++i) {
            SceneObject& b = Button("Option" + std::to_string(i), &object, -5.0f + i, 0);
            ticks.push_back(&Make("Tick" + std::to_string(i), &b, false));
            settings->AllColliders.push_back(b.GetComponent<Collider>());
        }
        SceneObject& organizer = Make("DayNight");
        dayNight = &organizer.AddComponent<FakeDayNight>();
        settings->DayNightControllerScript = dayNight;
        // Activated last, so the menu's start code finds its colliders and controller already
        // assigned.
        object.SetActive(true);
        Frames(1);
    }
    // Returns option numbers in ascending order, so the expected lists must be ascending too.
    std::vector<int> Ticked() const {
        std::vector<int> on;
        for (int i = 0; i < static_cast<int>(ticks.size()); ++i)
            if (ticks[i]->activeSelf()) on.push_back(i);
        return on;
    }
    // Reads the file into a separate Preferences object. A value that was changed in memory but
    // not flushed would be missed here, which is what the storage checks rely on.
    Preferences OnDisk() {
        Preferences p(config.dataDir / Preferences::kFileName);
        p.Load();
        return p;
    }
    SettingsMenu6* settings = nullptr;
    FakeDayNight* dayNight = nullptr;
    std::vector<SceneObject*> ticks;
};

TEST_F(Settings, FirstTimePlayerSeesTheDefaults) {
    Build();
    // One tick for each of the four groups: steering, time of day, shadows and volume.
    EXPECT_EQ(Ticked(), (std::vector<int>{0, 6, 8, 10}));
}

TEST_F(Settings, EachChoiceIsStoredFlushedAndAppliedAtOnce) {
    Build();
    Tap(*world->Find("Option5"));  // night, while the cycle runs
    // Time options are numbered from 4, and the stored value is the option less 4: the default
    // option 6 is 2 and option 5 is 1, hence the pair (2, 1).
    EXPECT_EQ(dayNight->changes, (std::vector<std::pair<int, int>>{{2, 1}}));
    // The fallback -1 matches none of the expected values, so a missing key cannot pass for a
    // stored one.
    EXPECT_EQ(OnDisk().GetInt("TimeSettings", -1), 1);
    Tap(*world->Find("Option7"));
    EXPECT_EQ(world->system<RenderSettings>().shadowQuality, ShadowQuality::Disabled);
    EXPECT_EQ(OnDisk().GetInt("ShadowSettings", -1), 0);
    Tap(*world->Find("Option9"));
    EXPECT_EQ(world->system<AudioSystem>().listenerVolume(), 0);
    EXPECT_EQ(OnDisk().GetInt("VolumeSettings", -1), 0);
    Tap(*world->Find("Option2"));
    EXPECT_EQ(OnDisk().GetInt("SteerID", -1), 2);
    // Each tap moved the tick within its own group: 0 to 2, 6 to 5, 8 to 7 and 10 to 9.
    EXPECT_EQ(Ticked(), (std::vector<int>{2, 5, 7, 9}));
}

// Old and new choice share one tick here. Switching the new tick on and then the old one off would
// leave the shadow group with none.
TEST_F(Settings, ChoosingTheCurrentOptionKeepsItsTick) {
    Build();
    settings->DoWork(8);
    EXPECT_EQ(Ticked(), (std::vector<int>{0, 6, 8, 10}));
    EXPECT_EQ(OnDisk().GetInt("ShadowSettings", -1), 1);
}

TEST_F(Settings, WorksWithoutADayAndNightController) {
    Build();
    // The controller pointer may be null; the choice must still be stored, option 4 as value 0.
    settings->DayNightControllerScript = nullptr;
    settings->DoWork(4);
    EXPECT_EQ(prefs().GetInt("TimeSettings", -1), 0);
}

} // namespace
} // namespace careertest
} // namespace gw
