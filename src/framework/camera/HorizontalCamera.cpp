/*
 * Ties the shared horizontal-view logic to an engine camera: finds the component, reads its aspect
 * and stores the converted values.
 */
#include "framework/camera/HorizontalCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace framework {

engine::Camera* HorizontalCamera::findCamera() const {
    return getComponent<engine::Camera>();
}

float HorizontalCamera::aspectOf(const engine::Camera& c) {
    return c.aspect();
}

void HorizontalCamera::write(engine::Camera& c, float verticalFov, float orthographicSize) {
    c.fieldOfView = verticalFov;
    c.orthographicSize = orthographicSize;
}

}  // namespace framework
