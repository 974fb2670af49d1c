#pragma once
// What the local video services show: a few seconds of the game's own places and bikes full
// screen, a bike riding, jumping and flipping over each of the four environments in turn, with
// the video's progress bar, the seconds left until the reward and a close button (closing early
// forfeits the reward).
namespace game {

// Makes the video services draw this reel (called once with the scenes).
void InstallVideoReel();

}  // namespace game
