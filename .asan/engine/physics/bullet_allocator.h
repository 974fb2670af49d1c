#pragma once
// Internal: recycles Bullet's heap blocks. Bullet allocates small arrays whenever two objects
// start to overlap (collision algorithms, their manifold lists) and frees them when they part,
// so a moving scene would call malloc every few steps. Blocks up to 4 KiB go back to per-size
// free lists instead and are reused, so once a scene is warm a step allocates nothing. Installed
// once for the process, before Bullet allocates anything, and never removed (blocks from it
// must return to it). Address-sanitizer builds leave Bullet on the plain heap.
namespace engine::physics_detail {

void InstallBulletAllocator();

}  // namespace engine::physics_detail
