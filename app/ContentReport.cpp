/*
 * Formats problems as single lines, prefixed with the current file, and passes them to Line.
 */
#include "app/ContentReport.h"

#include "app/StateDump.h"

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

void ContentReport::Problem(const Component& component, const std::string& field, const std::string& what) {
    // An empty field drops the dot too, leaving "Type: what".
    Line(file_ + ": object \"" + StateDump::PathOf(component.sceneObject()) + "\": " + component.typeInfo().name() +
         (field.empty() ? "" : "." + field) + ": " + what);
}

void ContentReport::Problem(const SceneObject& object, const std::string& what) {
    Line(file_ + ": object \"" + StateDump::PathOf(object) + "\": " + what);
}

// Whole-game checks run with the file cleared, so their lines carry no prefix.
void ContentReport::Problem(const std::string& what) { Line(file_.empty() ? what : file_ + ": " + what); }

} // namespace gw
