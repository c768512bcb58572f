// Sounds and celebrations of the game: the sound effects that accompany the
// plays, the home-run banner with its fireworks, the Canadian-club test that
// chooses an anthem, and the flashing of a fielder's name on the field.
//
// Sound is best effort: a missing file or no player on the machine plays
// nothing, but every effect draws its random number and waits its 400 ms
// exactly as when it is heard, so that a game plays out the same with or
// without sound.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Plays the WAV file of that name from the home folder, without waiting; a
// later sound replaces one still playing; a missing file plays nothing.
void PlaySound(const std::string& file);

// The sound effects: nothing at all unless the sound effects are on; else one
// of the effect's files at random (RandomInt over its list), then 400 ms.
void PlayBuntSound();
void PlayPopUpSound();
void PlayLineDriveSound();
void PlayFlyBallSound();
// Also plays the "HOME-RUN-WAV=" file after the wait when a home run was hit.
void PlayDeepDriveSound();
void PlayInfieldLinerSound();
void PlayBaseHitSound();
void PlayFieldingSound();
void PlayThrowSound();
void PlaySwingMissSound();
void PlayMittSound();

// The file lists of the effects (a name listed twice is twice as likely).
const std::vector<std::string>& SoundEffectFiles(std::string_view effect);

// The crowd after the anthems, before the first pitch, and the wild pitch
// that rolls to the backstop.
inline constexpr const char* FirstPitchCrowdSound = "4540.wav";
inline constexpr const char* WildPitchSound = "15533.wav";

// Draws `bursts` fireworks bursts in characters over the console.
void Fireworks(long bursts);

// The home-run celebration of the batter now up: the block letters HOME RUN
// flashed five times in a window, "...by " and his name, three seconds, then
// fireworks when "FIREWORKS=" is "Y". The caller saves and restores the screen.
void HomeRunBanner();

// TRUE when the team label names a Canadian club: it holds "JAYS", "EXPOS",
// "TORON" or "MONT" in any letter case, or its characters 5-8 are "ATOR" or
// "NMON".
bool IsCanadianTeam(std::string_view label);

// Makes the name of the fielding team's player at position 1-9 blink at his
// place on the field diagram; nothing when the diagram gives him no place.
void FlashFielder(long position);
