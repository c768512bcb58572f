// Sounds of the game: the crowd and the bat (WAV files) and the anthems (MIDI),
// played by an external player found on the PATH, started from an argument
// vector and never waited for. One sound plays at a time: a new one stops the
// one still playing.
//
// Sound is best effort. With sound switched off, no player, a missing file or
// no sound device, nothing is heard, nothing is shown, and the caller goes on
// exactly as it would have (the functions return nothing to branch on). The
// terminal bell is the console device's Bell(), not a sound here.
#pragma once

#include <string>

namespace platform {

// Plays a WAV file (found case-blind) with the first of aplay, paplay and
// pw-play on the PATH.
void PlaySoundFile(const std::string& path);

// Plays a MIDI file (found case-blind) with timidity, or with fluidsynth when a
// sound font is found ($SOUNDFONT, else the usual Debian places); else silent.
void PlayMidiFile(const std::string& path);

// Stops the sound still playing, if any, and collects its player.
void StopSound();

// Whether a player is still running (a finished one is collected here).
bool SoundPlaying();

// Switches all sound on or off (tests and runs without a display switch it
// off). Switching off stops what plays. On by default.
void SetSoundEnabled(bool enabled);
bool SoundEnabled();

}  // namespace platform
