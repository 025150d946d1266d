#pragma once
// What the FTP transfers of the update show (update/ftp_prubeh.h): their own progress window, a
// small borderless, stay-on-top window centred on the screen with a status text, a gauge and
// "Storno", and a caller's gauge and label.

#include <QWidget>
#include <cstdint>
#include <string>

#include "update/ftp_prubeh.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

// A gauge shows at most INT_MAX steps; larger byte counts are scaled down by one divisor.
int GaugeDivisor(std::int64_t total);

class TFTP_Okno : public QWidget, public TFTP_Prubeh {
public:
    TFTP_Okno();

    // Shows the window with the status text (Windows-1250) centred and an empty gauge of
    // `velikost` bytes.
    void Start(const std::string& text, std::int64_t velikost) override;
    // Moves the gauge to `bytes` and repaints.
    void Progress(std::int64_t bytes) override;
    // Hides the window.
    void Stop() override;
    // "Storno" (or Esc) was pressed since the transfer began.
    bool Zruseno() const override { return zruseno_; }
    // While it shows it takes the user's input, and keeps it from every other window.
    bool BereVstup() const override { return true; }

    QLabel* Popisek() const { return OknoPopisek; }
    QProgressBar* Ukazatel() const { return OknoUkazatel; }
    QPushButton* Storno() const { return OknoStorno; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFrame* OknoPanel;
    QLabel* OknoPopisek;
    QProgressBar* OknoUkazatel;
    QPushButton* OknoStorno;
    int divisor_ = 1;
    bool zruseno_ = false;
};

// The own window of the with-window flag (NastavitFTPOkno); none without a widget application.
std::unique_ptr<TFTP_Prubeh> VyrobitFTPOkno();

// A caller's gauge and label (not owned; either may be nullptr): shown with the status while a
// transfer runs, then as visible or hidden as they were before.
class TFTP_CiziUkazatel : public TFTP_Prubeh {
public:
    TFTP_CiziUkazatel(QProgressBar* ukazatel, QLabel* popisek);

    void Start(const std::string& text, std::int64_t velikost) override;
    void Progress(std::int64_t bytes) override;
    void Stop() override;

private:
    QProgressBar* Ukazatel;
    QLabel* Popisek;
    bool BylUkazatelVidet = false;
    bool BylPopisekVidet = false;
    int Delitel = 1; // bytes per step of the gauge
};
