#pragma once
// What an FTP transfer shows of itself: a status text and a gauge of its bytes. The connection
// only reports; the window layer shows it (app/progress/ftp_okno.h: the own progress window, and
// a caller's gauge and label).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TFTP_Prubeh {
public:
    virtual ~TFTP_Prubeh() = default;
    // A transfer of `velikost` bytes begins; `text` (Windows-1250) says which.
    virtual void Start(const std::string& text, std::int64_t velikost) = 0;
    // `bytes` of it have gone.
    virtual void Progress(std::int64_t bytes) = 0;
    // The transfer is over.
    virtual void Stop() = 0;
    // Whether the user gave the transfer up ("Storno"); asked while it runs. The transfer then
    // fails as any failed transfer does.
    virtual bool Zruseno() const { return false; }
    // Whether the display takes the user's input while a transfer runs (and keeps it from every
    // other window); otherwise input waits until the transfer is over.
    virtual bool BereVstup() const { return false; }
};

// Makes the own progress window that the with-window flag of TFTP_Klient::Init asks for; the
// window layer installs it. Without one, or when it makes none, a transfer shows no window of its
// own.
using TFTP_VyrobaOkna = std::function<std::unique_ptr<TFTP_Prubeh>()>;
void NastavitFTPOkno(TFTP_VyrobaOkna vyroba);
