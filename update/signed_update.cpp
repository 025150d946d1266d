/*
 * Carries out the signed part of an update. Zapamatovat records the listed sizes of the signed
 * list and its signature, and Zacit loads the key and clears any earlier state. StahnoutSeznam
 * then downloads and verifies both files into staging, OveritSoubor checks each downloaded file
 * against the verified list, and PredatSeznam copies the pair into the program folder. Every
 * verdict passes through Odmitnout, which stores it for Odmitnuti() and returns its code.
 */
#include "update/signed_update.h"

#include "update/soubory.h"

namespace fs = std::filesystem;

void TPodpisAktualizace::Zapamatovat(const TFTP_SeznamSouboru& listing) {
    // Resetting to -1 first means a listing that lacks a file reads as missing rather than keeping
    // a size from an earlier listing.
    velikostSeznamu_ = -1;
    velikostPodpisu_ = -1;
    for (const TFTP_InfoSoubor& f : listing) {
        if (f.Jmeno == kSignedListName) velikostSeznamu_ = f.Velikost;
        if (f.Jmeno == kSignatureName) velikostPodpisu_ = f.Velikost;
    }
}

bool TPodpisAktualizace::Zacit(const fs::path& programFolder) {
    klic_ = UpdateKey::Load(programFolder);
    seznam_ = SignedList();
    odmitnuti_ = {};
    return Zapnuto();
}

int TPodpisAktualizace::Odmitnout(TSignedRefusal refusal) {
    odmitnuti_ = std::move(refusal);
    return odmitnuti_.code;
}

int TPodpisAktualizace::StahnoutSeznam(TFTP_Klient& ftp, const fs::path& staging) {
    seznam_ = SignedList();
    odmitnuti_ = {};
    // A present but unusable key is still passed to VerifySignedList, with empty list and
    // signature, and that call's result becomes the refusal.
    if (klic_.state() != UpdateKey::State::Valid)
        return Odmitnout(VerifySignedList(klic_, {}, {}, seznam_));
    if (velikostSeznamu_ < 0) return Odmitnout(SignedRefusal(kSignedListMissing));
    if (velikostPodpisu_ < 0) return Odmitnout(SignedRefusal(kSignedSignatureMissing));
    // Sizes that cannot be right are refused before anything is downloaded.
    if (velikostSeznamu_ > kSignedListMaxBytes)
        return Odmitnout(SignedRefusal(kSignedListTooLarge, kSignedListName, velikostSeznamu_));
    // The signature's listed size must equal kSignatureBytes exactly, so any other size is refused
    // before either download.
    if (velikostPodpisu_ != static_cast<std::int64_t>(kSignatureBytes))
        return Odmitnout(SignedRefusal(kSignedSignatureSize, kSignatureName, velikostPodpisu_));
    // A nonzero FromFTP result counts as a failed download, and the size from the listing is
    // passed along.
    if (ftp.FromFTP(kSignedListName, staging / kSignedListName, velikostSeznamu_))
        return Odmitnout(SignedRefusal(kSignedListNotLoaded, kSignedListName));
    if (ftp.FromFTP(kSignatureName, staging / kSignatureName, velikostPodpisu_))
        return Odmitnout(SignedRefusal(kSignedListNotLoaded, kSignatureName));
    // The verification result also goes through Odmitnout, so the last verdict is stored and
    // returned even when it is not a refusal.
    return Odmitnout(
        VerifySignedListFiles(klic_, staging / kSignedListName, staging / kSignatureName, seznam_));
}

int TPodpisAktualizace::OveritSoubor(const std::string& jmeno, const fs::path& soubor) {
    return Odmitnout(CheckSignedFile(seznam_, jmeno, soubor));
}

std::string TPodpisAktualizace::PredatSeznam(const fs::path& staging,
                                             const fs::path& programFolder) {
    // The loop stops at the first failed replacement and returns that name. Because the list is
    // copied first, a failed signature copy leaves the new list beside the old signature.
    for (const char* name : {kSignedListName, kSignatureName})
        if (!NahraditSouborAtomicky(staging / name, programFolder / name, false)) return name;
    return {};
}
