// Calls by name written GW_METHOD / GW_MESSAGE: the name works as the call's name, and every
// such name the type registry cannot resolve is reported, by type and method.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/scene/CalledByName.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace gw {

/// Calls three of its own methods by name, one of them left out of its table, and sends two
/// messages: one some registered type receives, one none does.
class NamedCaller : public Component {
    GW_COMPONENT(NamedCaller)
public:
    int listed = 0;

    void Listed() { ++listed; }
    void Unlisted() {}

    void ScheduleListed() { CallLater(GW_METHOD(NamedCaller, Listed), 0.1f); }
    void ScheduleUnlisted() { CallLater(GW_METHOD(NamedCaller, Unlisted), 0.1f); }
    int Message() { return sceneObject().SendByName(GW_MESSAGE(Listed)); }
    int MessageNobodyTakes() { return sceneObject().SendByName(GW_MESSAGE(NobodyReceivesThis)); }
};

GW_REGISTER(NamedCaller) { type.Method("Listed", &NamedCaller::Listed); }

namespace {

TEST(CalledByName, TheNameCallsTheMethodAndEveryUnresolvedNameIsReported) {
    World world;
    auto& caller = world.CreateObject("Caller").AddComponent<NamedCaller>();
    caller.ScheduleListed();
    world.Step(0.2f);
    EXPECT_EQ(caller.listed, 1) << "the delayed call by the recorded name ran";
    EXPECT_EQ(caller.Message(), 1);
    EXPECT_EQ(caller.listed, 2);

    const std::vector<std::string> problems = CalledByName::Problems();
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "the code calls NamedCaller.Unlisted by name, but no registered method of NamedCaller has that name",
                            "the code sends the message NobodyReceivesThis, but no registered type has a method of that name",
                        }));
    const auto& uses = CalledByName::uses();
    EXPECT_EQ(std::count_if(uses.begin(), uses.end(), [](const CalledByName::Use& u) { return u.method == std::string("Listed"); }), 2)
        << "each name is recorded once per way it is written, however often it is called";
}

} // namespace
} // namespace gw
