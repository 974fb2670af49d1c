#pragma once
// A drop-down list of options, each a text with an optional picture; `value` is the index of
// the selected one. A click opens the list on top of every canvas ("Dropdown List", with one
// "Item <i>" button per option); choosing an item selects it and closes the list, and a press
// anywhere outside closes it unchanged.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_event.h"

namespace engine {

class GameObject;
class UiImage;
class Text;

struct DropdownOption {
    std::string text;
    std::shared_ptr<Sprite> image;
};

struct DropdownStyle {
    Color listColor{0.12f, 0.14f, 0.19f, 0.98f};
    Color itemColor{1, 1, 1, 0};
    Color selectedItemColor{0.22f, 0.62f, 0.95f, 0.85f};
    Color textColor = Color::white();
    Color blockerColor{0, 0, 0, 0.3f};
    int fontSize = 0;      // 0: the caption's
    float itemHeight = 0;  // canvas units; 0: the drop-down's own height
    float padding = 6;
    int sortingOrder = 30000;
};

class Dropdown : public Selectable {
  public:
    Ref<Text> captionText;
    Ref<UiImage> captionImage;
    std::vector<DropdownOption> options;
    DropdownStyle style;
    UiEvent<int> onValueChanged;

    int value() const { return value_; }
    // Selects an option (clamped to the list); onValueChanged when it changed. Nothing
    // changes while there are no options.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    // Shows the selected option's text and picture in the caption.
    void RefreshShownValue();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<DropdownOption>& more);
    void ClearOptions();

    void Show();
    void Hide();
    bool isExpanded() const { return list_.get() != nullptr; }
    GameObject* list() const { return list_.get(); }

    unsigned handledEvents() const override {
        return Selectable::handledEvents() | kPointerClickEvent;
    }
    void OnPointerClick(PointerEventData& data) override;

  protected:
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Choose(int index);
    int Clamp(int index) const;

    Ref<GameObject> list_;
    int value_ = 0;
};

}  // namespace engine
