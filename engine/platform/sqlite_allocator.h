#pragma once
// Internal: recycles SQLite's heap blocks. Every write of a preference makes and frees a few
// small blocks inside SQLite (statement registers, cursors, a page bitmap); a counter saved during
// a ride would call malloc each time. Blocks up to 8 KiB go back to per-size free lists instead,
// which start with a stock, so a warm write allocates nothing. Installed once for the process,
// before SQLite starts; address-sanitizer builds leave SQLite on the plain heap.
namespace engine::platform_detail {

void InstallSqliteAllocator();

}  // namespace engine::platform_detail
