#pragma once
// The free-text kind: the launch text in large letters; two words have their own phrases, and
// any other text is read aloud by the voice of the sound set when it has one.

#include <string>

#include "app/main/display_kind.h"
#include "speech/voice.h"

class TextKind : public DisplayKind {
public:
    explicit TextKind(KindHost& host) : DisplayKind(host), KindText(host.LaunchText()) {}

    void Show() override { ShowText(); }
    void ShowText();
    // True while the text is being synthesised, before its phrase plays.
    bool Synthesising() const { return textSpeech_.Running(); }

private:
    // Reads the text aloud in the set's voice: synthesised in the background, then played as a
    // phrase. Silent when the setting is off or the set has no voice.
    void ReadAloud();

    // The launch text, as the window keeps it.
    const std::string& KindText;
    TextSpeech textSpeech_;
};
