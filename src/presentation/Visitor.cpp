/*
 * Records the spectator's local scale once, when it is created.
 */
#include "presentation/Visitor.h"

#include "platform/core/Object.h"

namespace Project::Scripts {

void Visitor::OnCreate() {
    _builtScale = GetObject().GetLocalScale();
}

} // namespace Project::Scripts
