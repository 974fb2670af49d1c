#pragma once
// The controller of the humanoid rig when it rides: a start animation, riding, numbered stunts,
// and numbered defeat and celebration poses, with float curves that say how much the hands,
// feet and head follow their IK goals.
//
// Parameters: ints "stunt", "defeat", "celebrate"; bool "playStartAnim"; floats "LeftFootIk",
// "RightFootIk", "LeftHandIk", "RightHandIk", "HeadIk" (driven by the clips).
//
// States (base layer):
//   "Begin"        default; goes at once to "Start" when "playStartAnim" is on, else "Ride".
//   "Start"        the start animation (looks round, waves, takes the bar); fires the event
//                  "EnableJoint" at its end, then blends into "Ride".
//   "Ride"         seated, hands on the bar, feet on the pegs, looking ahead (all weights 1).
//   "Stunt1".."Stunt4"  from "Ride" while "stunt" equals the number: 1 stand up on the pegs,
//                  2 one hand off waving, 3 both feet off spread wide, 4 superman (legs back,
//                  body stretched). Each plays once and holds the riding pose ("StuntNDone")
//                  until "stunt" changes, so a value left standing does not repeat it. A change
//                  of "stunt" cuts it short. Other values (0, or ids with no clip) ride on.
//   "Defeat1".."Defeat3"   from any state while "defeat" equals the number (loops).
//   "Celebrate1".."Celebrate6"  from any state while "celebrate" equals the number and
//                  "defeat" is 0 (a defeat wins over a celebration). 1..3 are seated on the
//                  mount; 4..6 stand free of it (every IK weight 0).
#include <memory>

#include "engine/anim/animator_controller.h"

namespace engine {

inline constexpr int kHumanoidStuntCount = 4;
inline constexpr int kHumanoidDefeatCount = 3;
inline constexpr int kHumanoidCelebrateCount = 6;

// Clip positions scale with the figure's height. The result is not shared: callers may add
// events or states before handing it to animators.
std::shared_ptr<AnimatorController> MakeHumanoidRiderController(float height = 1.75f);

}  // namespace engine
