/*
 * Turns scripted interface steps into calls on the world's UiSystem, holding nothing but a pointer
 * to it. The by-name calls turn a false result into an exception, while the point calls pass
 * straight through and report nothing. Tap and Drag are built from Down, Move and Up, so one
 * pointer id runs through the whole gesture.
 */
#include "engine/ui/ui_test_driver.h"

#include <stdexcept>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace engine {

UiTestDriver::UiTestDriver(World& world) : ui_(&UiSystem::Of(world)) {}

void UiTestDriver::Press(std::string_view name) {
    if (!ui_->PressControl(name))
        throw std::runtime_error("no reachable widget '" + std::string(name) + "' to press");
}

void UiTestDriver::Release(std::string_view name) {
    if (!ui_->ReleaseControl(name))
        throw std::runtime_error("widget '" + std::string(name) + "' is not held");
}

void UiTestDriver::Click(std::string_view name) {
    if (!ui_->ClickControl(name))
        throw std::runtime_error("no reachable widget '" + std::string(name) + "' to click");
}

void UiTestDriver::Down(int id, Vector2 p) {
    ui_->HandlePointer(id, PointerPhase::Down, p);
}
void UiTestDriver::Move(int id, Vector2 p) {
    ui_->HandlePointer(id, PointerPhase::Move, p);
}
void UiTestDriver::Up(int id, Vector2 p) {
    ui_->HandlePointer(id, PointerPhase::Up, p);
}

void UiTestDriver::Tap(Vector2 p, int id) {
    Down(id, p);
    Up(id, p);
}

void UiTestDriver::Drag(Vector2 from, Vector2 to, int steps, int id) {
    Down(id, from);
    // A count below one becomes one, which also keeps the division below from dividing by zero.
    steps = steps < 1 ? 1 : steps;
    // Counting from 1 skips a useless move to `from` and ends on fraction 1: four steps give 0.25,
    // 0.5, 0.75 and 1.
    for (int i = 1; i <= steps; ++i)
        Move(id, Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    Up(id, to);
}

void UiTestDriver::Type(std::string_view utf8) {
    ui_->HandleTextInput(utf8);
}
void UiTestDriver::Key(UiKey key) {
    ui_->HandleKey(key);
}

GameObject* UiTestDriver::Find(std::string_view name) const {
    return ui_->FindWidget(name);
}

Vector2 UiTestDriver::CentreOf(std::string_view name) const {
    GameObject* o = ui_->FindWidget(name);
    Vector2 c;
    if (!o || !ui_->ScreenCenter(*o, c))
        throw std::runtime_error("no widget '" + std::string(name) + "' on a canvas");
    return c;
}

}  // namespace engine
