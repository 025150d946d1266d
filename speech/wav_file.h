#pragma once
// One sound held in memory (the canonical 44-byte WAV header and the sample data), and the
// routines that read snippet files, join them, add silence, say numbers, play and set the volume.
// Nothing here writes files: a phrase is assembled and played in memory.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct TWAV_Soubor {
    // The 44-byte header exactly as in the file.
    std::array<std::uint8_t, 44> Header{};
    // The sample data.
    std::vector<std::uint8_t> Data;
    // Seconds and bytes of the sound (information only).
    double Duration = 0;
    std::int32_t FileSize = 0;

    std::uint32_t RiffSize() const;
    std::uint32_t DataSize() const;
    std::uint16_t Channels() const;
    std::uint32_t SampleRate() const;
    std::uint32_t ByteRate() const;
    std::uint16_t BitsPerSample() const;
    void SetRiffSize(std::uint32_t value);
    void SetDataSize(std::uint32_t value);
};

// The most a snippet file may hold (minutes of sound in any usable format). A larger file, like a
// folder, a FIFO or a device in place of a snippet, is refused unread.
inline constexpr std::size_t kMaxSnippetBytes = 32 * 1024 * 1024;
// The widest format a sound set may have: more claims no real recording, only a broken header.
inline constexpr std::uint16_t kMaxWavChannels = 8;
inline constexpr std::uint32_t kMaxWavSampleRate = 384000;

// Results of ReadWavHeader / LoadWav.
enum WavCode : int {
    wavOk = 0,
    wavMissing = 1,
    wavCannotOpen = 2,
    wavShort = 3,
    wavNoRiff = 4,
    wavNoWave = 5,
    wavNoFmt = 6,
    wavNoChannels = 7,
    wavBadRate = 8,
    wavBadBits = 9,
    // any other fault of the header: not PCM, block size or byte rate not matching the format,
    // more than 8 channels or 384 kHz, other chunks before the data; for LoadWav also a data
    // size that is not a whole number of frames
    wavOther = 100,
    wavReadFailed = 102,
};

// Reads only the header. Duration and FileSize are set from it, both 0 unless the result is 0.
// Only a regular file is read, opened without waiting; code 2 also for one above the limit.
int ReadWavHeader(const std::filesystem::path& file, TWAV_Soubor& wav);
// Reads the header and exactly data-size bytes of samples: 102 when the file holds fewer, 100 when
// the data size is not a whole number of frames. The samples are empty unless the result is 0.
int LoadWav(const std::filesystem::path& file, TWAV_Soubor& wav);
// Appends source's samples to target: 0; 1 when the formats differ or the sizes would no longer
// fit the header (target unchanged).
int AppendWav(const TWAV_Soubor& source, TWAV_Soubor& target);
// Appends `seconds` of silence (0x80 for 8-bit, 0x00 for 16-bit samples); nothing for a format
// that cannot be used.
void AppendSilence(TWAV_Soubor& wav, double seconds);
// Makes target 0.1 s of silence in the template's format; the template may be target itself.
void MakeSilence(TWAV_Soubor& target, const TWAV_Soubor& model);
// Empties the samples; the header's data size stays.
void ClearData(TWAV_Soubor& wav);

// Builds `number` from the number snippets of `folder` into target, starting with 0.1 s of
// silence. `form` 0…3 chooses the words for one and two: 0 plain, 1 masculine, 2 feminine (before
// hours, minutes, crowns), 3 neuter. When `spoken` is given, each snippet asked for is added to it:
// its file name, or "!" + name when it could not be joined. Without a readable "0.wav" nothing is
// built.
void SayNumberWav(int number, int form, TWAV_Soubor& target, const std::filesystem::path& folder,
                  std::vector<std::string>* spoken = nullptr);
// The number snippet names of `number` in `form`, in the order they are spoken.
std::vector<std::string> NumberSnippets(int number, int form);

// Plays the header and data from memory; nothing when the header does not start with "RIFF".
// A new play stops the one in progress. Waits 100 ms afterwards in both modes.
void PlayWav(const TWAV_Soubor& wav, bool async);
// The same, handing the sound's own samples to the playback instead of a copy (`wav` keeps its
// header and no samples).
void PlayWav(TWAV_Soubor&& wav, bool async);
// True while a sound started by the program still plays.
bool IsSoundPlaying();
// The master volume in percent; nothing when the mixer cannot be queried.
std::optional<int> ReadMasterVolume();
// The master volume in percent; 0 when the mixer cannot be queried.
int MasterVolume();
// Sets the master volume; false when the mixer refuses or there is none.
bool SetMasterVolume(int percent);
