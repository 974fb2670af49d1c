#pragma once
// The four camera flags the rider's contact rules raise while the rider is inside tagged
// volumes ("camOffset", "differentCameraAngle", "startingCamera", "reversecamera") and the
// orbit camera reads on the next frame. Plain statics: everything runs on the main thread.
namespace game {

struct CameraVolumeFlags {
    static inline bool isCamDtisance = false;
    static inline bool isDifferentAngles = false;
    static inline bool startingCamera = false;
    static inline bool reverrseCamera = false;
};

}  // namespace game
