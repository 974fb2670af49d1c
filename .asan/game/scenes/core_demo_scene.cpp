/*
 * Creates three bouncing balls and a reporter whose coroutine logs the first ball's height once a
 * second. The balls share one motion class and differ in speed and x position. The reporter looks
 * its ball up by name each time, so the name built here and the one searched for must match;
 * without a match it prints a dash.
 */
#include "game/scenes/core_demo_scene.h"

#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/core/behaviour.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace game {
namespace {

using namespace engine;

// Bounces its object on a sine so a run shows motion in the log.
class Bouncer : public Behaviour {
  public:
    float height = 1.0f;
    float speed = 2.0f;
    void Update() override {
        Vector3 p = transform()->position();
        // The absolute value folds the sine's negative half upwards, so y stays between 0 and
        // `height`.
        p.y = height * std::fabs(std::sin(Time::time() * speed));
        transform()->SetPosition(p);
    }
};

class DemoReporter : public Behaviour {
  public:
    void Start() override { StartCoroutine(Report()); }

  private:
    Routine Report() {
        for (;;) {
            co_await WaitForSeconds{1.0f};
            const GameObject* ball = GameObject::Find("ball 0");
            // Adding 0.5 before the cast rounds to the nearest second: 2.98 becomes 3.48 and
            // prints as 3.
            Log("Demo t=" + std::to_string(static_cast<int>(Time::time() + 0.5f)) +
                "s frames=" + std::to_string(Time::frameCount()) + " ball y=" +
                (ball ? std::to_string(ball->transform()->position().y) : std::string("-")));
        }
    }
};

}  // namespace

void BuildCoreDemoScene() {
    for (int i = 0; i < 3; ++i) {
        GameObject* ball = GameObject::Create("ball " + std::to_string(i));
        ball->transform()->SetPosition({static_cast<float>(i) * 2.0f, 0, 0});
        auto* b = ball->AddComponent<Bouncer>();
        b->speed = 1.5f + static_cast<float>(i);
    }
    GameObject::Create("reporter")->AddComponent<DemoReporter>();
}

}  // namespace game
