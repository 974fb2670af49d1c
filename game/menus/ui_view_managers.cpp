#include "game/menus/ui_view_managers.h"

#include "game/menus/generic_buttons_manager.h"

namespace game {

engine::Ref<UIViewManagers> UIViewManagers::viewManagerInstance;

void UIViewManagers::Awake() {
    viewManagerInstance = this;
}

void UIViewManagers::Start() {
    for (const engine::Ref<UIViews>& v : _ui_Views) {
        if (UIViews* view = v.get()) {
            view->Initilize();
            view->HideObjectPanels();
        }
    }
    if (UIViews* start = _startingView.get()) {
        ShowViews(start, true);
        if (UIViews* bar = _topBar.get()) bar->ShowObjectPanels();
    }
}

bool UIViewManagers::HistoryContains(const UIViews* view) const {
    for (const engine::Ref<UIViews>& v : _viewsHistory)
        if (v.get() == view) return true;
    return false;
}

void UIViewManagers::ShowViews(UIViews* uiViews, bool remeber) {
    if (UIViewManagers* m = viewManagerInstance.get()) m->Show(uiViews, remeber);
}

void UIViewManagers::ShowLast() {
    if (UIViewManagers* m = viewManagerInstance.get()) m->Last();
}

void UIViewManagers::ShowViewss(bool remember) {
    if (UIViewManagers* m = viewManagerInstance.get()) m->Reference(remember);
}

void UIViewManagers::Show(UIViews* uiViews, bool remeber) {
    if (UIViews* current = _currentView.get()) {
        if (remeber && !HistoryContains(current)) _viewsHistory.emplace_back(current);
        current->HideObjectPanels();
    }
    if (!uiViews) return;
    uiViews->ShowObjectPanels();
    _currentView = uiViews;
}

void UIViewManagers::Last() {
    if (_viewsHistory.empty()) return;
    if (!backOnce) {
        UIViews* top = _viewsHistory.back().get();
        _viewsHistory.pop_back();
        Show(top, false);
        return;
    }
    // The top is the current view. When it is the only entry there is nothing below it to
    // return to: drop it and stay, rather than hide the view and show nothing.
    if (_viewsHistory.size() == 1) {
        _viewsHistory.pop_back();
        backOnce = false;
        return;
    }
    if (UIViews* current = _currentView.get()) current->HideObjectPanels();
    _viewsHistory.pop_back();
    _currentView = _viewsHistory.back();
    if (UIViews* v = _currentView.get()) v->ShowObjectPanels();
}

void UIViewManagers::Reference(bool remember) {
    UIViews* r = GenericButtonsManager::_viewRefference.get();
    if (UIViews* current = _currentView.get()) {
        if (remember && !HistoryContains(current) && !HistoryContains(r) && current != r)
            _viewsHistory.emplace_back(current);
        current->HideObjectPanels();
    }
    if (r && HistoryContains(r)) {
        UIViews* top = _viewsHistory.back().get();
        if (top && top->isShown()) {
            _currentView = r;
        } else {
            // Going to a view already on the history: it moves to the top, with the view
            // being left just below it, so back returns to where the player came from.
            engine::Ref<UIViews> left = _currentView;
            _viewsHistory.pop_back();
            backOnce = true;
            _currentView = r;
            r->ShowObjectPanels();
            if (!_viewsHistory.empty()) _viewsHistory.pop_back();
            if (left) _viewsHistory.push_back(left);
            _viewsHistory.emplace_back(r);
            _currentView = _viewsHistory.back();
        }
        if (UIViews* v = _currentView.get()) v->ShowObjectPanels();
        return;
    }
    _currentView = r;
    if (r) r->ShowObjectPanels();
    backOnce = false;
}

}  // namespace game
