#include "speech/wavy.h"

#include "common/cp1250.h"
#include "common/czech_dates.h"
#include "common/datetime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

const char* const kWeekdays[] = {"_v_pondeli.snd",  "_v_utery.snd", "_ve_stredu.snd",
                                 "_ve_ctvrtek.snd", "_v_patek.snd", "_v_sobotu.snd",
                                 "_v_nedeli.snd"};

// Seconds as written in the code: the shortest text that reads back as the same number.
std::string SecondsText(double seconds) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    return std::string(buffer, result.ptr);
}

const char* ByCategory(int n, const char* many, const char* one, const char* few) {
    switch (TWavy::PluralCategory(n)) {
    case 1:
        return one;
    case 2:
        return few;
    default:
        return many;
    }
}

} // namespace

TWavy::TWavy() {
    pollTimer_.setInterval(100);
    QObject::connect(&pollTimer_, &QTimer::timeout, &pollTimer_, [this] { PollTick(); });
}

TWavy::~TWavy() {
    pollTimer_.stop();
    if (boosted_) RestoreVolume();
}

void TWavy::Open(const std::filesystem::path& folder, bool boost, bool async) {
    folder_ = folder;
    boost_ = boost;
    asynchronous_ = async;
    pollTimer_.stop();
    textSpeech_.Stop();
    unusableNoticeGiven_ = false;
}

void TWavy::BeginPhrase() {
    // A text still being synthesised would interrupt this phrase later: it is given up.
    textSpeech_.Stop();
    items_.clear();
    collecting_ = true;
    // Without the format template the phrase has no format at all and stays silent.
    const int code = ReadWavHeader(folder_ / "0.wav", phrase_);
    hasFormat_ = code == wavOk;
    if (!hasFormat_) {
        phrase_ = TWAV_Soubor{};
        // A set that is not there is simply silent; one that is there but broken is told once.
        if (code != wavMissing && !unusableNoticeGiven_) {
            std::fprintf(stderr,
                         "Zvuková sada %s je nepoužitelná: soubor 0.wav nelze přečíst jako zvuk "
                         "PCM WAV (8 nebo 16 bitů, nejvýše 8 kanálů a 384 kHz), chyba %d. "
                         "Hlasovník bude mlčet.\n",
                         folder_.c_str(), code);
            unusableNoticeGiven_ = true;
        }
        return;
    }
    // 0.2 s of silence to start with (two blocks of 0.1 s).
    phrase_.Duration = 0;
    MakeSilence(phrase_, phrase_);
    AppendSilence(phrase_, 0.1);
}

void TWavy::AddSnippet(const std::string& name) {
    TWAV_Soubor snippet;
    const bool joined =
        LoadWav(folder_ / name, snippet) == wavOk && AppendWav(snippet, phrase_) == 0;
    items_.push_back(joined ? name : "!" + name);
}

void TWavy::AddPause(double seconds) {
    AppendSilence(phrase_, seconds);
    items_.push_back("pause:" + SecondsText(seconds));
}

void TWavy::AddSpeech(const TWAV_Soubor& sound, std::string_view text) {
    // A text spoken aloud is written in quotes, a line break as a blank: one item on one line.
    std::string item = "text:\"";
    for (const char c : text) item += c == '\r' || c == '\n' ? ' ' : c;
    item += '"';
    const bool joined = hasFormat_ && AppendWav(sound, phrase_) == 0;
    items_.push_back(joined ? item : "!" + item);
}

void TWavy::SayNumber(int n) {
    SayNumberForm(n, 0);
}

void TWavy::SayNumberForm(int n, int form) {
    TWAV_Soubor number;
    SayNumberWav(n, form, number, folder_, &items_);
    AppendWav(number, phrase_);
}

int TWavy::PluralCategory(int n) {
    const long long m = std::llabs(static_cast<long long>(n));
    if (m % 100 >= 10 && m % 100 <= 19) return 0;
    const long long units = m % 10;
    if (units == 1) return 1;
    if (units >= 2 && units <= 4) return 2;
    return 0;
}

void TWavy::SayTime(int hours, int minutes, bool alwaysMinutes) {
    SayNumberForm(hours, 2);
    AddSnippet(ByCategory(hours, "_hodin.snd", "_hodina.snd", "_hodiny.snd"));
    if (minutes == 0 && !alwaysMinutes) return;
    if (minutes < 10) SayNumberForm(0, 2);
    SayNumberForm(minutes, 2);
    AddSnippet(ByCategory(minutes, "_minut.snd", "_minuta.snd", "_minuty.snd"));
}

