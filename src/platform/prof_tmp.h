/*
 * Each ProfScope adds its lifetime in seconds and one call to a slot of a shared static table,
 * whose destructor prints the named slots to stderr at exit.
 */
#pragma once
#include <chrono>
#include <cstdio>
struct ProfAcc { const char* names[16] = {}; double t[16] = {}; long n[16] = {};
  ~ProfAcc() { for (int i = 0; i < 16; ++i) if (names[i]) std::fprintf(stderr, "%-22s %7.3f s %7ld\n", names[i], t[i], n[i]); } };
inline ProfAcc& Prof() { static ProfAcc p; return p; }
struct ProfScope { int i; std::chrono::steady_clock::time_point s = std::chrono::steady_clock::now();
  /* k indexes the sixteen-entry arrays, so it must be 0..15. */
  ProfScope(int k, const char* nm) : i(k) { Prof().names[k] = nm; }
  ~ProfScope() { Prof().t[i] += std::chrono::duration<double>(std::chrono::steady_clock::now() - s).count(); Prof().n[i]++; } };
#define PROF(k, nm) ProfScope _prof##k(k, nm)
