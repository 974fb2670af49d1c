#pragma once
// The free-cash ladder: four video buttons watched in order, each paying its own cash; the
// next button opens only after the previous reward, a claimed mark shows on each step taken,
// and after the fourth the offer's animation stops. The ladder starts over on the first visit
// of every launch (the launch count against the one the ladder last saw, both in the record).
#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class Button;
class GameObject;
}  // namespace engine

namespace game {

struct PrefrencesManager;

class NewRewardedVideosManagerMenu : public engine::Behaviour {
  public:
    static constexpr int kSteps = 4;
    static constexpr float kAnimationDelay = 1.0f;

    static engine::Ref<NewRewardedVideosManagerMenu> ins;

    NewRewardedVideosManagerMenu();
    PrefrencesManager* preffManager;
    engine::Ref<engine::Button> videoObjectDeal1, videoObjectDeal2, videoObjectDeal3,
        videoObjectDeal4;
    engine::Ref<engine::GameObject> rewardTxt1, rewardTxt2, rewardTxt3, rewardTxt4;
    engine::Ref<engine::GameObject> allRewardClaimed;
    engine::Ref<engine::Animator> freeCashAnim;
    float animSpeed = 1;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // A ladder video was watched: pays `cashNumber`, moves the ladder on, shows and saves.
    void VideoNumber(int cashNumber);
    // Lays the offer out for the stored count, the animation following a second later.
    void SetValueOnCash();

  private:
    void LayOut();
    void FollowASecondLater();
    void ApplyAnimationSpeed();
    std::array<engine::Button*, kSteps> Buttons() const;
    std::array<engine::GameObject*, kSteps> Marks() const;
};

}  // namespace game
