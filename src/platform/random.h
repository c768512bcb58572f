// The game's one source of chance: a uniform generator in [0, 1) in single
// precision. Seeded from the clock at start-up (and when the same teams play
// again); tests seed it so that a game can be replayed draw for draw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Seeds the generator with a fixed value (tests, replays).
void SeedRandom(uint64_t seed);
// Seeds the generator from the time of day, as the game does at start-up.
void SeedRandomFromClock();
// The next uniform value in [0, 1).
float Uniform();

// Test seam: the values are returned by Uniform() first, in order, before the
// generator is drawn again. An empty list ends the script.
void ScriptUniforms(std::vector<float> values);
// Scripted values not yet drawn.
std::size_t ScriptedUniformsLeft();

}  // namespace platform

// A random integer 1..n: the integer part of u times n, plus 1.
inline int RandomInt(int n) { return static_cast<int>(platform::Uniform() * static_cast<float>(n)) + 1; }
