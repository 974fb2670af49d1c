#pragma once
// The blinking caret of a text field, drawn on top of the field's text in the text's own
// space. The field creates it on a child of its text object when it first takes the focus.
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace engine {

class InputField;

class InputCaret : public Graphic {
  public:
    InputCaret() { raycastTarget = false; }
    Ref<InputField> field;

    void Populate(UiDrawList& out, const UiRect& rect) override;
};

}  // namespace engine
