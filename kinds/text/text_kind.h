#pragma once
// The free-text kind: the launch text in large letters; two words have their own phrases, and
// any other text is read aloud by the voice of the sound set when it has one.

#include <string>

#include "app/main/display_kind.h"

class TextKind : public DisplayKind {
public:
    explicit TextKind(KindHost& host) : DisplayKind(host), KindText(host.LaunchText()) {}

    void Show() override { ShowText(); }
    void ShowText();

private:
    // The launch text, as the window keeps it.
    const std::string& KindText;
};
