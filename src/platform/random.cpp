#include "platform/random.h"

#include "platform/clock.h"

#include <utility>

namespace platform {

namespace {
// xoshiro128+ style state: small, fast, and good enough for a game of chance.
uint64_t state = 0x853c49e6748fea9bULL;

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t s0 = 1, s1 = 2;

// Scripted values (tests) still to be returned, from `scriptNext` on.
std::vector<float> script;
std::size_t scriptNext = 0;

uint64_t Next() {
  // xorshift128+
  uint64_t a = s0;
  const uint64_t b = s1;
  s0 = b;
  a ^= a << 23;
  s1 = a ^ b ^ (a >> 17) ^ (b >> 26);
  return s1 + b;
}
}  // namespace

void SeedRandom(uint64_t seed) {
  state = seed;
  s0 = SplitMix(state);
  s1 = SplitMix(state);
  if (s0 == 0 && s1 == 0) s1 = 1;
}

void SeedRandomFromClock() {
  double s = GetClock().SecondsSinceMidnight();
  SeedRandom(static_cast<uint64_t>(s * 1000003.0) ^ static_cast<uint64_t>(GetClock().NowMs()));
}

void ScriptUniforms(std::vector<float> values) {
  script = std::move(values);
  scriptNext = 0;
}

std::size_t ScriptedUniformsLeft() { return script.size() - scriptNext; }

float Uniform() {
  if (scriptNext < script.size()) return script[scriptNext++];
  // 24 random bits give every float in [0, 1) with spacing 2^-24: never 1.
  return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f);
}

}  // namespace platform
