// Signed updates against the loopback FTP server: with the key update.pub in the program folder a
// correctly signed update applies, and every tampering is refused with a Czech sentence naming the
// file and the reason, the program folder byte for byte as it was.

#include <gtest/gtest.h>
#include <map>

#include "common/cp1250.h"
#include "common/identity.h"
#include "common/paths.h"
#include "tests/update/signing.h"
#include "tests/update/update_site.h"
#include "update/aktualizace.h"
#include "update/aktualizace_programu.h"

namespace fs = std::filesystem;

namespace {

// Every file of the program folder with its bytes, every folder as "name/"; the transfer log
// (log/), which records every run, aside.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::end(it); ++it) {
        const std::string name = fs::relative(it->path(), folder).string();
        if (name == "log") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory())
            files[name + "/"] = "";
        else
            files[name] = ReadBytes(it->path());
    }
    return files;
}

std::string UploadedLog(const UpdateSite& site) {
    return ReadBytes(site.serverFolder() / "log" / (Cp1250ToUtf8(ComputerName()) + "_ftp.log"));
}

struct Handover {
    bool ended = false;
    void install(TAktualizaceSoftware& update) {
        update.Predani.Program = ProgramFolder() / "hlasovnik";
        update.Predani.Parametry = {"HODINY"};
        update.Predani.Ukoncit = [this] { ended = true; };
        update.Predani.ChybaKopirovani = [](const QString&) {};
    }
};

// The server's update (the program, a library, a text file and the recording updater) signed with
// `key`, the program folder with the old versions and the key's public half as update.pub.
struct SignedSite {
    UpdateSite site;
    TempDir keys;
    TestKey key = MakeKey(keys.path(), "mine");

    SignedSite() {
        site.onServer("update.ini", "hlasovnik=2016-05-02\r\nlibhl.so.1=2016-05-02\r\n"
                                    "Slova.txt=2016-05-02\r\nupdate.dat=2016-05-02\r\n");
        site.onServer("hlasovnik", "new program");
        site.onServer("libhl.so.1", "new lib");
        site.onServer("Slova.txt", "new words");
        site.onServer("update.dat", kRecordingUpdater);
        fs::permissions(site.local("hlasovnik", "old program"), fs::perms::owner_all);
        site.local("libhl.so.1", "old lib");
        site.local("Slova.txt", "old words");
        fs::copy_file(key.publicKey, site.program / "update.pub");
        std::string output;
        EXPECT_EQ(SignFolder(key, site.serverFolder(), &output), 0) << output;
    }
    fs::path server(const char* name) const { return site.serverFolder() / name; }
};

} // namespace

TEST(PodepsanaAktualizace, ACorrectlySignedUpdateApplies) {
    SignedSite s;
    const fs::path pf = s.site.program.path();
    TAktualizaceSoftware update;
    Handover handover;
    handover.install(update);
    ASSERT_EQ(s.site.check(update), 4);
    ASSERT_EQ(update.Aktualizace(nullptr, false), 0);
    EXPECT_TRUE(handover.ended);
    for (const auto& [name, bytes] :
         std::map<std::string, std::string>{{"hlasovnik", "old program"},
                                            {"hlasovnik.ex_", "new program"},
                                            {"libhl.so.1.dl_", "new lib"},
                                            {"Slova.txt", "new words"},
                                            {"update.dat", std::string(kRecordingUpdater)}})
        EXPECT_EQ(ReadBytes(pf / name), bytes) << name;
    // The checked list and signature stay for update.dat's second check.
    EXPECT_EQ(ReadBytes(pf / "update.sha256"), ReadBytes(s.server("update.sha256")));
    EXPECT_EQ(ReadBytes(pf / "update.sha256.sig"), ReadBytes(s.server("update.sha256.sig")));
    EXPECT_NE(UploadedLog(s.site).find(std::string("Aktualizace: OK: podpis update.sha256.sig "
                                                   "ověřen klíčem "_cz) +
                                       update.Podpis.Klic().fingerprint()),
              std::string::npos);
}

