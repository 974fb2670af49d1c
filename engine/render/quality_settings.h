#pragma once
// Three graphics quality levels for the whole process (0 low, 1 medium, 2 high). A level
// trades picture for speed:
//   level  name      render scale  particle density  sun glow  anti-aliasing  lighting
//   0      "Low"     0.6           0.35              no        none           per vertex
//   1      "Medium"  0.85          0.7               yes       none           per vertex
//   2      "High"    1.0           1.0               yes       4x             per pixel
// Fog stays per pixel at every level: the low-poly ground and track are few, very large
// triangles, across which fog worked out per vertex would smear. Lighting per vertex is the
// same picture on flat faces (every procedural mesh); only smooth meshes show the difference.
// A render scale below 1 or anti-aliasing draws the scene into an extra target that is then
// copied to the window. On Mesa's software renderer that copy costs about what drawing Medium's
// 28% fewer pixels saves, while a whole level frame drawn straight into the window made the
// process hold some 80 MB more there (the test track: 245 MB against 150 MB), so Medium keeps it.
// What a level costs, a frame of the test track at 1280x720 on Mesa's software renderer with
// four threads (processor time of all threads, and the frame's time on a machine with cores to
// spare): Low about 14 ms (4-5 ms), Medium 18-20 ms (5-6 ms), High 42 ms (11-13 ms:
// multisampling is done on the processor there), so a software renderer starts at Medium; a
// graphics card draws any level in well under a millisecond.
// The render scale is the fraction of the window's pixels the scene is drawn at (the overlay is
// always drawn at full size); particle density scales the emission rate and bursts, never an
// explicit Emit(n).
namespace engine {

struct QualityLevel {
    const char* name;
    float renderScale;
    float particleDensity;
    bool skyGlow;
    int msaaSamples;
    bool pixelLighting;  // light worked out per pixel rather than per vertex
};

class QualitySettings {
  public:
    static constexpr int kLevelCount = 3;
    // Out-of-range levels are clamped. The default is 2, or what the renderer asked for.
    static void SetQualityLevel(int level);
    // The level to start at when nobody chose one (a software renderer asks for a lower one);
    // ignored once SetQualityLevel has been called.
    static void SetDefaultLevel(int level);
    static int GetQualityLevel();
    static const QualityLevel& current();
    static const QualityLevel& level(int index);
    static const char* name(int index) { return level(index).name; }
};

}  // namespace engine
