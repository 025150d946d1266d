// A sound set's snippet file: its header, its samples and the phrase a number is assembled into
// from it. The input is written as every snippet the number asks for (and as "0.wav").

#include "fuzz/fuzz_support.h"

#include "platform/audio.h"
#include "speech/wav_file.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The header's data size and the samples held agree, and the player reads the same format.
void CheckConsistent(const TWAV_Soubor& wav) {
    fuzz::Check(wav.Data.size() == wav.DataSize());
    SoundBytes block(wav.Header.begin(), wav.Header.end());
    block.insert(block.end(), wav.Data.begin(), wav.Data.end());
    const std::optional<PcmFormat> format = ParsePcmFormat(block);
    fuzz::Check(format && format->channels == wav.Channels() &&
                format->sampleRate == wav.SampleRate() && format->dataSize == wav.Data.size());
    fuzz::Check(SoundLength(block).count() >= 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StandardWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    const fuzz::Folder folder;
    const std::filesystem::path file = folder.Write("0.wav", bytes);

    // The player's own reading of a sound, whatever the bytes.
    const SoundBytes raw(data, data + size);
    if (const std::optional<PcmFormat> format = ParsePcmFormat(raw))
        fuzz::Check(format->dataOffset + format->dataSize <= raw.size());
    (void)SoundLength(raw);

    TWAV_Soubor header;
    const int headerCode = ReadWavHeader(file, header);
    TWAV_Soubor snippet;
    const int loadCode = LoadWav(file, snippet);
    // The header alone decides the codes up to the format; only the samples can fail further.
    if (headerCode != wavOk) fuzz::Check(loadCode == headerCode);
    if (loadCode == wavOk) {
        fuzz::Check(headerCode == wavOk);
        CheckConsistent(snippet);
    } else {
        fuzz::Check(snippet.Data.empty());
    }

    // A number from the input's size and last byte, both signs, every form.
    const int number =
        (static_cast<int>(size) * 7919 + (size ? data[size - 1] : 0) * 131) % 40000 - 20000;
    const int form = static_cast<int>(size % 4);
    for (const std::string& name : NumberSnippets(number, form))
        if (name != "0.wav") folder.Write(name, bytes);

    TWAV_Soubor phrase;
    std::vector<std::string> spoken;
    SayNumberWav(number, form, phrase, folder.path(), &spoken);
    if (loadCode == wavOk) {
        CheckConsistent(phrase);
        // Every snippet of the number is this same sound, so every one of them is joined.
        fuzz::Check(spoken == NumberSnippets(number, form));
        AppendSilence(phrase, 0.25);
        CheckConsistent(phrase);
        fuzz::Check(AppendWav(snippet, phrase) == 0);
        CheckConsistent(phrase);
    }
    TWAV_Soubor silence;
    MakeSilence(silence, snippet);
    AppendSilence(silence, 0.5);
    ClearData(phrase);
    return 0;
}
