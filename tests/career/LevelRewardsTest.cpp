// Every task of every level ends on a paid popup: a task that is not the level's last opens
// the task completion menu with its reward and then the next task; the last one opens the
// level completion menu, whose figure is what the level's tasks pay in all.
#include <gtest/gtest.h>

#include <string>

#include "GameWorld.h"
#include "career/CareerTask.h"
#include "career/LevelCompMenu6.h"
#include "career/TaskCompMenu6.h"
#include "platform/scene/SceneManager.h"

namespace gw {
namespace {

class LevelRewards : public careertest::LevelRun {
protected:
    LevelRewards() : LevelRun("level-rewards") {}
};

TEST_F(LevelRewards, EveryTaskEndsOnAPaidPopupAndTheLevelCardAddsThemUp) {
    for (const char* level : {"Level1", "Level2", "Level3", "Level4", "Level5", "Level6"}) {
        SCOPED_TRACE(level);
        std::string error;
        ASSERT_TRUE(world->scenes().LoadSceneNow(level, &error)) << error;
        int paid = 0, last = 0;
        const LevelCompMenu6* card = nullptr;
        for (CareerTask* task : world->FindComponents<CareerTask>(true)) {
            const std::string name = task->sceneObject().name();
            EXPECT_GT(task->TaskMoneyValue, 0) << name << " pays nothing";
            paid += task->TaskMoneyValue;
            auto* ending = dynamic_cast<LevelEndingTask*>(task);
            if (ending && ending->LastTask) {
                ++last;
                card = ending->LevelCompMenuScript;
                EXPECT_NE(ending->LevelCompMenu, nullptr) << name;
                continue;
            }
            EXPECT_NE(task->TaskCompMenu, nullptr) << name << " opens no completion popup";
            EXPECT_NE(task->TaskCompMenuScript, nullptr) << name;
            EXPECT_NE(task->NextTaskPoint, nullptr) << name << " leads to no next task";
        }
        EXPECT_EQ(last, 1) << "one task ends the level";
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->LevelMoneyEarned, paid) << "the level card's figure is what its tasks pay";
    }
}

} // namespace
} // namespace gw
