// The riders' looks: three characters a player tells apart (build, helmet, colours) that ride
// alike, five outfits for character 0, and the ridden bike dressed as the record chose, falling
// back to what the player owns.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/run/engine_runtime.h"
#include "game/bike/bike_controller.h"
#include "game/bike/bike_templates.h"
#include "game/bike/rider_templates.h"
#include "game/level/game_level_manager_controller.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"
#include "game/scenes/game_scenes.h"
#include "tests/game/bike/track_fixture.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;

// Searches depth first, testing the node itself before its children in index order, so a name that
// occurs twice gives the occurrence met first. It never looks at whether an object is active,
// which lets the tests inspect riders that are put away.
Transform* FindDeep(Transform* t, const std::string& name) {
    if (t->name() == name) return t;
    for (int i = 0; i < t->childCount(); ++i)
        if (Transform* f = FindDeep(t->GetChild(i), name)) return f;
    return nullptr;
}

// The result is null both when the part is missing and when the part carries no renderer. A caller
// that dereferences it directly therefore relies on the rider having that part drawn.
engine::MeshRenderer* Drawn(GameObject* rider, const std::string& part) {
    Transform* t = FindDeep(rider->transform(), part);
    return t ? t->GetComponent<engine::MeshRenderer>() : nullptr;
}

// The mean colour of a picture.
Color Mean(const engine::Texture2D& t) {
    // The sum starts with alpha 0 as well, so all four channels are plain averages. The picture
    // must have at least one pixel, since the sum is divided by the pixel count.
    Color sum(0, 0, 0, 0);
    for (const engine::Color32& p : t.pixels32())
        sum = sum + p.ToColor();
    return sum * (1.0f / static_cast<float>(t.pixels32().size()));
}

// What the eye sees of a material: its colour times its picture's mean colour.
Color Seen(const engine::Material& m) {
    // A material without a picture counts as white, which leaves its own colour unchanged. With a
    // picture the channels multiply: a red of 0.5 over a mean red of 0.4 is seen as 0.2.
    const Color c = m.mainTexture ? Mean(*m.mainTexture) : Color::white();
    return {m.color.r * c.r, m.color.g * c.g, m.color.b * c.b, 1};
}

