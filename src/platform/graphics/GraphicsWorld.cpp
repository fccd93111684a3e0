/*
 * Keeps the lists of what is enabled free of duplicates and in order, and picks the main camera
 * from them. The lists hold bare pointers and own nothing, so a component has to leave before it
 * dies.
 */
#include "platform/graphics/GraphicsWorld.h"

#include "platform/core/Object.h"
#include "platform/graphics/Camera.h"

#include <algorithm>

namespace Platform {

Camera* GraphicsWorld::MainCamera() const {
    for (Camera* camera : _cameras) {
        if (camera->GetObject().tag == MainCameraTag) {
            return camera;
        }
    }
    return _cameras.empty() ? nullptr : _cameras.front();
}

template <class T>
void GraphicsWorld::Insert(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(item);
    }
}

template <class T>
void GraphicsWorld::Erase(std::vector<T*>& list, T* item) {
    // Order is kept: it is the draw order of equal transparent depths.
    auto found = std::find(list.begin(), list.end(), item);
    // An absent item is ignored, because a component disabled and then destroyed is removed twice.
    if (found != list.end()) {
        list.erase(found);
    }
}

// The header's inline Add and Remove call these templates from other files, which cannot see their
// bodies, so each list type is instantiated here.
template void GraphicsWorld::Insert(std::vector<Camera*>&, Camera*);
template void GraphicsWorld::Erase(std::vector<Camera*>&, Camera*);
template void GraphicsWorld::Insert(std::vector<Light*>&, Light*);
template void GraphicsWorld::Erase(std::vector<Light*>&, Light*);
template void GraphicsWorld::Insert(std::vector<MeshRenderer*>&, MeshRenderer*);
template void GraphicsWorld::Erase(std::vector<MeshRenderer*>&, MeshRenderer*);

} // namespace Platform
