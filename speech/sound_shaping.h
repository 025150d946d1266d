#pragma once
// Shaping spoken sound for a sound set: reading a WAV as a synthesiser writes it, bringing it to
// the set's rate, matching its loudness, trimming the silence around it and writing it in the
// set's format. The sound-set generator shapes every spoken snippet this way, and a free text
// spoken at run time is shaped alike, so that everything joined into a phrase sounds like one
// sentence.

#include "speech/wav_file.h"

#include <optional>
#include <string_view>
#include <vector>

// The loudness of every spoken snippet: the RMS level of its sounding part, dBFS.
inline constexpr double kSpeechLevelDb = -20.0;
// Sound below this level is silence, dBFS (an amplitude of 1 % of full scale).
inline constexpr double kSilenceDb = -40.0;
// The silence kept before the first and after the last sound, seconds.
inline constexpr double kEdgeSilenceSeconds = 0.015;
// The blocks the sounding part is measured in, seconds.
inline constexpr double kLevelBlockSeconds = 0.01;

// Mono samples between -1 and 1.
struct MonoSound {
    std::vector<float> samples;
    unsigned rate = 0;

    double Seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
};

// Reads a WAV file image: RIFF/WAVE, PCM of 8 or 16 bits with any number of channels (averaged
// into one), chunks in any order. A data size of 0 or claiming more than follows (a stream
// written before its length was known) takes what is there. False when the bytes are no such WAV.
bool DecodeWav(std::string_view bytes, MonoSound& sound);
// The sound of a loaded TWAV_Soubor; false for a format it cannot hold.
bool DecodeWav(const TWAV_Soubor& wav, MonoSound& sound);
// The sound at another rate (linear interpolation).
MonoSound Resample(const MonoSound& sound, unsigned rate);
// The RMS level in dBFS of the 10 ms blocks whose own level reaches kSilenceDb; nothing when no
// block does.
std::optional<double> SoundingLevelDb(const MonoSound& sound);
// Brings the sounding level to `targetDb`; the few peaks that would pass full scale are rounded
// off softly instead of clipped. A silent sound stays as it is.
void MatchLevel(MonoSound& sound, double targetDb);
// Cuts the silence before the first and after the last sample reaching kSilenceDb down to
// kEdgeSilenceSeconds, and fades the kept edges in and out. A silent sound becomes empty.
void TrimSilence(MonoSound& sound);
// An empty canonical WAV of the format: the model of a set made at that rate (16-bit mono).
TWAV_Soubor PcmModel(unsigned rate, unsigned channels = 1, unsigned bits = 16);
// The sound as a canonical WAV in the format of `model` (its channels, rate and 8 or 16 bits;
// the sound must already have the model's rate). False when the model's format cannot be used.
bool EncodeWav(const MonoSound& sound, const TWAV_Soubor& model, TWAV_Soubor& wav);

// Results of ShapeSpeech.
enum ShapeCode : int {
    shapeOk = 0,
    shapeNoWav = 1,    // the bytes are no usable WAV
    shapeSilent = 2,   // nothing in it reaches the silence threshold
    shapeBadModel = 3, // the set's format cannot be written
};
// All of it: the WAV bytes to the model's rate, at the speech level, trimmed, in the model's
// format.
int ShapeSpeech(std::string_view wavBytes, const TWAV_Soubor& model, TWAV_Soubor& wav);
