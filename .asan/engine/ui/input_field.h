#pragma once
// A single-line text entry field. A press gives it the focus; typed text (UTF-8, as the
// platform's text input delivers it) goes in at the caret, the editing keys move the caret and
// delete, and Return or a press elsewhere ends the edit (onEndEdit). characterLimit counts
// characters (code points), not bytes; text past the limit is refused, whole characters only.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_key.h"

namespace engine {

class Graphic;
class Text;

class InputField : public Selectable {
  public:
    Ref<Text> textComponent;   // shows the text
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;    // 0: no limit
    Color caretColor{0.1f, 0.1f, 0.1f, 1};
    float caretWidth = 2;         // canvas units
    float caretBlinkRate = 1.0f;  // blinks per second; 0 keeps it lit
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Replaces the text (newlines dropped, cut at the limit); onValueChanged when it changed.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    bool isFocused() const { return focused_; }
    // Caret position in characters.
    std::size_t caretPosition() const;
    void SetCaretPosition(std::size_t characters);
    std::size_t caretByteOffset() const { return caret_; }

    void ActivateInputField();
    // Ends the edit: onEndEdit runs when the field had the focus.
    void DeactivateInputField();
    // Typed text, inserted at the caret while focused.
    void AppendText(std::string_view utf8);
    void ProcessKey(UiKey key);

    unsigned handledEvents() const override {
        return Selectable::handledEvents() | kPointerClickEvent;
    }
    void OnSelect() override;
    void OnDeselect() override;
    void UpdateVisual() override;
    // Seconds of real time at which the focus arrived (the caret blinks from there).
    double focusTime() const { return focusTime_; }

  protected:
    void OnDisable() override;

  private:
    std::string Limit(std::string_view clean, std::size_t roomFor) const;
    void ShowText();
    void EnsureCaret();

    std::string text_;
    std::size_t caret_ = 0;  // byte offset, always on a code point boundary
    bool focused_ = false;
    double focusTime_ = 0;
};

}  // namespace engine
