#pragma once
// One live instance per type, published in `instance`. A second copy created while the first
// lives removes its own object, except in the main menu (build index 1), where the garage shows
// a bike next to the one being driven: there the newcomer stays but is not published.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {

inline constexpr int kMainMenuScene = 1;

template <class T>
class Singleton : public engine::Behaviour {
  public:
    static engine::Ref<T> instance;

    void Awake() override {
        if (instance && instance.get() != static_cast<T*>(this)) {
            if (engine::Scenes::ActiveBuildIndex() != kMainMenuScene) engine::Destroy(gameObject());
            return;
        }
        instance = static_cast<T*>(this);
    }
};

template <class T>
engine::Ref<T> Singleton<T>::instance;

}  // namespace game
