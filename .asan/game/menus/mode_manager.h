#pragma once
// The mode flags that mode-dependent level content reads. The level sets them when it becomes
// active; the mode selection menu owns the rest of this class.
namespace game {

class ModeManager {
  public:
    static inline bool isEasyMode = false;
    static inline bool isMultiplayerMode = false;
};

}  // namespace game
