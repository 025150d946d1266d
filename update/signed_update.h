#pragma once
// The signed update within the check and the apply (update/aktualizace.cpp). With the key
// update.pub in the program folder the apply goes on only when the server's list update.sha256
// verifies against its signature update.sha256.sig and every downloaded file matches its line;
// the checked list and signature then go into the program folder, where update.dat checks the
// staged files against them once more before it puts them in place. Without the key nothing is
// checked, as before.
//
//   podpis.Zapamatovat(listing);                    // the check: the sizes on the server
//   if (podpis.Zacit(ProgramFolder())) {           // the apply: a key is set
//       podpis.StahnoutSeznam(ftp, staging);        // 0, or a refusal in podpis.Odmitnuti()
//       podpis.OveritSoubor("hlasovnik", staging / "hlasovnik.ex_");
//       podpis.PredatSeznam(staging, ProgramFolder());
//   }

#include <cstdint>
#include <filesystem>
#include <string>

#include "update/ftp_klient.h"
#include "update/signed_list.h"

class TPodpisAktualizace {
public:
    // Notes the sizes of update.sha256 and update.sha256.sig in the check's listing of the server
    // folder (-1 for one that is not there).
    void Zapamatovat(const TFTP_SeznamSouboru& listing);
    // Reads the key of the program folder; true when one is there (usable or not): the apply is
    // then checked, and an unusable key refuses it.
    bool Zacit(const std::filesystem::path& programFolder);
    bool Zapnuto() const { return klic_.state() != UpdateKey::State::Missing; }
    const UpdateKey& Klic() const { return klic_; }

    // Downloads the list and its signature into the staging folder and checks them. 0 or a
    // TSignedCode.
    int StahnoutSeznam(TFTP_Klient& ftp, const std::filesystem::path& staging);
    // Checks a downloaded file (server name `jmeno`) against its line. 0 or a TSignedCode.
    int OveritSoubor(const std::string& jmeno, const std::filesystem::path& soubor);
    // Puts the checked list and signature from the staging folder into the program folder (each
    // replaced atomically). The name of a file whose copy was refused, empty when both are in
    // place.
    std::string PredatSeznam(const std::filesystem::path& staging,
                             const std::filesystem::path& programFolder);

    // The last refusal: its code and the Czech sentence naming the file and the reason.
    const TSignedRefusal& Odmitnuti() const { return odmitnuti_; }

private:
    int Odmitnout(TSignedRefusal refusal);

    std::int64_t velikostSeznamu_ = -1;
    std::int64_t velikostPodpisu_ = -1;
    UpdateKey klic_;
    SignedList seznam_;
    TSignedRefusal odmitnuti_;
};