void TWavy::SayCrowns(int n) {
    SayNumberForm(n, 2);
    AddSnippet(ByCategory(n, "_korun.snd", "_koruna.snd", "_koruny.snd"));
}

void TWavy::SayDayOfDate(TDateTime date) {
    SayDayOffset(DaysBetween(date, Today()));
}

void TWavy::SayDayOffset(int days) {
    if (days < 0) return;
    if (days <= 2) {
        static const char* const near[] = {"_dnes.snd", "_zitra.snd", "_pozitri.snd"};
        AddSnippet(near[days]);
        AddPause(0.5);
        AddSnippet("_to_je.snd");
    }
    const int weekday = DayOfWeekIso(std::floor(Today()) + days);
    const char* weekdaySnippet = kWeekdays[std::clamp(weekday, 1, 7) - 1];
    if (days < 7) {
        AddSnippet(weekdaySnippet);
        return;
    }
    AddSnippet("_za.snd");
    SayNumber(days);
    AddSnippet("_dnu.snd");
    AddPause(0.5);
    AddSnippet(weekdaySnippet);
}

void TWavy::EndPhrase() {
    collecting_ = false;
    // Without a format nothing can be played: no boost, no sound, no transcript line.
    if (boost_ && hasFormat_) {
        // Only a volume that was read can be given back; without one the phrase plays as set.
        // A phrase that follows a boosted one keeps the volume saved before the first boost.
        const std::optional<int> before = boosted_ ? std::nullopt : ReadMasterVolume();
        if (before) savedVolume_ = static_cast<std::uint8_t>(std::clamp(*before, 0, 100));
        // Only a mixer that took the boost gets a volume back (a muted 0 % included).
        if (before || boosted_) boosted_ = SetMasterVolume(100) || boosted_;
    }
    AddPause(0.5);
    AddSnippet("konec.wav");
    if (!hasFormat_) return;
    if (std::getenv("HLASOVNIK_TRANSCRIPT"))
        std::fprintf(stderr, "%s\n", Cp1250ToUtf8(TranscriptLine()).c_str());
    // The phrase's samples go to the playback as they are, without a copy.
    PlayWav(std::move(phrase_), asynchronous_);
    if (asynchronous_)
        pollTimer_.start();
    else
        Release();
}

bool TWavy::SayText(const std::string& text) {
    textSpeech_.Stop();
    if (!SetCanSpeakText(folder_)) return false;
    textSpeech_.Start(folder_, text, [this, text](int code, TWAV_Soubor sound) {
        if (code == synthOk) {
            BeginPhrase();
            AddSpeech(sound, text);
            EndPhrase();
        } else if (code != synthNothingSaid) {
            std::fprintf(stderr,
                         "Text se nepodařilo vyslovit: syntéza řeči hlasu sady %s skončila "
                         "chybou %d.\n",
                         folder_.c_str(), code);
        }
    });
    return true;
}

bool TWavy::IsPlaying() const {
    return IsSoundPlaying() || textSpeech_.Running();
}

void TWavy::Release() {
    if (boost_) RestoreVolume();
    ClearData(phrase_);
}

void TWavy::PollTick() {
    if (IsPlaying()) return;
    pollTimer_.stop();
    // A phrase being collected meanwhile keeps its samples; only the volume comes back.
    if (collecting_) {
        if (boost_) RestoreVolume();
        return;
    }
    Release();
}

void TWavy::RestoreVolume() {
    // A volume that someone changed while speaking, or that cannot be read, is left alone.
    if (boosted_ && ReadMasterVolume().value_or(0) >= 100) SetMasterVolume(savedVolume_);
    boosted_ = false;
}

std::vector<std::string> TWavy::Snippets() const {
    std::vector<std::string> names;
    for (const auto& item : items_)
        if (item.rfind("pause:", 0) != 0 && item.rfind('!', 0) != 0 && item.rfind("text:", 0) != 0)
            names.push_back(item);
    return names;
}

std::string TWavy::TranscriptLine() const {
    std::string line = "phrase:";
    for (const auto& item : items_) line += " " + item;
    return line;
}
