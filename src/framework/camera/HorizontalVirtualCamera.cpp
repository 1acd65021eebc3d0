/*
 * Ties the shared horizontal-view logic to a rig camera, with both reads and writes going through
 * its lens.
 */
#include "framework/camera/HorizontalVirtualCamera.h"

#include "engine/core/GameObject.h"
#include "platform/vcam/VirtualCamera.h"

namespace framework {

platform::vcam::VirtualCamera* HorizontalVirtualCamera::findCamera() const {
    return getComponent<platform::vcam::VirtualCamera>();
}

float HorizontalVirtualCamera::aspectOf(const platform::vcam::VirtualCamera& c) {
    // followAspect compares this with lastAspect every frame, so a changed lens aspect leads to a
    // new write.
    return c.lens.aspect;
}

void HorizontalVirtualCamera::write(platform::vcam::VirtualCamera& c, float verticalFov,
                                    float orthographicSize) {
    c.lens.fieldOfView = verticalFov;
    c.lens.orthographicSize = orthographicSize;
}

}  // namespace framework
