#pragma once
// The own progress window of the FTP transfers: a small borderless, stay-on-top window centred on
// the screen with a status text and a gauge.

#include <QWidget>
#include <cstdint>
#include <string>

class QFrame;
class QLabel;
class QProgressBar;

// A gauge shows at most INT_MAX steps; larger byte counts are scaled down by one divisor.
int GaugeDivisor(std::int64_t total);

class TFTP_Okno : public QWidget {
public:
    TFTP_Okno();

    // Shows the window with the status text (Windows-1250) centred and an empty gauge of
    // `velikost` bytes.
    void Start(const std::string& text, std::int64_t velikost);
    // Moves the gauge to `bytes` and repaints.
    void Progress(std::int64_t bytes);

    QLabel* Popisek() const { return OknoPopisek; }
    QProgressBar* Ukazatel() const { return OknoUkazatel; }

private:
    QFrame* OknoPanel;
    QLabel* OknoPopisek;
    QProgressBar* OknoUkazatel;
    int divisor_ = 1;
};