// Straight-line distance in RGB with alpha left out. Black to white gives about 1.73, the scale on
// which the 0.3 and 0.25 limits in the tests are to be read.
float Distance(Color a, Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

class RiderLooks : public ::testing::Test {
  protected:
    void SetUp() override { test::FreshLaunch(); }
    // A bike with its three riders, the first in `outfit`.
    std::vector<GameObject*> Riders(int outfit = 0) {
        // The controller is taken from the bike just built, so a second call with another outfit
        // returns the riders of the new bike. The returned pointers own nothing and stay usable
        // only as long as that bike's riders exist.
        GameObject* bike = BuildBike(0, 0, nullptr, outfit);
        auto* c = bike->GetComponent<BikeController>();
        std::vector<GameObject*> riders;
        for (const auto& r : c->charactersObject)
            riders.push_back(r.get());
        return riders;
    }
    engine::EngineRuntime runtime;
};

// Collects one signature per rider and then compares the riders pair by pair, so two characters
// that look alike fail even if the third stands out.
TEST_F(RiderLooks, TheThreeCharactersDifferInBuildHelmetAndColours) {
    const std::vector<GameObject*> riders = Riders();
    ASSERT_EQ(riders.size(), static_cast<std::size_t>(kRiderCount));
    struct Signature {
        float torsoWidth;
        std::set<std::string> helmetParts;
        Color helmet, torso;
    };
    std::vector<Signature> seen;
    for (GameObject* rider : riders) {
        Signature s;
        engine::MeshRenderer* chest = Drawn(rider, "Chest mesh");
        engine::MeshRenderer* shell = Drawn(rider, "helmet");
        ASSERT_TRUE(chest && shell) << rider->name();
        // The width comes from the bounds of the mesh itself, so the builds have to differ in
        // their geometry; scaling the transform would not satisfy this check.
        s.torsoWidth = chest->mesh()->bounds().size().x;
        // The helmet's parts are the drawn children of the shell's parent, the shell included.
        // Keeping their names in a set makes the comparison independent of child order.
        Transform* head = shell->transform()->parent();
        for (int i = 0; i < head->childCount(); ++i)
            if (head->GetChild(i)->GetComponent<engine::MeshRenderer>())
                s.helmetParts.insert(head->GetChild(i)->name());
        s.helmet = Seen(*shell->sharedMaterial());
        s.torso = Seen(*chest->sharedMaterial());
        seen.push_back(s);
    }
    // Starting b at a + 1 visits each pair once: 0 and 1, 0 and 2, 1 and 2. A failure prints the
    // two indices next to each other, so "02" means riders 0 and 2.
    for (std::size_t a = 0; a < seen.size(); ++a)
        for (std::size_t b = a + 1; b < seen.size(); ++b) {
            EXPECT_GT(std::fabs(seen[a].torsoWidth - seen[b].torsoWidth), 0.03f) << a << b;
            EXPECT_NE(seen[a].helmetParts, seen[b].helmetParts) << a << b;
            // The two distances are added, so one strong difference can make up for a weak one:
            // helmets 0.05 apart and torsos 0.3 apart give 0.35 and pass.
            EXPECT_GT(
                Distance(seen[a].helmet, seen[b].helmet) + Distance(seen[a].torso, seen[b].torso),
                0.3f)
                << a << b;
        }
}

// The look is only what is drawn: every character falls, collides and is carried the same.
TEST_F(RiderLooks, EveryCharacterHasTheSameRagdoll) {
    // Flattens the ragdoll into five numbers per body: mass, the three box sizes and the height of
    // the box centre. Each body must have a box collider, because the pointer is used without a
    // check.
    auto ragdoll = [](GameObject* rider) {
        std::vector<engine::Rigidbody*> bodies;
        rider->GetComponentsInChildren<engine::Rigidbody>(bodies, true);
        std::vector<float> figures;
        for (engine::Rigidbody* rb : bodies) {
            figures.push_back(rb->mass());
            auto* box = rb->GetComponent<engine::BoxCollider>();
            for (float v : {box->size().x, box->size().y, box->size().z, box->center().y})
                figures.push_back(v);
        }
        return figures;
    };
    const std::vector<GameObject*> riders = Riders();
    const std::vector<float> first = ragdoll(riders[0]);
    // At least 11 bodies with five figures each, 55 numbers in all. Without this floor, riders
    // with no bodies at all would compare equal and the test would pass.
    EXPECT_GE(first.size(), 11u * 5u);
    // The comparison is exact and in traversal order, so the characters must share the same order
    // of bodies as well as the same figures.
    for (std::size_t i = 1; i < riders.size(); ++i)
        EXPECT_EQ(ragdoll(riders[i]), first) << i;
}

TEST_F(RiderLooks, FiveOutfitsTellApartAtAGlance) {
    std::vector<std::pair<Color, Color>> looks;
    for (int outfit = 0; outfit < kOutfitCount; ++outfit) {
        // Index 0 is the picture for the helmet and index 1 the one for the torso, as the material
        // checks further down show.
        const auto& pictures = OutfitTextures(outfit);
        ASSERT_TRUE(pictures[0] && pictures[1]);
        looks.emplace_back(Mean(*pictures[0]), Mean(*pictures[1]));
        // Character 0 wears them; the others keep their own look.
        const std::vector<GameObject*> riders = Riders(outfit);
        // The pointers are compared, so the rider must wear the very texture that OutfitTextures
        // hands out and not a copy that looks the same.
        EXPECT_EQ(Drawn(riders[0], "helmet")->sharedMaterial()->mainTexture, pictures[0]);
        EXPECT_EQ(Drawn(riders[0], "Spine mesh")->sharedMaterial()->mainTexture, pictures[1]);
        EXPECT_EQ(Drawn(riders[1], "helmet")->sharedMaterial()->mainTexture, nullptr);
    }
    for (std::size_t a = 0; a < looks.size(); ++a)
        for (std::size_t b = a + 1; b < looks.size(); ++b)
            EXPECT_GT(Distance(looks[a].first, looks[b].first) +
                          Distance(looks[a].second, looks[b].second),
                      0.25f)
                << OutfitName(static_cast<int>(a)) << " and " << OutfitName(static_cast<int>(b));
    // An outfit number outside the five gives the first outfit. Comparing addresses proves that it
    // is the same stored entry.
    EXPECT_EQ(&OutfitTextures(9), &OutfitTextures(0));
}

// The owned lists are indexed by character or outfit number, with 1 for owned. In the third case
// character 2 is not owned and the first 1 in {0, 1, 0} is at index 1; outfit 2 likewise gives way
// to 3, the first 1 in {0, 0, 0, 1, 1}.
TEST(RiderChoice, FallsBackToAnOwnedCharacterAndOutfit) {
    struct Case {
        int character;
        std::vector<int> ownedCharacters;
        int outfit;
        std::vector<int> ownedOutfits;
        int wantCharacter, wantOutfit;
    } cases[] = {
        {2, {1, 0, 1}, 3, {1, 0, 0, 1, 0}, 2, 3},   // owned: kept
        {1, {1, 0, 0}, 4, {1, 0, 0, 0, 0}, 0, 0},   // after a reset: the starter
        {2, {0, 1, 0}, 2, {0, 0, 0, 1, 1}, 1, 3},   // the first owned one
        {7, {1, 1, 1}, -1, {1, 1, 1, 1, 1}, 0, 0},  // out of range
        {1, {}, 1, {}, 0, 0},                       // no lists at all
    };
    for (const Case& c : cases) {
        // A local record instead of the shared one, so no case can leave a choice behind for the
        // next.
        PrefrencesManager p;
        p.riderCustoms.selectedCharacterNumber = c.character;
        p.riderCustoms.ValueOfCurrentCharacter = c.ownedCharacters;
        p.riderCustoms.selectedPresetValue = c.outfit;
        p.riderCustoms.totalPresetsValue = c.ownedOutfits;
        EXPECT_EQ(ChosenRider(p), c.wantCharacter) << c.character;
        EXPECT_EQ(ChosenOutfit(p), c.wantOutfit) << c.outfit;
    }
}

// The bike spawned in a level carries the chosen character in the chosen outfit; the others
// are put away with their mounts.
TEST(RiddenRider, TheLevelsBikeCarriesTheChosenCharacterAndOutfit) {
    struct Case {
        int scene, character, outfit;
        std::vector<int> ownedOutfits;
        int wantCharacter, wantOutfit;
    } cases[] = {
        {GameplaySceneOf(0), 2, 0, {1, 0, 0, 0, 0}, 2, 0},
        {GameplaySceneOf(0), 0, 3, {1, 0, 0, 1, 0}, 0, 3},
        {GameplaySceneOf(0), 0, 4, {1, 0, 0, 0, 0}, 0, 0},  // an outfit the player does not own
        {kTestTrackScene, 0, 3, {1, 0, 0, 1, 0}, 0, 3},     // the test track rides the same bike
        {kTestTrackScene, 2, 1, {1, 1, 0, 0, 0}, 2, 1},
    };
    for (const Case& c : cases) {
        test::FreshLaunch();
        EnsureProgressLoaded();  // the first-run defaults, which the level would write
        PrefrencesManager& p = PrefrencesManager::Shared();
        // Characters 0 and 2 are owned in each case, so the wanted character always equals the
        // chosen one here; only the outfit has to fall back.
        p.riderCustoms.ValueOfCurrentCharacter = {1, 0, 1};
        p.riderCustoms.totalPresetsValue = c.ownedOutfits;
        p.riderCustoms.selectedCharacterNumber = c.character;
        p.riderCustoms.selectedPresetValue = c.outfit;
        p.lastSelectedMode = 1;
        p.lastSelecteEnvironment = 0;
        p.lastSelecteLevel = 0;
        SaveProgress();
        PrefrencesManager::ResetShared();  // a new start: the scene reads the stored record
        // Built after the record has been stored and the shared copy dropped, and destroyed at the
        // end of each pass, so each case gets its own world and bike.
        engine::EngineRuntime runtime;
        RegisterGameScenes(runtime.world().scenes());
        runtime.world().scenes().LoadSceneNow(c.scene);
        test::RunFor(runtime.world(), 0.1f);
        BikeController* bike = Singleton<BikeController>::instance.get();
        ASSERT_NE(bike, nullptr);
        ASSERT_EQ(bike->charactersObject.size(), static_cast<std::size_t>(kRiderCount));
        // Exactly one rider may be active, so a second character left showing fails just as a
        // missing one does.
        for (int i = 0; i < kRiderCount; ++i)
            EXPECT_EQ(bike->charactersObject[static_cast<std::size_t>(i)]->activeSelf(),
                      i == c.wantCharacter)
                << c.scene << ": " << c.character << " " << i;
        EXPECT_EQ(bike->currentCharacter.get(),
                  bike->charactersObject[static_cast<std::size_t>(c.wantCharacter)].get());
        // The outfit is read from character 0 even when another one rides. In the last case
        // character 2 is on the bike, yet the put-away character 0 must still be dressed in outfit
        // 1.
        GameObject* first = bike->charactersObject[0].get();
        EXPECT_EQ(Drawn(first, "helmet")->sharedMaterial()->mainTexture,
                  OutfitTextures(c.wantOutfit)[0])
            << c.scene << ": " << c.outfit;
    }
}

}  // namespace
}  // namespace game
