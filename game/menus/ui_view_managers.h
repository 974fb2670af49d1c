#pragma once
// The menu scene's views: one shown at a time plus the always-visible top bar, and the history
// of views the player came through so every back returns where they were. The statics act on
// the current manager and do nothing when there is none.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/menus/ui_views.h"

namespace game {

class UIViewManagers : public engine::Behaviour {
  public:
    static engine::Ref<UIViewManagers> viewManagerInstance;

    engine::Ref<UIViews> _startingView;  // may be empty
    engine::Ref<UIViews> _topBar;
    std::vector<engine::Ref<UIViews>> _ui_Views;
    engine::Ref<UIViews> _currentView;
    // Most recent on top (the back of the vector).
    std::vector<engine::Ref<UIViews>> _viewsHistory;
    // Set when a view already on the history was asked for again: the history's top is then
    // the current view itself, and the next back discards it and shows the one below.
    bool backOnce = false;

    void Awake() override;
    void Start() override;

    static void ShowViews(UIViews* uiViews, bool remeber);
    static void ShowLast();
    static void ShowViewss(bool remember);
    template <class T>
    static T* GetViews() {
        UIViewManagers* m = viewManagerInstance.get();
        if (!m) return nullptr;
        for (const engine::Ref<UIViews>& v : m->_ui_Views)
            if (T* t = dynamic_cast<T*>(v.get())) return t;
        return nullptr;
    }

    bool HistoryContains(const UIViews* view) const;

  private:
    void Show(UIViews* uiViews, bool remeber);
    void Last();
    void Reference(bool remember);
};

}  // namespace game
