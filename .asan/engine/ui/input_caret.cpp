/*
 * Draws a field's caret as one quad at the place its text component reports, while the field is
 * focused and enabled.
 */
#include "engine/ui/input_caret.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

void InputCaret::Populate(UiDrawList& out, const UiRect&) {
    InputField* f = field.get();
    if (!f || !f->isFocused() || !f->isActiveAndEnabled()) return;
    if (f->caretBlinkRate > 0) {
        const double period = 1.0 / f->caretBlinkRate;
        // At a rate of 2 the period is 0.5 s: lit for 0.25 s from focusTime, then hidden for 0.25
        // s.
        const double phase = std::fmod(out.time() - f->focusTime(), period);
        if (phase > period * 0.5) return;
    }
    Text* t = f->textComponent.get();
    if (!t) return;
    UiRect box;
    if (!t->CaretRect(f->caretByteOffset(), box)) return;
    box.width = f->caretWidth;
    box.x -= f->caretWidth * 0.5f;
    out.AddQuad(box, f->caretColor * canvasColor());
}

}  // namespace engine
