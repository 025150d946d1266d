// Plays one WAV file through the ALSA output of the program on the PCM "default", waiting for its
// end: the ALSA file-plugin test runs it with an ALSA configuration of its own.
//
//   alsa_file_player phrase.wav

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/audio.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: alsa_file_player FILE.wav\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const SoundBytes wav{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.eof() && in.fail()) return 3;
    if (!ParsePcmFormat(wav)) return 4;
    AlsaAudio audio("default");
    audio.Play(wav, true);
    return 0;
}
