#pragma once
// Shared helpers for the interface tests: a world with a screen of a chosen size, and object
// builders that keep the tests short.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_test_driver.h"

namespace engine::test {

class UiTest : public ::testing::Test {
  protected:
    UiTest() : ui(UiSystem::Of(world)), driver(world) { ui.SetScreenSize(1280, 720); }
    // Objects go now, while the fixtures' members that their handlers write to still exist
    // (a text field ends its edit as it is destroyed).
    void TearDown() override { world.DestroySceneObjects(0, false); }

    Canvas* NewCanvas(int sortingOrder = 0) {
        return ui_factory::CreateCanvas("Canvas " + std::to_string(sortingOrder), sortingOrder);
    }
    // A plain image placed at canvas units (pivot and anchor at the parent's bottom-left).
    UiImage* Box(Transform* parent, const std::string& name, float x, float y, float w, float h) {
        UiImage* img = ui_factory::CreateImage(parent, name, Color::white());
        img->GetComponent<RectTransform>()->Place({0, 0}, {x, y}, {w, h});
        return img;
    }
    // Screen pixels of a point given in canvas units from the bottom-left at 1280x720.
    static Vector2 At(float x, float y) { return {x, y}; }

    World world;
    UiSystem& ui;
    UiTestDriver driver;
};

}  // namespace engine::test
