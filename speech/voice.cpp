/*
 * Turns a sound set's "hlas.txt" into a synthesiser run that speaks a free text in the set's
 * format. ReadVoice parses the key=value lines, CallFor builds the program, arguments and
 * re-encoded input, and FindProgram looks the program up in PATH. SynthesiseText chains these,
 * runs the child with the timeout and stop token, then shapes its WAV output against the header of
 * the set's "0.wav". TextSpeech runs SynthesiseText on a jthread and posts the result back through
 * context_; a generation counter shared by Start, Stop and the posted lambda drops the results of
 * earlier starts.
 */
#include "speech/voice.h"

#include "common/cp1250.h"
#include "common/text_file.h"
#include "platform/process.h"
#include "speech/sound_shaping.h"

#include <QMetaObject>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <iconv.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string_view Trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// A voice name goes into the synthesiser's arguments (Festival: into an expression it
// evaluates), so it may hold only letters, digits and "_", "-", "+".
bool PlainName(std::string_view name) {
    // Names that are empty or longer than 64 characters are refused before the characters are
    // looked at.
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '+';
    });
}

// Windows-1250 text as ISO-8859-2: the Czech letters are in both; the few signs only
// Windows-1250 has („“…–€) become their nearest plain forms.
std::string Cp1250ToLatin2(std::string_view text) {
    const std::string utf8 = Cp1250ToUtf8(text);
    std::string out;
    // If iconv cannot be opened, the result is an empty string, which SynthesiseText reports as
    // nothing said.
    iconv_t cd = iconv_open("ISO-8859-2//TRANSLIT", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    // The room allows for transliteration writing more than one byte for a sign.
    out.resize(utf8.size() * 4 + 16);
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* put = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        // A return other than -1 means all input was converted; any error other than an
        // unconvertible or cut-off sequence ends the loop with what was converted so far.
        if (iconv(cd, &in, &inLeft, &put, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno != EILSEQ && errno != EINVAL) break;
        // A sign with no counterpart is left out: a blank keeps the words apart.
        if (outLeft == 0) break;
        *put++ = ' ';
        --outLeft;
        // Skips the lead byte and its continuation bytes (10xxxxxx), so a whole UTF-8 sequence is
        // dropped: a three-byte sign gives skip 3.
        std::size_t skip = 1;
        while (skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) ++skip;
        in += skip;
        inLeft -= skip;
    }
    // Cuts the string down to the bytes actually written.
    out.resize(out.size() - outLeft);
    iconv_close(cd);
    return out;
}

// The program's file in PATH (a name with "/" as it stands); empty when it is not there.
fs::path FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return access(name.c_str(), X_OK) == 0 ? fs::path(name) : fs::path();
    const char* path = std::getenv("PATH");
    // Without PATH, a fixed list of the usual folders is searched.
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        // An empty entry, as in "a::b" or a trailing colon, means the current folder.
        const fs::path candidate = fs::path(dir.empty() ? "." : std::string(dir)) / name;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos) return {};
        dirs.remove_prefix(colon + 1);
    }
}

const char* ProgramOf(TVoice::Synthesiser synthesiser) {
    return synthesiser == TVoice::festival ? "text2wave" : "espeak-ng";
}

} // namespace

