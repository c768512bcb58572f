// The sounds of the shipped home folder: every file a sound effect, the first
// pitch, a wild pitch or an anthem can ask for is there and is a WAV or MIDI
// file a player can read, and all of them together stay small.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/game_loop.h"
#include "media/sounds.h"
#include "support/shipped_data.h"

namespace {

uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               static_cast<unsigned char>(b[at + 1]) << 8);
}
uint32_t Be32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

// A PCM WAV file: the RIFF size matches the file, a "fmt " chunk of PCM with
// one or two channels, and a "data" chunk of whole frames, at least 20 ms.
testing::AssertionResult IsPlayableWav(const std::string& b) {
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
    return testing::AssertionFailure() << "not a RIFF WAVE file";
  if (Le32(b, 4) + 8 != b.size()) return testing::AssertionFailure() << "RIFF size is wrong";
  uint16_t channels = 0, bits = 0;
  uint32_t rate = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const uint32_t size = Le32(b, at + 4);
    if (at + 8 + size > b.size()) return testing::AssertionFailure() << id << " runs past the end";
    if (id == "fmt ") {
      if (Le16(b, at + 8) != 1) return testing::AssertionFailure() << "not PCM";
      channels = Le16(b, at + 10);
      rate = Le32(b, at + 12);
      bits = Le16(b, at + 22);
    } else if (id == "data") {
      if (channels < 1 || channels > 2 || rate < 8000 || (bits != 8 && bits != 16))
        return testing::AssertionFailure() << "no usable format before the data";
      const uint32_t frame = channels * bits / 8;
      if (size % frame != 0) return testing::AssertionFailure() << "a broken frame";
      if (size / frame < rate / 50) return testing::AssertionFailure() << "shorter than 20 ms";
      return testing::AssertionSuccess();
    }
    at += 8 + size + (size & 1);
  }
  return testing::AssertionFailure() << "no data chunk";
}

// A standard MIDI file: its header, then tracks whose lengths add up to the
// file, with notes in them and each ending with the end-of-track event.
testing::AssertionResult IsPlayableMidi(const std::string& b) {
  if (b.size() < 22 || b.compare(0, 4, "MThd") != 0 || Be32(b, 4) != 6)
    return testing::AssertionFailure() << "no MIDI header";
  size_t at = 14;
  int tracks = 0;
  bool notes = false;
  while (at + 8 <= b.size()) {
    if (b.compare(at, 4, "MTrk") != 0) return testing::AssertionFailure() << "not a track";
    const uint32_t size = Be32(b, at + 4);
    if (at + 8 + size > b.size()) return testing::AssertionFailure() << "a track runs past the end";
    const std::string track = b.substr(at + 8, size);
    if (track.size() < 3 || track.compare(track.size() - 3, 3, "\xFF\x2F\x00", 3) != 0)
      return testing::AssertionFailure() << "a track without its end";
    for (size_t i = 0; i + 2 < track.size(); ++i)
      notes = notes || ((static_cast<unsigned char>(track[i]) & 0xF0) == 0x90 && track[i + 2] != 0);
    ++tracks;
    at += 8 + size;
  }
  if (at != b.size() || tracks == 0) return testing::AssertionFailure() << "stray bytes";
  if (!notes) return testing::AssertionFailure() << "no notes";
  return testing::AssertionSuccess();
}

TEST(ShippedSounds, EveryNameTheGameCanPlayIsAReadableFile) {
  std::set<std::string> wavs{FirstPitchCrowdSound, WildPitchSound};
  for (const char* effect : {"Bunt", "PopUp", "LineDrive", "FlyBall", "DeepDrive", "InfieldLiner",
                             "BaseHit", "Fielding", "Throw", "SwingMiss", "Mitt"}) {
    for (const std::string& file : SoundEffectFiles(effect)) wavs.insert(file);
  }
  EXPECT_EQ(wavs.size(), 17u);
  std::set<std::string> anthems;
  for (const char* visitors : {"24Montbrae", "24Harborview"}) {
    for (const char* hosts : {"24Montbrae", "24Harborview"}) {
      for (const std::string& file : AnthemFiles(visitors, hosts)) anthems.insert(file);
    }
  }
  EXPECT_EQ(anthems, (std::set<std::string>{"usan.mid", "canada.mid"}));

  size_t total = 0;
  for (const std::string& name : wavs) {
    const std::string bytes = testing_support::ShippedFileBytes(name);
    EXPECT_TRUE(IsPlayableWav(bytes)) << name;
    total += bytes.size();
  }
  for (const std::string& name : anthems) {
    const std::string bytes = testing_support::ShippedFileBytes(name);
    EXPECT_TRUE(IsPlayableMidi(bytes)) << name;
    total += bytes.size();
  }
  EXPECT_LT(total, 1000000u) << "the sounds are small files";
}

// The checks refuse what a player could not play.
TEST(ShippedSounds, DamagedFilesAreRefused) {
  const std::string wav = testing_support::ShippedFileBytes("hit.wav");
  ASSERT_TRUE(IsPlayableWav(wav));
  EXPECT_FALSE(IsPlayableWav(wav.substr(0, wav.size() - 100)));  // cut short
  EXPECT_FALSE(IsPlayableWav("RIFF" + wav.substr(4, 4) + "AVI " + wav.substr(12)));
  const std::string mid = testing_support::ShippedFileBytes("usan.mid");
  ASSERT_TRUE(IsPlayableMidi(mid));
  EXPECT_FALSE(IsPlayableMidi(mid.substr(0, mid.size() - 3)));
  EXPECT_FALSE(IsPlayableMidi(mid + "x"));
}

}  // namespace