TEST(PodepsanaAktualizace, EveryTamperingIsRefusedAndTheProgramFolderStaysAsItWas) {
    struct Case {
        const char* what;
        std::function<void(SignedSite&)> tamper;
        const char* text; // UTF-8
    };
    const auto changeLine = [](SignedSite& s, const std::string& name, const std::string& line) {
        // The list without `name`'s line (plus `line`), signed anew with the right key.
        const std::string list = ReadBytes(s.server("update.sha256"));
        std::string kept;
        for (std::size_t at = 0; at < list.size();) {
            const std::size_t end = list.find('\n', at) + 1;
            const std::string l = list.substr(at, end - at);
            if (!l.ends_with("  " + name + "\n")) kept += l;
            at = end;
        }
        s.site.onServer("update.sha256", kept + line);
        ASSERT_TRUE(SignFile(s.key, s.server("update.sha256"), s.server("update.sha256.sig")));
    };
    const std::vector<Case> cases = {
        {"a file changed after signing",
         [](SignedSite& s) { s.site.onServer("Slova.txt", "new words, not signed"); },
         "Soubor Slova.txt se liší od podepsaného seznamu souborů update.sha256 (má jiný otisk "
         "SHA-256): byl po podepsání změněn."},
        {"the list changed after signing",
         [](SignedSite& s) {
             std::string list = ReadBytes(s.server("update.sha256"));
             list[0] = list[0] == 'a' ? 'b' : 'a';
             s.site.onServer("update.sha256", list);
         },
         "Podpis update.sha256.sig nepatří k seznamu souborů update.sha256 a klíči update.pub: "
         "seznam byl po podepsání změněn, nebo ho podepsal jiný klíč."},
        {"no signature", [](SignedSite& s) { fs::remove(s.server("update.sha256.sig")); },
         "Chybí podpis update.sha256.sig seznamu souborů update.sha256: aktualizaci nelze "
         "ověřit."},
        {"signed by another key",
         [](SignedSite& s) {
             TempDir other;
             const TestKey key = MakeKey(other.path(), "other");
             ASSERT_EQ(SignFolder(key, s.site.serverFolder()), 0);
         },
         "Podpis update.sha256.sig nepatří k seznamu souborů update.sha256 a klíči update.pub: "
         "seznam byl po podepsání změněn, nebo ho podepsal jiný klíč."},
        {"a file without a line", [&](SignedSite& s) { changeLine(s, "libhl.so.1", ""); },
         "Soubor libhl.so.1 není v podepsaném seznamu souborů update.sha256."},
        {"a signed line the list cannot hold",
         [&](SignedSite& s) { changeLine(s, "", std::string(64, 'a') + " Slova.txt\n"); },
         "Podepsaný seznam souborů update.sha256 nelze přečíst na řádku 6."},
        {"no list",
         [](SignedSite& s) {
             fs::remove(s.server("update.sha256"));
             fs::remove(s.server("update.sha256.sig"));
         },
         "Chybí podepsaný seznam souborů update.sha256: aktualizaci nelze ověřit."},
        {"a signature of another size",
         [](SignedSite& s) { s.site.onServer("update.sha256.sig", std::string(65, 's')); },
         "Podpis update.sha256.sig má 65 bajtů místo 64: není to podpis Ed25519."},
        {"an unusable key in the program folder",
         [](SignedSite& s) { s.site.program.write("update.pub", ReadBytes(s.key.privateKey)); },
         "Klíč update.pub v programové složce není veřejný klíč Ed25519 ve formátu PEM (jak ho "
         "zapíše openssl pkey -pubout)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SignedSite s;
        c.tamper(s);
        TAktualizaceSoftware update;
        Handover handover;
        handover.install(update);
        ASSERT_EQ(s.site.check(update), 4);
        const auto before = Snapshot(s.site.program.path());
        EXPECT_EQ(update.Aktualizace(nullptr, false), kAktualizacePodpis);
        EXPECT_FALSE(handover.ended);
        EXPECT_EQ(Cp1250ToUtf8(update.Podpis.Odmitnuti().text), c.text);
        // No backup, no staging folder, not a byte changed.
        EXPECT_EQ(Snapshot(s.site.program.path()), before);
        EXPECT_NE(UploadedLog(s.site).find("Aktualizace: chyba: podpis: " + Utf8ToCp1250(c.text) +
                                           "\r\n"),
                  std::string::npos);
    }
}

// The menu item's sequence: the question says when the update is not signed; a refusal brings the
// box with the file and the reason beside the announced error number.
TEST(PodepsanaAktualizace, TheQuestionAndTheRefusalAsTheUserSeesThem) {
    struct Case {
        const char* what;
        const char* key; // "" none, "mine", "broken"
        bool tampered;
        std::string questionEnd; // UTF-8, after the list of files
        TAktualizaceProgramu::Stav stav;
        std::string details; // UTF-8
    };
    const std::vector<Case> cases = {
        {"no key", "", false,
         "\rAktualizace není podepsána: bez klíče update.pub v programové složce se soubory "
         "neověřují.",
         TAktualizaceProgramu::Hotovo, ""},
        {"signed", "mine", false, "", TAktualizaceProgramu::Hotovo, ""},
        {"tampered", "mine", true, "", TAktualizaceProgramu::ChybaAktualizace,
         "Aktualizace se neprovedla, program zůstává beze změny.\r\rSoubor update.dat se liší "
         "od podepsaného seznamu souborů update.sha256 (má jiný otisk SHA-256): byl po podepsání "
         "změněn."},
        {"unusable key", "broken", false,
         "\rKlíč update.pub v programové složce nelze použít: aktualizace bude odmítnuta.",
         TAktualizaceProgramu::ChybaAktualizace,
         "Aktualizace se neprovedla, program zůstává beze změny.\r\rKlíč update.pub v programové "
         "složce není veřejný klíč Ed25519 ve formátu PEM (jak ho zapíše openssl pkey "
         "-pubout)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateSite site;
        TempDir keys;
        const TestKey key = MakeKey(keys.path(), "mine");
        site.onServer("update.ini", "update.dat=2016-05-02\r\n");
        site.onServer("update.dat", kRecordingUpdater);
        ASSERT_EQ(SignFolder(key, site.serverFolder()), 0);
        if (c.tampered) site.onServer("update.dat", std::string(kRecordingUpdater) + "#\n");
        fs::permissions(site.local("update.dat", "old\n"), fs::perms::owner_all);
        if (std::string(c.key) == "mine") fs::copy_file(key.publicKey, site.program / "update.pub");
        if (std::string(c.key) == "broken") site.program.write("update.pub", "-----BEGIN");
        const auto before = Snapshot(site.program.path());

        TAktualizaceSoftware update;
        Handover handover;
        handover.install(update);
        TServeryAktualizace server;
        server.Server = "127.0.0.1";
        server.Port = site.server.port();
        server.Uzivatel = TestFtpServer::kUser;
        server.Heslo = TestFtpServer::kPassword;
        server.Adresar = kUpdateFolder;
        std::string question;
        const TAktualizaceProgramu r =
            AktualizovatProgram(update, server, [&](const std::string& q) {
                question = q;
                return true;
            });
        const std::string files = Cp1250ToUtf8(update.SeznamAktualizaci());
        ASSERT_TRUE(files.starts_with("update.dat -> ")) << files;
        EXPECT_TRUE(Cp1250ToUtf8(question).ends_with("aktualizaci: 1\r\r" + files + c.questionEnd))
            << Cp1250ToUtf8(question);
        EXPECT_EQ(r.stav, c.stav);
        EXPECT_EQ(Cp1250ToUtf8(r.Podrobnosti), c.details);
        if (c.stav != TAktualizaceProgramu::Hotovo) {
            EXPECT_EQ(r.Kod, kAktualizacePodpis);
            auto after = Snapshot(site.program.path());
            after.erase("update.ini"); // the check's manifest, before the question
            EXPECT_EQ(after, before);
        }
    }
}

// The README's commands, run as written (the private key in the home folder, the program folder
// build/Hlasovnik/, the folder to upload upload/), make files the program accepts.
TEST(PodepsanaAktualizace, TheReadmeCommandsMakeAnUpdateTheProgramAccepts) {
    const std::string readme = ReadBytes(SourceDir() / "README.md");
    const std::size_t section = readme.find("\n## Signed updates\n");
    ASSERT_NE(section, std::string::npos);
    const std::size_t begin = readme.find("```sh\n", section);
    ASSERT_NE(begin, std::string::npos);
    const std::size_t end = readme.find("```\n", begin + 6);
    std::vector<std::string> commands;
    for (std::size_t at = begin + 6; at < end;) {
        const std::size_t eol = readme.find('\n', at);
        if (eol > at) commands.push_back(readme.substr(at, eol - at));
        at = eol + 1;
    }
    ASSERT_EQ(commands.size(), 3u);

    UpdateSite site;
    site.onServer("update.ini", "hlasovnik=2016-05-02\r\nupdate.dat=2016-05-02\r\n");
    site.onServer("hlasovnik", "new program");
    site.onServer("update.dat", kRecordingUpdater);
    fs::permissions(site.local("hlasovnik", "old program"), fs::perms::owner_all);
    fs::permissions(site.local("update.dat", "old"), fs::perms::owner_all);
    // A source folder of its own: the tools, the program folder and the upload folder.
    TempDir work;
    fs::create_directories(work / "home");
    fs::create_directories(work / "build");
    fs::create_directory_symlink(SourceDir() / "tools", work / "tools");
    fs::create_directory_symlink(site.program.path(), work / "build" / "Hlasovnik");
    fs::create_directory_symlink(site.serverFolder(), work / "upload");
    std::string output;
    for (const std::string& command : commands) {
        std::string said;
        ASSERT_EQ(RunCommand({"bash", "-euo", "pipefail", "-c", command}, work.path(), &said,
                             {{"HOME", (work / "home").string()}}),
                  0)
            << command << "\n"
            << said;
        output += said;
    }
    ASSERT_TRUE(fs::exists(site.program / "update.pub"));
    const UpdateKey key = UpdateKey::Load(site.program.path());
    ASSERT_EQ(key.state(), UpdateKey::State::Valid);
    // The script names the key by the fingerprint the settings show.
    EXPECT_NE(output.find("Otisk klíče (SHA-256): " + key.fingerprint() + "\n"), std::string::npos)
        << output;

    TAktualizaceSoftware update;
    Handover handover;
    handover.install(update);
    ASSERT_EQ(site.check(update), 2);
    EXPECT_EQ(update.Aktualizace(nullptr, false), 0)
        << Cp1250ToUtf8(update.Podpis.Odmitnuti().text);
    EXPECT_TRUE(handover.ended);
    EXPECT_EQ(ReadBytes(site.program / "hlasovnik.ex_"), "new program");
    EXPECT_EQ(ReadBytes(site.program / "update.dat"), kRecordingUpdater);
}
