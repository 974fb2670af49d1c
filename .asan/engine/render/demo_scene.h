#pragma once
// A small scene that shows off the renderer until the game's own scenes exist: ground, a
// track piece, a few shapes, a glowing ring, sparks and smoke, a sign, sun, sky and fog, and a
// side-on camera tagged "MainCamera". Built into the current world's active scene.
namespace engine {

void BuildRenderDemo();

}  // namespace engine