std::optional<TVoice> ReadVoice(const fs::path& folder) {
    // Any read result other than 0 means the set has no voice.
    const TFileBytes read = ReadRegularFile(folder / kVoiceFileName, 4096);
    if (read.code != 0) return std::nullopt;
    std::optional<std::string> program;
    TVoice voice;
    std::string_view rest(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    // Trimmed also removes '\r', so CRLF files read alike; when a key repeats, the last one wins.
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = Trimmed(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        if (key == "program") {
            program = std::string(value);
        } else if (key == "hlas") {
            voice.name = std::string(value);
        } else if (key == "rychlost") {
            int wpm = 0;
            const auto [end2, error] =
                std::from_chars(value.data(), value.data() + value.size(), wpm);
            // The whole value must be a number from 80 to 450: "150wpm" or "500" leaves the
            // default of 150.
            if (error == std::errc() && end2 == value.data() + value.size() && wpm >= 80 &&
                wpm <= 450)
                voice.wordsPerMinute = wpm;
        }
    }
    // A missing "hlas" line leaves the name empty, which PlainName refuses.
    if (!program || !PlainName(voice.name)) return std::nullopt;
    if (*program == "espeak-ng")
        voice.synthesiser = TVoice::espeak;
    else if (*program == "festival")
        voice.synthesiser = TVoice::festival;
    else
        return std::nullopt;
    return voice;
}

SynthesiserCall CallFor(const TVoice& voice, std::string_view text) {
    SynthesiserCall call;
    call.program = ProgramOf(voice.synthesiser);
    if (voice.synthesiser == TVoice::festival) {
        // The voice "czech_dita" gives the expression "(voice_czech_dita)".
        call.arguments = {"-eval", "(voice_" + voice.name + ")"};
        call.input = Cp1250ToLatin2(text);
    } else {
        call.arguments = {"-v", voice.name, "-s", std::to_string(voice.wordsPerMinute), "--stdout"};
        call.input = Cp1250ToUtf8(text);
    }
    return call;
}

bool CanSynthesise(const TVoice& voice) {
    return !FindProgram(ProgramOf(voice.synthesiser)).empty();
}

bool SetCanSpeakText(const fs::path& folder) {
    const std::optional<TVoice> voice = ReadVoice(folder);
    return voice && CanSynthesise(*voice);
}

int SynthesiseText(const fs::path& folder, std::string_view text, TWAV_Soubor& sound,
                   std::stop_token stop) {
    sound = TWAV_Soubor{};
    const std::optional<TVoice> voice = ReadVoice(folder);
    if (!voice) return synthNoVoice;
    const fs::path program = FindProgram(ProgramOf(voice->synthesiser));
    if (program.empty()) return synthNoVoice;
    TWAV_Soubor model;
    // Only the header of "0.wav" is read; it is the model that the sound is shaped to.
    if (ReadWavHeader(folder / "0.wav", model) != wavOk) return synthNoFormat;
    SynthesiserCall call = CallFor(*voice, text);
    // Checked after conversion, since signs with no ISO-8859-2 form become blanks.
    if (Trimmed(call.input).empty()) return synthNothingSaid;
    const ProgramOutput out = RunForOutput(program, call.arguments, call.input, kSynthesisTimeout,
                                           kMaxSnippetBytes, stop);
    // RunForOutput's code 2 becomes a timeout and 5 a stop; every other nonzero code is a failure.
    switch (out.code) {
    case 0:
        break;
    case 2:
        return synthTimeout;
    case 5:
        return synthStopped;
    default:
        return synthFailed;
    }
    // An unusable WAV and an unusable model both count as a failure.
    switch (ShapeSpeech(out.output, model, sound)) {
    case shapeOk:
        return synthOk;
    case shapeSilent:
        return synthNothingSaid;
    default:
        return synthFailed;
    }
}

TextSpeech::~TextSpeech() {
    StopWorker();
}

void TextSpeech::StopWorker() {
    if (worker_.joinable()) {
        // The stop request reaches SynthesiseText's stop token; the join makes sure the worker has
        // ended before it is replaced.
        worker_.request_stop();
        worker_.join();
    }
}

void TextSpeech::Stop() {
    StopWorker();
    // A result already queued before the join carries the old generation and is dropped.
    ++generation_;
    running_ = false;
    done_ = nullptr;
}

void TextSpeech::Start(const fs::path& folder, std::string text, Done done) {
    StopWorker();
    const unsigned generation = ++generation_;
    done_ = std::move(done);
    running_ = true;
    worker_ =
        std::jthread([this, generation, folder, text = std::move(text)](std::stop_token stop) {
            TWAV_Soubor sound;
            const int code = SynthesiseText(folder, text, sound, stop);
            // Handed over on the object's thread; dropped unread when the object is gone by then.
            QMetaObject::invokeMethod(
                &context_,
                [this, generation, code, sound = std::move(sound)]() mutable {
                    // Runs on context_'s thread; a stale generation means a later Start or Stop
                    // came in between.
                    if (generation == generation_) Finish(code, std::move(sound));
                },
                Qt::QueuedConnection);
        });
}

void TextSpeech::Finish(int code, TWAV_Soubor sound) {
    if (worker_.joinable()) worker_.join(); // it has nothing left to do but end
    running_ = false;
    // done_ is cleared before the call, so a Start made from inside `done` keeps its own callback.
    Done done = std::move(done_);
    done_ = nullptr;
    if (done) done(code, std::move(sound));
}
