/*
 * Decides for update.dat whether staged files may go in place, and logs why not. CheckStagedFiles
 * returns with keySet false when the key state is Missing, and with no refusals when nothing is
 * staged. Otherwise the signed list must verify against the key, and each staged file must match a
 * list line whose name NazevKPredani maps to that staged name. LogStagedRefusals writes any
 * refusals to the program's log, pointing the program folder at the given one just for that write
 * and unsetting it afterwards.
 */
#include "tools/update/staged_check.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "update/aktualizace.h"
#include "update/aktualizace_log.h"
#include "update/signed_list.h"

namespace fs = std::filesystem;

StagedCheck CheckStagedFiles(const fs::path& folder, const std::string& program,
                             const std::vector<fs::path>& staged) {
    StagedCheck check;
    const UpdateKey key = UpdateKey::Load(folder);
    // Only the Missing state skips the check; every other key state sets keySet and goes on.
    if (key.state() == UpdateKey::State::Missing) return check;
    check.keySet = true;
    if (staged.empty()) return check;
    SignedList list;
    const TSignedRefusal listed =
        VerifySignedListFiles(key, folder / kSignedListName, folder / kSignatureName, list);
    if (listed.code != kSignedOk) {
        // When the list itself fails, no file can be judged, so this single refusal is all that is
        // reported.
        check.refusals.push_back(listed.text);
        return check;
    }
    for (const fs::path& file : staged) {
        // The lines whose files the apply stages under this name; the bytes must be one of them.
        const std::string name = file.filename().native();
        std::vector<const SignedEntry*> lines;
        for (const SignedEntry& entry : list.entries())
            if (NazevKPredani(entry.name, program) == name) lines.push_back(&entry);
        if (lines.empty()) {
            check.refusals.push_back(SignedRefusal(kSignedFileNotListed, name).text);
            continue;
        }
        TSignedRefusal refusal;
        // Several list lines can map to one staged name; the first with matching bytes wins,
        // otherwise the refusal from the last line tried is kept.
        for (const SignedEntry* line : lines) {
            refusal = CheckSignedFile(list, line->name, file);
            if (refusal.code == kSignedOk) break;
        }
        if (refusal.code != kSignedOk) check.refusals.push_back(refusal.text);
    }
    return check;
}

void LogStagedRefusals(const fs::path& folder, const StagedCheck& check) {
    if (check.refusals.empty()) return;
    // The log is written through the program folder, so it is set for the write and unset again
    // afterwards.
    SetProgramFolder(folder);
    TAktualizaceSoftware_Logovani log;
    log.OtevritLog(nullptr, nullptr);
    log.ZapsatDoLogu(
        "update.dat: chyba: podpis: připravené soubory nebyly ověřeny, nic se nenahrazuje"_cz);
    for (const std::string& refusal : check.refusals)
        log.ZapsatDoLogu("update.dat: chyba: podpis: " + refusal);
    log.UzavritLog();
    SetProgramFolder(std::nullopt);
}
