#pragma once
// The voice of a sound set: which synthesiser spoke its snippets, so that a free text can be
// spoken in the same voice. The generator writes it into the set's folder as "hlas.txt":
//
//   program=espeak-ng        or   program=festival
//   hlas=cs                        hlas=czech_dita
//   rychlost=150                   (espeak-ng's words per minute; optional)
//
// A text is synthesised by the synthesiser as a child process (espeak-ng reads UTF-8, Festival's
// text2wave reads ISO-8859-2), its WAV output read into memory and shaped into the set's format
// at the snippets' loudness. A set without the file, or whose synthesiser is not installed, has
// no voice: its free texts stay silent.

#include "speech/wav_file.h"

#include <QObject>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

inline constexpr const char* kVoiceFileName = "hlas.txt";

struct TVoice {
    enum Synthesiser { espeak, festival };
    Synthesiser synthesiser = espeak;
    std::string name; // the synthesiser's voice: "cs", "czech_dita"
    int wordsPerMinute = 150;

    bool operator==(const TVoice&) const = default;
};

// The voice named in the set's "hlas.txt"; nothing when there is none, or it names a
// synthesiser or voice this program does not know how to use.
std::optional<TVoice> ReadVoice(const std::filesystem::path& folder);
// The program and arguments that synthesise the text on standard input as a WAV on standard
// output, and the text as that program reads it (from Windows-1250).
struct SynthesiserCall {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    std::string input;
};
SynthesiserCall CallFor(const TVoice& voice, std::string_view text);
// Whether the voice's synthesiser is installed (found in PATH).
bool CanSynthesise(const TVoice& voice);
// Whether a free text can be spoken with the set in `folder`: it has a voice whose synthesiser
// is installed.
bool SetCanSpeakText(const std::filesystem::path& folder);

// Results of SynthesiseText.
enum SynthCode : int {
    synthOk = 0,
    synthNoVoice = 1,     // the set has no voice, or its synthesiser is not installed
    synthNoFormat = 2,    // the set has no usable "0.wav"
    synthFailed = 3,      // the synthesiser did not start, failed or wrote no usable sound
    synthTimeout = 4,     // it took longer than kSynthesisTimeout and was ended
    synthNothingSaid = 5, // the text gave no sound (only blanks or punctuation)
    synthStopped = 6,     // the caller stopped it
};

// The longest a synthesiser may take for one text.
inline constexpr std::chrono::seconds kSynthesisTimeout{20};

// Speaks `text` (Windows-1250) with the voice of the set in `folder` into `sound`, in the
// format of the set's "0.wav", at the snippets' loudness, with the silence around it trimmed.
// Blocks until the synthesiser has ended: call it off the window's thread (TextSpeech).
int SynthesiseText(const std::filesystem::path& folder, std::string_view text, TWAV_Soubor& sound,
                   std::stop_token stop = {});

// Synthesises a text in the background and hands the sound over on the thread that created the
// object, so the window goes on answering meanwhile. Destroying the object ends a synthesiser
// still running and drops its result.
class TextSpeech {
public:
    using Done = std::function<void(int code, TWAV_Soubor sound)>;

    TextSpeech() = default;
    ~TextSpeech();
    TextSpeech(const TextSpeech&) = delete;
    TextSpeech& operator=(const TextSpeech&) = delete;

    // Starts speaking `text` with the voice of `folder`; `done` follows with SynthesiseText's
    // code and sound. A start while another runs ends that one first (its `done` never comes).
    void Start(const std::filesystem::path& folder, std::string text, Done done);
    // Ends the synthesis in progress; its `done` never comes.
    void Stop();
    // True from Start until `done` has been called or Stop.
    bool Running() const { return running_; }

private:
    void Finish(int code, TWAV_Soubor sound);
    void StopWorker();

    QObject context_; // where the result is delivered; events for it die with it
    std::jthread worker_;
    Done done_;
    bool running_ = false;
    unsigned generation_ = 0; // a result of an earlier start is dropped
};
