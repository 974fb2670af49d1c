#pragma once
// A headless scene that exercises the runtime until the game's own scenes exist: bouncing
// bodies moved by behaviours, a routine that reports once a second, a timed self-destruct.
namespace game {
void BuildCoreDemoScene();
}
