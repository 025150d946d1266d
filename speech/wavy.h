#pragma once
// The speech object: collects one phrase at a time from the snippets of a sound set, knows the
// Czech grammar of numbers, times, money and days, raises the master volume while speaking when
// asked to, and plays the phrase waiting or in the background.
//
// Use: BeginPhrase(), any additions, EndPhrase().
//
// When the environment variable HLASOVNIK_TRANSCRIPT is set, each phrase played is also written
// to standard error as one line: "phrase:" and the items, each after one space: a snippet's file
// name, "pause:S" for a pause of S seconds, "!name" for a snippet that could not be joined,
// text:"words" for a free text spoken by the set's voice ("!text:…" when it could not be joined).
// A phrase without a usable "0.wav" is not played and writes no line. A "0.wav" that is there but
// unusable (another format, a FIFO, a folder) is reported once on standard error, in Czech.

#include "speech/voice.h"
#include "speech/wav_file.h"

#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

using TDateTime = double;

class TWavy {
public:
    TWavy();
    ~TWavy();
    TWavy(const TWavy&) = delete;
    TWavy& operator=(const TWavy&) = delete;

    // The sound-set folder, the volume boost and the background play.
    void Open(const std::filesystem::path& folder, bool boost, bool async);

    void BeginPhrase();
    // Joins the snippet `name` of the set; nothing when it does not exist.
    void AddSnippet(const std::string& name);
    void AddPause(double seconds);
    // Joins a sound spoken for `text` (Windows-1250) by the set's voice, in the set's format;
    // nothing when its format differs.
    void AddSpeech(const TWAV_Soubor& sound, std::string_view text);
    void SayNumber(int n);
    void SayNumberForm(int n, int form);
    // 1 for the form of "hodina", 2 for "hodiny", 0 for "hodin".
    static int PluralCategory(int n);
    void SayTime(int hours, int minutes, bool alwaysMinutes);
    void SayCrowns(int n);
    // Today, tomorrow, the day after tomorrow or in N days, with the weekday.
    void SayDayOfDate(TDateTime date);
    void SayDayOffset(int days);
    // Finishes the phrase and plays it.
    void EndPhrase();
    // Speaks a free text (Windows-1250) in the voice of the set as a phrase of its own: the
    // voice synthesises it in the background (the window goes on), then it plays between the
    // starting silence and the end tone, as "text:…". False, and silence, when the set has no
    // voice that can speak here. A phrase begun meanwhile, or another text, replaces it.
    bool SayText(const std::string& text);
    // True while a text is being synthesised for a phrase.
    bool Synthesising() const { return textSpeech_.Running(); }
    // True while a phrase plays, or a text is being synthesised to be played.
    bool IsPlaying() const;
    // Restores a boosted volume and frees the phrase's samples.
    void Release();
    // Every 100 ms of a background play: releases once the sound has ended.
    void PollTick();
    // Gives back the volume from before the boost, unless someone changed it meanwhile.
    void RestoreVolume();

    // The items of the current phrase in order (see the transcript above).
    const std::vector<std::string>& Items() const { return items_; }
    // Only the names of the snippets joined, in order (no pause, no spoken text).
    std::vector<std::string> Snippets() const;
    // The transcript line of the current phrase (Windows-1250, as the items).
    std::string TranscriptLine() const;

    const std::filesystem::path& Folder() const { return folder_; }
    bool Asynchronous() const { return asynchronous_; }
    bool Boost() const { return boost_; }
    const TWAV_Soubor& Phrase() const { return phrase_; }
    bool Polling() const { return pollTimer_.isActive(); }
    std::uint8_t SavedVolume() const { return savedVolume_; }

private:
    std::filesystem::path folder_;
    bool boost_ = false;
    bool asynchronous_ = false;
    TWAV_Soubor phrase_;
    QTimer pollTimer_;
    std::uint8_t savedVolume_ = 0;
    bool boosted_ = false;
    bool collecting_ = false; // between BeginPhrase and EndPhrase
    bool hasFormat_ = false;  // the phrase has the format of a usable "0.wav"
    bool unusableNoticeGiven_ = false;
    std::vector<std::string> items_;
    TextSpeech textSpeech_;
};
