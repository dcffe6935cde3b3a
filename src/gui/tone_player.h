#pragma once
// The window's beeps: a tone of a given pitch and length, played through the sound system
// and returning once it has sounded. Without a sound device it does nothing. The player is
// an interface so that tests record tones instead of playing them.
#include <cstdint>
#include <vector>

namespace kvl {

class TonePlayer {
 public:
  virtual ~TonePlayer() = default;
  // Plays a sine tone of frequencyHz for milliseconds and returns when it has been heard
  // (or at once when there is nothing to play it on). Called from the worker thread.
  virtual void Play(int frequencyHz, int milliseconds) = 0;
};

// Plays through ALSA's default device, opened for each tone so that a device plugged in or
// freed later is used, and a missing one costs nothing.
class AlsaTonePlayer : public TonePlayer {
 public:
  void Play(int frequencyHz, int milliseconds) override;
};

inline constexpr int kToneSampleRate = 48000;

// The mono 16-bit samples of a sine tone of frequencyHz lasting milliseconds at sampleRate,
// at a moderate volume, faded in and out over a few milliseconds so it starts and ends
// without a click. Empty for a length or frequency of zero or less.
std::vector<std::int16_t> ToneSamples(int frequencyHz, int milliseconds,
                                      int sampleRate = kToneSampleRate);

}  // namespace kvl
