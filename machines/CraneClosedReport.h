#pragma once

namespace gw {

/// The flag a task that owns a crane truck waits on: the multi-joint controller sets it when
/// the truck has wound itself up after being stopped with wind-up. A task component takes it
/// as a second base class beside its component base, so that the controller's back-links
/// (plain component references in the level data) can reach it whatever the task's kind.
struct CraneClosedReport {
    bool CraneIsClosedNow = false;
};

} // namespace gw
