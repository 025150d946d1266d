/*
 * Reads Servery.ini once when the page is built and keeps those values in stored_. Each source
 * gets a row in the list and a page in the stack, in the same order. Every field is registered as
 * a binding: a widget plus an accessor that reaches its place in a TServery. Values() starts from
 * stored_ and lays each binding's widget over it, and both the trial buttons and Save() use that
 * result. After a successful save, Save() makes the new values the stored ones and empties the
 * password fields again.
 */
#include "app/settings/servers_page.h"

#include "app/dialogs/dialogs.h"
#include "app/settings/source_check.h"
#include "common/cp1250.h"
#include "settings/servers_file.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>

namespace {

namespace fs = std::filesystem;

// Upper bound of each waiting-time spin box, one hour, with 1 as the lower bound.
constexpr int kLongestWait = 3600; // seconds, for every waiting time of the page
// Placeholder of a password field while a non-empty password is stored; kNoPassword is the
// placeholder when the stored one is empty.
constexpr char kUnchangedPassword[] = "uložené heslo zůstane";
constexpr char kNoPassword[] = "bez hesla";

// Every Czech label literal in this file is UTF-8 and goes through here to become a QString.
QString Ui(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Builds object names from three parts, e.g. Name("Edit", "Pocasi", "Server") gives
// "Edit_Servery_Pocasi_Server".
QString Name(const char* type, const char* id, const char* key) {
    return QLatin1String(type) + QLatin1String("_Servery_") + QLatin1String(id) + QLatin1Char('_') +
           QLatin1String(key);
}

// A text as the file takes it: without blanks at its ends, a web address also without a
// trailing "/".
std::string Cleaned(const QString& text, bool site) {
    // The loop strips every trailing slash, not just one: "a//" becomes "a". Plain fields (site
    // false) are only trimmed.
    std::string value = FromQString(text.trimmed());
    while (site && !value.empty() && value.back() == '/') value.pop_back();
    return value;
}

} // namespace

// The constructor must finish building all sources before it fills the fields, because the filling
// loops walk texts_ and numbers_ as AddText and AddNumber filled them.
TServersPage::TServersPage(const fs::path& programFolder, QWidget* parent)
    : QWidget(parent), programFolder_(programFolder) {
    setObjectName(QStringLiteral("TabSheet_Servery"));
    const TServeryNactene read = NactiServery(programFolder_);
    stored_ = read.Hodnoty;
    readCode_ = read.Kod;

    auto* row = new QHBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListBox_Servery"));
    list_->setFixedWidth(190);
    row->addWidget(list_);
    auto* column = new QVBoxLayout;
    row->addLayout(column, 1);
    auto* notice = new QLabel(this);
    notice->setObjectName(QStringLiteral("Label_Servery_Necitelny"));
    notice->setWordWrap(true);
    notice->setStyleSheet(QStringLiteral("color: #C00000;"));
    column->addWidget(notice);
    stack_ = new QStackedWidget(this);
    column->addWidget(stack_, 1);

    // The order of these calls sets the order of both the list and the stack, so row i of the list
    // always shows stack page i.
    AddWebSource("Portal", "Portál (MHD, DOPRAVA)", &TServeryWeb::Portal);
    AddWebSource("CeskaTelevize", "TV Česká televize", &TServeryWeb::CeskaTelevize);
    AddWebSource("PrimaZoom", "TV Prima ZOOM", &TServeryWeb::PrimaZoom);
    AddWebSource("KinoSvet", "TV Kino Svět", &TServeryWeb::KinoSvet);
    AddWebSource("NationalGeographic", "TV National Geographic", &TServeryWeb::NationalGeographic);
    AddWebSource("Spektrum", "TV Spektrum", &TServeryWeb::Spektrum);
    AddWebSource("SpektrumHome", "TV Spektrum Home", &TServeryWeb::SpektrumHome);
    AddWebSource("Letaky", "Letáky (ALBERT)", &TServeryWeb::Letaky);
    AddWebSource("Porovnani", "Porovnání cen (ALBERT)", &TServeryWeb::Porovnani);
    AddWebSource("Predpoved", "Předpověď (TEPLOTA)", &TServeryWeb::Predpoved);
    AddServerSource("Pocasi", "Databáze počasí (TEPLOTA)",
                    [](TServery& s) -> TServer& { return s.Pocasi; });
    AddServerSource("Marela", "Databáze portálu (MARELA)",
                    [](TServery& s) -> TServer& { return s.Marela; });
    AddServerSource("DomUcto", "Dom. účetnictví (DOMUCTO)",
                    [](TServery& s) -> TServer& { return s.DomUcto; });
    AddServerSource("Aktualizace", "Aktualizace programu (FTP)",
                    [](TServery& s) -> TServer& { return s.Aktualizace; });

    // The waiting times are not tied to one source; they live in TServery's Web and Databaze
    // parts, which all the trials share.
    QWidget* limits = AddSource("Casy", "Časové limity");
    AddNumber(limits, "Stahování – připojení [s]:", "SpinEdit_Servery_Web_CasPripojeni", 1,
              kLongestWait, [](TServery& s) -> int& { return s.Web.CasPripojeni; });
    AddNumber(limits, "Stahování – celkem [s]:", "SpinEdit_Servery_Web_CasStahovani", 1,
              kLongestWait, [](TServery& s) -> int& { return s.Web.CasStahovani; });
    AddNumber(limits, "Databáze – připojení [s]:", "SpinEdit_Servery_Databaze_CasPripojeni", 1,
              kLongestWait, [](TServery& s) -> int& { return s.Databaze.CasPripojeni; });
    AddNumber(limits, "Databáze – odpověď [s]:", "SpinEdit_Servery_Databaze_CasOdpovedi", 1,
              kLongestWait, [](TServery& s) -> int& { return s.Databaze.CasOdpovedi; });
    Finish(limits);

    // This link works only because AddSource appends the list item and the stack page together.
    connect(list_, &QListWidget::currentRowChanged, stack_, &QStackedWidget::setCurrentIndex);
    list_->setCurrentRow(0);

    // The values on the page, the passwords only as "stored".
    TServery& shown = stored_;
    for (TextBinding& b : texts_) {
        const std::string& value = b.field(shown);
        // A stored password is never put into the field; the placeholder only tells whether one
        // exists.
        if (b.password)
            b.edit->setPlaceholderText(Ui(value.empty() ? kNoPassword : kUnchangedPassword));
        else
            b.edit->setText(ToQString(value));
    }
    for (NumberBinding& b : numbers_) b.spin->setValue(b.field(shown));

    // Read codes 0 and 1 both count as readable; any other code shows the error in the red notice
    // and disables every bound field.
    if (readCode_ != 0 && readCode_ != 1) {
        // A file that cannot be read whole is never rewritten: the values stay as they are.
        TIniChyba chyba{programFolder_ / kServeryFileName, readCode_, 0};
        notice->setText(ToQString(PopisChyb({chyba})));
        for (TextBinding& b : texts_) b.edit->setEnabled(false);
        for (NumberBinding& b : numbers_) b.spin->setEnabled(false);
    } else {
        notice->hide();
    }
}

// The page's vertical layout gets the form as its first item, and AddText and AddNumber find it
// again through itemAt(0), so nothing may be inserted before it. addWidget gives the parentless
// page to the stack as its parent.
QWidget* TServersPage::AddSource(const char* id, const char* title) {
    auto* source = new QWidget;
    source->setObjectName(QLatin1String("Panel_Servery_") + QLatin1String(id));
    auto* layout = new QVBoxLayout(source);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    form->setVerticalSpacing(3);
    layout->addLayout(form);
    stack_->addWidget(source);
    list_->addItem(Ui(title));
    return source;
}

// Assumes the page's layout is the QVBoxLayout made in AddSource. The stretch goes after the form
// and the check line, so it must be called last for each source.
QWidget* TServersPage::Finish(QWidget* source) {
    static_cast<QVBoxLayout*>(source->layout())->addStretch(1);
    return source;
}

QLineEdit* TServersPage::AddText(QWidget* source, const char* label, const char* name,
                                 std::function<std::string&(TServery&)> field, bool site) {
    auto* edit = new QLineEdit(source);
    edit->setObjectName(QLatin1String(name));
    auto* form = static_cast<QFormLayout*>(source->layout()->itemAt(0)->layout());
    form->addRow(Ui(label), edit);
    texts_.push_back({edit, std::move(field), false, site});
    return edit;
}

void TServersPage::AddPassword(QWidget* source, const char* name,
                               std::function<std::string&(TServery&)> field) {
    // AddText has just pushed this field's binding, so texts_.back() below is that binding.
    QLineEdit* edit = AddText(source, "Heslo:", name, std::move(field));
    edit->setEchoMode(QLineEdit::Password);
    edit->setToolTip(Ui("Uložené heslo se nikdy neukazuje. Prázdné pole ho nechá beze změny, "
                        "napsané heslo ho nahradí."));
    texts_.back().password = true;
}

void TServersPage::AddNumber(QWidget* source, const char* label, const char* name, int minimum,
                             int maximum, std::function<int&(TServery&)> field) {
    auto* spin = new QSpinBox(source);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    auto* form = static_cast<QFormLayout*>(source->layout()->itemAt(0)->layout());
    form->addRow(Ui(label), spin);
    numbers_.push_back({spin, std::move(field)});
}

// The member pointer chooses which TServeryWeb address this page edits. Only the portal page adds
// a user and password field, and only National Geographic adds the suffix field.
void TServersPage::AddWebSource(const char* id, const char* title,
                                std::string TServeryWeb::*address) {
    QWidget* source = AddSource(id, title);
    const bool portal = address == &TServeryWeb::Portal;
    // The temporary QByteArray lives until the end of this full statement, long enough for AddText
    // to copy the name into setObjectName.
    AddText(
        source, "Adresa:", Name("Edit", "Web", id).toLatin1().constData(),
        [address](TServery& s) -> std::string& { return s.Web.*address; }, true);
    if (portal) {
        AddText(source, "Uživatel:", "Edit_Servery_Web_PortalUzivatel",
                [](TServery& s) -> std::string& { return s.Web.PortalUzivatel; });
        AddPassword(source, "Edit_Servery_Web_PortalHeslo",
                    [](TServery& s) -> std::string& { return s.Web.PortalHeslo; });
    }
    if (address == &TServeryWeb::NationalGeographic)
        AddText(source, "Přípona stránky pořadu:", "Edit_Servery_Web_NationalGeographicPripona",
                [](TServery& s) -> std::string& { return s.Web.NationalGeographicPripona; });
    // The trial calls Values() at click time, so it uses the fields as they are now, even unsaved.
    // Sources other than the portal pass an empty user and password.
    AddCheck(source, id, [this, address, portal] {
        const TServery values = Values();
        const TServeryWeb& web = values.Web;
        return CheckWebSource(web.*address, portal ? web.PortalUzivatel : std::string(),
                              portal ? web.PortalHeslo : std::string(), web);
    });
    Finish(source);
}

void TServersPage::AddServerSource(const char* id, const char* title,
                                   std::function<TServer&(TServery&)> server) {
    QWidget* source = AddSource(id, title);
    // The helper captures source, id and server by reference and is used only inside this call.
    // Each bound accessor copies server, so the accessors do not depend on this frame.
    const auto text = [&](const char* label, const char* key, std::string TServer::*member) {
        AddText(source, label, Name("Edit", id, key).toLatin1().constData(),
                [server, member](TServery& s) -> std::string& { return server(s).*member; });
    };
    text("Server:", "Server", &TServer::Server);
    AddNumber(source, "Port:", Name("SpinEdit", id, "Port").toLatin1().constData(), 1, 65535,
              [server](TServery& s) -> int& { return server(s).Port; });
    text("Uživatel:", "Uzivatel", &TServer::Uzivatel);
    AddPassword(source, Name("Edit", id, "Heslo").toLatin1().constData(),
                [server](TServery& s) -> std::string& { return server(s).Heslo; });
    // Only the update source is tried as FTP and gets a folder field, and only Marela gets the
    // portal login field. The others are database servers, tried against the shared Databaze
    // timings.
    const bool ftp = std::string_view(id) == "Aktualizace";
    if (std::string_view(id) == "Marela")
        AddText(source, "Váš login na portálu:", "Edit_Servery_Marela_Login",
                [](TServery& s) -> std::string& { return s.Marela.Login; });
    if (ftp)
        AddText(source, "Složka aktualizací:", "Edit_Servery_Aktualizace_Adresar",
                [](TServery& s) -> std::string& { return s.Aktualizace.Adresar; });
    AddCheck(source, id, [this, server, ftp] {
        TServery values = Values();
        if (ftp) return CheckUpdateSource(values.Aktualizace);
        return CheckDatabaseSource(server(values), values.Databaze);
    });
    Finish(source);
}

// Each source gets one button and one result label, below its form. All the buttons are collected
// so that one trial can disable every one of them.
void TServersPage::AddCheck(QWidget* source, const char* id, std::function<TSourceCheck()> check) {
    auto* line = new QHBoxLayout;
    auto* button = new QPushButton(Ui("&Vyzkoušet"), source);
    button->setObjectName(Name("Button", id, "Vyzkouset"));
    button->setToolTip(Ui("Zkusí zdroj s hodnotami na této stránce, i neuloženými."));
    auto* result = new QLabel(source);
    result->setObjectName(Name("Label", id, "Vysledek"));
    result->setWordWrap(true);
    result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->addWidget(button, 0, Qt::AlignTop);
    line->addWidget(result, 1);
    static_cast<QVBoxLayout*>(source->layout())->addLayout(line);
    checkButtons_.push_back(button);

    // check() runs right here, in the click handler, and returns only when the trial ends.
    // checking_ stays non-zero during that time, so Busy() keeps the dialog from closing.
    connect(button, &QPushButton::clicked, this, [this, result, check = std::move(check)] {
        // A click that arrives while a trial runs is ignored.
        if (checking_) return;
        ++checking_;
        for (QPushButton* b : checkButtons_) b->setEnabled(false);
        result->setStyleSheet(QStringLiteral("color: #505050;"));
        result->setToolTip(QString());
        result->setText(Ui("Zkouším…"));
        // The dialog may go while the source is tried (the window's close from the desktop).
        const QPointer<TServersPage> alive(this);
        const TSourceCheck found = check();
        // If the page was destroyed during the trial, nothing of it may be touched, not even
        // checking_.
        if (!alive) return;
        --checking_;
        for (QPushButton* b : checkButtons_) b->setEnabled(true);
        result->setStyleSheet(found.ok ? QStringLiteral("color: #006000;")
                                       : QStringLiteral("color: #C00000;"));
        result->setText(ToQString(found.text));
        result->setToolTip(QString::fromUtf8(found.detail.c_str()));
    });
}

// Copying stored_ first keeps any value that has no field, and any password whose field is empty.
TServery TServersPage::Values() const {
    TServery values = stored_;
    for (const TextBinding& b : texts_) {
        if (b.password) {
            // Empty: the stored password stays; typed: it replaces it, blanks and all.
            if (!b.edit->text().isEmpty()) b.field(values) = FromQString(b.edit->text());
            continue;
        }
        b.field(values) = Cleaned(b.edit->text(), b.site);
    }
    for (const NumberBinding& b : numbers_) {
        // Takes text typed in the spin box but not yet accepted, so a number typed just before OK
        // still counts.
        b.spin->interpretText();
        b.field(values) = b.spin->value();
    }
    return values;
}

// If nothing differs from stored_, nothing is written and the call succeeds. UlozServery gets both
// the old and the new values.
bool TServersPage::Save() {
    const TServery values = Values();
    if (!ServeryRozdilne(stored_, values)) return true;
    TIniChyba chyba;
    if (UlozServery(stored_, values, programFolder_, &chyba) != 0) {
        std::string text(std::string("Nastavení serverů se nepodařilo uložit.\r\r"_cz) +
                         PopisChyb({chyba}));
        text += "\r\rZměny zůstávají v okně Nastavení: po odstranění příčiny je uložte tlačítkem "
                "OK, nebo je zrušte tlačítkem Storno."_cz;
        MessageBoxCZ(text, mtError, mbOK);
        // stored_ is left as it was, so a later OK compares against the file's values again and
        // tries the same save.
        return false;
    }
    // From now on the saved values are the baseline. Typed passwords are cleared from their
    // fields, and an empty field keeps the newly stored password.
    stored_ = values;
    for (TextBinding& b : texts_) {
        if (!b.password) continue;
        b.edit->clear();
        b.edit->setPlaceholderText(Ui(b.field(stored_).empty() ? kNoPassword : kUnchangedPassword));
    }
    return true;
}
