#include "gui/tone_player.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kvl {
namespace {

constexpr double kVolume = 0.3;         // of full scale: clearly audible, never harsh
constexpr int kFadeMs = 5;              // fade-in and fade-out against clicks
constexpr unsigned kLatencyUs = 50000;  // the device's buffer: short, so the tone ends on time

// ALSA reports a missing card on standard error; the window has nothing to say about it.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::vector<std::int16_t> ToneSamples(int frequencyHz, int milliseconds, int sampleRate) {
  if (frequencyHz <= 0 || milliseconds <= 0 || sampleRate <= 0) return {};
  const auto count = static_cast<std::size_t>(static_cast<long long>(sampleRate) * milliseconds / 1000);
  const std::size_t fade = std::min<std::size_t>(
      count / 2, static_cast<std::size_t>(static_cast<long long>(sampleRate) * kFadeMs / 1000));
  std::vector<std::int16_t> samples(count);
  const double step = 2.0 * std::numbers::pi * frequencyHz / sampleRate;
  for (std::size_t i = 0; i < count; ++i) {
    double envelope = 1.0;
    if (fade > 0 && i < fade) envelope = static_cast<double>(i) / static_cast<double>(fade);
    if (fade > 0 && count - 1 - i < fade) {
      envelope = std::min(envelope, static_cast<double>(count - 1 - i) / static_cast<double>(fade));
    }
    samples[i] = static_cast<std::int16_t>(
        std::lround(kVolume * envelope * 32767.0 * std::sin(step * static_cast<double>(i))));
  }
  return samples;
}

void AlsaTonePlayer::Play(int frequencyHz, int milliseconds) {
  const std::vector<std::int16_t> samples = ToneSamples(frequencyHz, milliseconds);
  if (samples.empty()) return;
  snd_lib_error_set_handler(&IgnoreAlsaError);
  snd_pcm_t* pcm = nullptr;
  // Opened without blocking, so a device held by another program is skipped, not waited for.
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return;
  if (snd_pcm_nonblock(pcm, 0) < 0 ||
      snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                         kToneSampleRate, 1, kLatencyUs) < 0) {
    snd_pcm_close(pcm);
    return;
  }
  const std::int16_t* next = samples.data();
  auto left = static_cast<snd_pcm_uframes_t>(samples.size());
  while (left > 0) {
    snd_pcm_sframes_t written = snd_pcm_writei(pcm, next, left);
    if (written < 0) written = snd_pcm_recover(pcm, static_cast<int>(written), 1);
    if (written < 0) break;  // the device went away: the rest of the tone is lost
    next += written;
    left -= static_cast<snd_pcm_uframes_t>(written);
  }
  snd_pcm_drain(pcm);  // returns once the last sample has been played
  snd_pcm_close(pcm);
}

}  // namespace kvl
