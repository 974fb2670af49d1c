#pragma once
// What a layer is playing, as the animator reports it.
#include <string>
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    const std::string* stateName = nullptr;  // nullptr: nothing plays
    const std::string* layerName = nullptr;
    // Playback position in clip lengths: 0.5 is half-way; keeps growing past 1 (each loop adds
    // 1, and a clip that does not loop holds its last frame), negative when playing backwards
    // past the start.
    float normalizedTime = 0;
    float length = 0;           // clip seconds
    float speed = 1;            // the state's own speed
    float speedMultiplier = 1;  // its speed parameter's value, 1 without one
    bool loop = false;

    bool valid() const { return stateName != nullptr; }
    // "Name" or "Layer.Name".
    bool IsName(std::string_view name) const {
        if (!stateName) return false;
        if (name == *stateName) return true;
        if (!layerName) return false;
        return name.size() == layerName->size() + 1 + stateName->size() &&
               name.substr(0, layerName->size()) == *layerName && name[layerName->size()] == '.' &&
               name.substr(layerName->size() + 1) == *stateName;
    }
};

}  // namespace engine
