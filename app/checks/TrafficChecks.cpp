// What AI traffic relies on: a route that moves its cars, signals that turn green.
#include "app/ContentChecks.h"
#include "world/AICarRoute6.h"
#include "world/RoadSignals6.h"

namespace gw {

GW_CONTENT_CHECK(AICarRoute6) {
    const Transform* wayPoints = c.transform().GetChild(0);
    const Transform* cars = c.transform().GetChild(1);
    if (!wayPoints || !cars || cars->childCount() == 0) return;
    // A car drives to its next waypoint and takes the one after once there; with one
    // waypoint it stops on it for good.
    if (wayPoints->childCount() < 2)
        report.Problem(c, "", "the route has cars but " + std::to_string(wayPoints->childCount()) +
                                  " waypoint; its cars can never drive on");
}

GW_CONTENT_CHECK(RoadSignals6) {
    if (c.transform().childCount() > 0 && c.DelayBetweenSignals <= 0)
        report.Problem(c, "DelayBetweenSignals", "is 0: no signal head stays green, so no car held at red is ever released");
}

} // namespace gw
