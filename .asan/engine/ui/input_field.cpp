/*
 * Keeps a text and a byte-offset caret, and applies typed text and editing keys to both. Input is
 * sanitized and cut to the character limit before it is stored; ShowText then copies the result to
 * the text component, and the change event runs last. Being selected starts an edit. Losing the
 * selection, being disabled, Return and Escape all end it through DeactivateInputField, whose
 * focus check keeps onEndEdit to one call per edit.
 */
#include "engine/ui/input_field.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/input_caret.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"

namespace engine {

std::string InputField::Limit(std::string_view clean, std::size_t roomFor) const {
    if (characterLimit <= 0) return std::string(clean);
    // The cut is at the byte offset of a code point, so a multi-byte character is kept whole or
    // dropped.
    return std::string(clean.substr(0, utf8::OffsetOf(clean, roomFor)));
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    const std::string clean = utf8::Sanitize(text, true);
    // Limit ignores its second argument when there is no limit, so the 0 passed then does not
    // empty the text.
    text_ = Limit(clean, characterLimit > 0 ? static_cast<std::size_t>(characterLimit) : 0);
    // The text is well formed now, so stepping back over continuation bytes finds a boundary.
    caret_ = std::min(caret_, text_.size());
    // A caret left at byte 2 of a text that now starts with a three-byte character moves back to
    // 0.
    while (caret_ > 0 && caret_ < text_.size() &&
           (static_cast<unsigned char>(text_[caret_]) & 0xC0) == 0x80)
        --caret_;
    ShowText();
}

void InputField::SetText(std::string_view text) {
    const std::string before = text_;
    SetTextWithoutNotify(text);
    if (text_ != before) onValueChanged.Invoke(text_);
}

std::size_t InputField::caretPosition() const {
    return utf8::Length(std::string_view(text_).substr(0, caret_));
}

void InputField::SetCaretPosition(std::size_t characters) {
    caret_ = utf8::OffsetOf(text_, characters);
}

void InputField::ActivateInputField() {
    // A field that already has the focus keeps its caret where it is instead of jumping to the
    // end.
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    caret_ = text_.size();
    focusTime_ = gameObject()->world().clock().unscaledTime;
    EnsureCaret();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event runs, so a handler that calls this method again returns at once.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::AppendText(std::string_view utf8Text) {
    if (!focused_ || !IsInteractable()) return;
    const std::string clean = utf8::Sanitize(utf8Text, true);
    std::size_t room = clean.size();  // unlimited: every character fits
    if (characterLimit > 0) {
        const std::size_t have = utf8::Length(text_);
        const auto limit = static_cast<std::size_t>(characterLimit);
        // characterLimit can be lowered below the current length at any time; without this test
        // the unsigned subtraction would wrap to a huge room.
        room = have >= limit ? 0 : limit - have;
    }
    const std::string add = Limit(clean, room);
    if (add.empty()) return;
    text_.insert(caret_, add);
    caret_ += add.size();
    ShowText();
    onValueChanged.Invoke(text_);
}

void InputField::ProcessKey(UiKey key) {
    if (!focused_) return;
    switch (key) {
        case UiKey::Backspace:
            if (caret_ > 0 && IsInteractable()) {
                const std::size_t from = utf8::Previous(text_, caret_);
                text_.erase(from, caret_ - from);
                caret_ = from;
                ShowText();
                onValueChanged.Invoke(text_);
            }
            break;
        case UiKey::Delete:
            if (caret_ < text_.size() && IsInteractable()) {
                std::size_t to = caret_;
                // Next moves `to` past one whole character; the caret itself stays, as the text
                // after it closes up.
                utf8::Next(text_, to);
                text_.erase(caret_, to - caret_);
                ShowText();
                onValueChanged.Invoke(text_);
            }
            break;
        case UiKey::Left:
            caret_ = utf8::Previous(text_, caret_);
            break;
        case UiKey::Right:
            if (caret_ < text_.size()) utf8::Next(text_, caret_);
            break;
        case UiKey::Home:
            caret_ = 0;
            break;
        case UiKey::End:
            caret_ = text_.size();
            break;
        case UiKey::Return:
        case UiKey::Escape:
            DeactivateInputField();
            break;
    }
    focusTime_ = gameObject()->world().clock().unscaledTime;  // the caret shows after a key
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    // The base clears its selected flag first, so onEndEdit handlers already see the field as
    // unselected.
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::ShowText() {
    if (Text* t = textComponent.get()) t->SetText(text_);
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::EnsureCaret() {
    Text* t = textComponent.get();
    if (!t) return;
    Transform* parent = t->transform();
    // Looks for a caret made by an earlier focus, so that focusing again does not add a second
    // one.
    for (Transform* child : parent->children())
        if (auto* c = child->gameObject()->GetComponent<InputCaret>(); c && c->field == this)
            return;
    // No RectTransform: the caret shares the text's space, where the text reports positions.
    GameObject* go = GameObject::Create("Caret", parent);
    go->AddComponent<InputCaret>()->field = this;
}

void InputField::UpdateVisual() {
    Selectable::UpdateVisual();
    // Catches a text component that was assigned or changed after the last ShowText; the
    // comparison skips needless SetText calls.
    if (Text* t = textComponent.get(); t && t->text() != text_) t->SetText(text_);
}

}  // namespace engine
