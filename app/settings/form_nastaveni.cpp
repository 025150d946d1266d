/*
 * Builds and runs the settings dialog, which has a general page, one page per kind from the given
 * table, a plan page and a servers page, all editing one TIni in place. Each edited field is bound
 * to its control in spins_, combos_, memos_ or texts_, together with the value Fill showed. Store
 * writes a field back only when its control differs from that shown value. accept calls Store,
 * saves the file and then the plan page, and stays open on any failure; reject puts back the
 * values copied at construction. Sound sets are the subfolders of Wav in the program folder,
 * listed by voice and stored by folder name.
 */
#include "app/settings/form_nastaveni.h"

#include "app/dialogs/dialogs.h"
#include "app/settings/plan_page.h"
#include "app/settings/servers_page.h"
#include "app/settings/update_key_box.h"
#include "common/cp1250.h"
#include "common/datetime.h"
#include "common/paths.h"
#include "speech/wavy.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>

namespace {

namespace fs = std::filesystem;

// Upper bound on the listed sound sets. The cut comes before sorting, so which sets are kept when
// there are more depends on the directory's order.
constexpr int kMaxSoundSets = 1000;
// The largest display time in seconds; AddTimeGroup sets each time field's range to 0..kMaxTime.
constexpr int kMaxTime = 60;
// Beside a display time of 0: the window then stays until it is closed by hand.
constexpr char kStaysOpen[] = "nezavírat";

// The literals in this file are UTF-8 text; values from the settings go through ToQString and
// FromQString instead.
QString Ui(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A display time in whole seconds. A number typed beyond the range becomes its end when the field
// is left, as the arrows stop there, instead of the keystroke being refused (which turned a typed
// 99 into 9).
class TimeSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString& text, int&) const override {
        // An empty field may still be typed into.
        if (text.isEmpty()) return QValidator::Intermediate;
        // Any character other than a digit, a minus sign included, is refused as it is typed.
        for (const QChar c : text)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return QValidator::Invalid;
        bool ok = false;
        const int value = text.toInt(&ok);
        // A value out of range, or too long for an int, stays Intermediate so typing can go on.
        // With a range of 0..60, a typed 99 stays until the field is left, and then fixup turns it
        // into 60.
        return ok && value >= minimum() && value <= maximum() ? QValidator::Acceptable
                                                              : QValidator::Intermediate;
    }
    void fixup(QString& text) const override {
        if (text.isEmpty()) return; // the value shown before stays
        // With a minimum of 0, as AddTimeGroup sets, a digit-only text that failed validate lies
        // above the maximum, so it becomes the maximum.
        text = QString::number(maximum());
    }
};

QGroupBox* Group(const char* title, QWidget* parent) {
    auto* group = new QGroupBox(Ui(title), parent);
    return group;
}

QPlainTextEdit* Memo(const QString& name, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Lines are not wrapped, so each visual line is one list entry.
    return memo;
}

QComboBox* DropDown(const QString& name, QWidget* parent,
                    std::initializer_list<const char*> items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(false);
    // Items keep their order, so the stored number is the item's index.
    for (const char* item : items) combo->addItem(Ui(item));
    return combo;
}

QString ListToText(const TIniSeznam& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Entries are joined by single line breaks with none at the end: {"a","b"} gives "a\nb",
        // and an empty list gives an empty text.
        if (i) text += '\n';
        text += items[i];
    }
    return ToQString(text);
}

// The lines of a multi-line box, empty ones included; a final line break adds no line.
TIniSeznam TextToList(const QString& text) {
    TIniSeznam items;
    if (text.isEmpty()) return items;
    QStringList lines = text.split(QLatin1Char('\n'));
    // E.g. "a\n\nb\n" gives a, an empty line and b.
    if (lines.back().isEmpty()) lines.removeLast();
    for (const QString& line : lines) items.push_back(FromQString(line));
    return items;
}

} // namespace

std::vector<std::string> ListSoundSets(const fs::path& programFolder) {
    std::vector<std::string> names;
    std::error_code ec;
    // An error opening Wav, a missing folder included, leaves ec set and the list empty.
    fs::directory_iterator it(programFolder / "Wav", ec);
    // An error while stepping ends the listing, keeping what was found so far.
    for (; !ec && it != fs::directory_iterator() && names.size() < kMaxSoundSets;
         it.increment(ec)) {
        std::error_code typeError;
        // An entry whose type cannot be read counts as not a folder.
        if (!it->is_directory(typeError)) continue;
        const std::string native = it->path().filename().string();
        // Folders whose names start with a dot are not sets.
        if (native.starts_with('.')) continue;
        // A name the code page cannot hold could never be found again from the settings.
        const std::string name = Utf8ToCp1250(native);
        if (Cp1250ToUtf8(name) != native) continue;
        names.push_back(name);
    }
    // Sorted by the code-page bytes, so the order is byte order rather than Czech alphabetical
    // order.
    std::sort(names.begin(), names.end());
    return names;
}

QString SoundSetLabel(std::string_view folder) {
    static const struct {
        std::string_view folder;
        const char* label;
    } known[] = {
        {"acapela", "eSpeak"},      // espeak-ng
        {"dita", "Dita (žena)"},    // Festival: festvox-czech-dita
        {"machac", "Macháč (muž)"}, // festvox-czech-machac
        {"ph", "PH (muž)"},         // festvox-czech-ph
        {"krb", "Krb (chlapec)"},   // festvox-czech-krb
    };
    // Folder names must match exactly, case included; an unknown folder shows under its own name.
    for (const auto& k : known)
        if (k.folder == folder) return Ui(k.label);
    return ToQString(folder);
}

// A kind's page as the kind describes it: the display time and the text fields in a column, the
// lists side by side beside it.
class TForm_Nastaveni::PageBuilder : public SettingsPage {
public:
    PageBuilder(TForm_Nastaveni& dialog, QWidget* page, QHBoxLayout* row, QVBoxLayout* column,
                std::string section)
        : dialog_(dialog), page_(page), row_(row), column_(column), section_(std::move(section)) {}

    void Text(const char* caption, const char* name, std::string& field) override {
        QGroupBox* group = Group(caption, page_);
        auto* box = new QVBoxLayout(group);
        auto* edit = new QLineEdit(group);
        edit->setObjectName(Name("Edit_", name));
        box->addWidget(edit);
        column_->addWidget(group);
        // The binding points straight at the ini field; its shown text stays empty until Fill sets
        // it.
        dialog_.texts_.push_back({edit, &field, {}});
    }
    void List(const char* caption, const char* name, TIniSeznam& field) override {
        QGroupBox* group = Group(caption, page_);
        auto* box = new QVBoxLayout(group);
        QPlainTextEdit* memo = Memo(Name("Memo_", name), group);
        box->addWidget(memo);
        // Lists are added to the row with stretch 1, so several lists share the row's spare width
        // equally.
        row_->addWidget(group, 1);
        dialog_.memos_.push_back({memo, &field, {}});
    }
    void Choice(const char* caption, const char* name, std::int32_t& field,
                std::initializer_list<const char*> items) override {
        QGroupBox* group = Group(caption, page_);
        auto* box = new QVBoxLayout(group);
        QComboBox* combo = DropDown(Name("ComboBox_", name), group, items);
        box->addWidget(combo);
        column_->addWidget(group);
        // The shown index stays -1 until Fill records the index it showed.
        dialog_.combos_.push_back({combo, &field, -1});
    }

private:
    QString Name(const char* type, const char* field) const {
        // E.g. type "Memo_", section S and field F give "Memo_S_F".
        return QLatin1String(type) + QLatin1String(section_.c_str()) + QLatin1Char('_') +
               QLatin1String(field);
    }

    // The dialog's binding lists outlive this builder, which exists only while MakeKindPage runs.
    TForm_Nastaveni& dialog_;
    QWidget* page_;
    QHBoxLayout* row_;
    QVBoxLayout* column_;
    std::string section_;
};

// original_ is a copy of the settings as they were at construction, kept for reject to restore.
TForm_Nastaveni::TForm_Nastaveni(TIni& ini, const fs::path& programFolder,
                                 std::span<const SettingsPageEntry> kindPages, int kind,
                                 QWidget* parent, std::string_view firstPage)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ini_(ini), original_(ini), programFolder_(programFolder) {
    setObjectName(QStringLiteral("Form_Nastaveni"));
    setWindowTitle(Ui("Nastavení"));
    QFont normal = font();
    normal.setPointSize(8);
    setFont(normal);
    // This fixed width may grow below if the page captions need more room.
    setFixedSize(686, 261);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    QFont bold = pages->tabBar()->font();
    bold.setBold(true);
    pages->tabBar()->setFont(bold);
    // The captions side by side in the fixed width: the general page, then the kinds in order.
    pages->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 3px; }"));
    // Without scroll buttons every caption has to fit, which the width check below ensures.
    pages->setUsesScrollButtons(false);
    pages->addTab(MakeGeneralPage(), Ui("OBECNÉ"));
    int shownFirst = 0;
    for (const SettingsPageEntry& entry : kindPages) {
        // The page of the given kind is shown first; with no match, the general page at index 0
        // stays.
        if (entry.kind == kind) shownFirst = pages->count();
        pages->addTab(MakeKindPage(entry), ToQString(std::string(entry.title)));
    }
    // The plan page gets its kinds from the same table as the kind pages.
    plan_ = new PlanPage(programFolder, PlanKindsOf(kindPages), this);
    pages->addTab(plan_, Ui("PLÁN"));
    // Made without a parent; addTab gives it the tab widget as parent.
    servers_ = new TServersPage(programFolder_);
    pages->addTab(servers_, Ui(kServersPageTitle));
    // A caption named by firstPage overrides the kind's page; when several captions match, the
    // last one wins.
    for (int i = 0; i < pages->count(); ++i)
        if (!firstPage.empty() && pages->tabText(i) == ToQString(firstPage)) shownFirst = i;
    layout->addWidget(pages, 1);
    // The dialog keeps its width unless the row of captions needs more: every caption stays in
    // view, whatever the font.
    const int captionsWidth = pages->tabBar()->sizeHint().width() + 2 * 4 + 4;
    // The needed width is the tab bar's own width plus the layout's two 4 px margins plus 4: a 700
    // px bar gives 712, which widens the dialog from 686.
    if (captionsWidth > width()) setFixedSize(captionsWidth, height());

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel_Tlacitka"));
    auto* buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    auto* ok = new QPushButton(Ui("&OK"), panel);
    ok->setObjectName(QStringLiteral("Button_OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(Ui("&Storno"), panel);
    cancel->setObjectName(QStringLiteral("Button_Storno"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addWidget(panel);
    // accept and reject are this class's overrides, and either may keep the dialog open.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Filled before the page is chosen, so every control already holds its value when it shows.
    Fill();
    pages->setCurrentIndex(shownFirst);
    // The first field of the page takes the focus, not the row of page captions.
    QWidget* current = pages->currentWidget();
    // Walks the focus chain from the page and stops at the first widget outside it. The first
    // widget that takes Tab focus gets the focus; if there is none, the focus stays where it was.
    for (QWidget* w = current->nextInFocusChain(); w != current; w = w->nextInFocusChain()) {
        if (!current->isAncestorOf(w)) break;
        if (w->focusPolicy() & Qt::TabFocus) {
            w->setFocus();
            break;
        }
    }
}

QSpinBox* TForm_Nastaveni::AddTimeGroup(QWidget* page, QBoxLayout* column, std::int32_t* field,
                                        const char* name, const char* label) {
    // One time group per page: the first call makes it and later calls add rows to it, as the
    // general page does for its two times.
    QGroupBox* group = page->findChild<QGroupBox*>(QStringLiteral("GroupBox_Cas"));
    if (!group) {
        group = Group(" Čas zobrazení [s]: ", page);
        group->setObjectName(QStringLiteral("GroupBox_Cas"));
        group->setLayout(new QFormLayout);
        column->addWidget(group);
    }
    auto* spin = new TimeSpinBox(group);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(0, kMaxTime);
    spin->setMinimumWidth(60);
    spin->setToolTip(Ui("0 až 60 s; při 0 se okno samo nezavře"));
    auto* word = new QLabel(group);
    // E.g. "SpinEdit_Obecne_CasNavigace" gives "Label_Obecne_CasNavigace_Nezavirat".
    word->setObjectName(
        QString::fromLatin1(name).replace(QStringLiteral("SpinEdit_"), QStringLiteral("Label_")) +
        QStringLiteral("_Nezavirat"));
    // The word's width is reserved even while it is empty, so the spin box does not shift when 0
    // is chosen.
    word->setMinimumWidth(word->fontMetrics().horizontalAdvance(Ui(kStaysOpen)));
    const auto showWord = [spin, word] {
        word->setText(spin->value() == 0 ? Ui(kStaysOpen) : QString());
    };
    // Run once now and again on every value change, so the word shows exactly while the value is
    // 0.
    showWord();
    connect(spin, &QSpinBox::valueChanged, word, showWord);
    auto* line = new QHBoxLayout;
    line->addWidget(spin);
    line->addWidget(word);
    auto* form = static_cast<QFormLayout*>(group->layout());
    if (label)
        form->addRow(Ui(label), line);
    else
        form->addRow(line);
    // The shown value starts at 0; Fill records the real one before Store compares.
    spins_.push_back({spin, field, 0});
    return spin;
}

QWidget* TForm_Nastaveni::MakeGeneralPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet_Obecne"));
    auto* rows = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    rows->addLayout(row, 1);
    // The update key box spans the page below the row of time, check-box and sound controls.
    rows->addWidget(MakeUpdateKeyBox(programFolder_, page));
    auto* column = new QVBoxLayout;
    row->addLayout(column);
    AddTimeGroup(page, column, &ini_.Obecne.CasNavigace, "SpinEdit_Obecne_CasNavigace",
                 "Navigace:");
    AddTimeGroup(page, column, &ini_.Obecne.CasChyby, "SpinEdit_Obecne_CasChyby",
                 "Chybové hlášení:");
    auto* zesilit = new QCheckBox(Ui("Při mluvení zesílit"), page);
    zesilit->setObjectName(QStringLiteral("CheckBox_Obecne_Zesilit"));
    auto* asynchro = new QCheckBox(Ui("Asynchronní zvuk"), page);
    asynchro->setObjectName(QStringLiteral("CheckBox_Obecne_Asynchro"));
    auto* cistText = new QCheckBox(Ui("Číst volný text nahlas"), page);
    cistText->setObjectName(QStringLiteral("CheckBox_Obecne_CistText"));
    cistText->setToolTip(Ui("Volný text vysloví hlas zvolené sady zvuků (je-li nainstalován)."));
    auto* checks = new QVBoxLayout;
    checks->addWidget(zesilit);
    checks->addWidget(asynchro);
    checks->addWidget(cistText);
    checks->addStretch(1);
    row->addLayout(checks);
    QGroupBox* sound = Group(" Zvuk: ", page);
    auto* box = new QVBoxLayout(sound);
    auto* wavy = new QComboBox(sound);
    wavy->setObjectName(QStringLiteral("ComboBox_Obecne_Wavy"));
    wavy->setEditable(false);
    box->addWidget(wavy);
    auto* sample = new QPushButton(Ui("Přehrát ukázku"), sound);
    sample->setObjectName(QStringLiteral("Button_Obecne_Ukazka"));
    sample->setToolTip(Ui("Řekne nynější čas hlasem zvolené sady zvuků."));
    connect(sample, &QPushButton::clicked, this, &TForm_Nastaveni::PlaySample);
    // Each new choice of set checks again whether the sample can be played.
    connect(wavy, &QComboBox::currentIndexChanged, this, &TForm_Nastaveni::UpdateSample);
    box->addWidget(sample, 0, Qt::AlignLeft);
    auto* missing = new QLabel(sound);
    missing->setObjectName(QStringLiteral("Label_Obecne_WavyChybi"));
    missing->setWordWrap(true);
    missing->setStyleSheet(QStringLiteral("color: #C00000;"));
    // Fill shows it only when the stored set has no folder.
    missing->hide();
    box->addWidget(missing);
    box->addStretch(1);
    row->addWidget(sound, 1);
    column->addStretch(1);
    return page;
}

QWidget* TForm_Nastaveni::MakeKindPage(const SettingsPageEntry& entry) {
    const std::string section(entry.section);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet_") + QLatin1String(section.c_str()));
    auto* row = new QHBoxLayout(page);
    auto* column = new QVBoxLayout;
    row->addLayout(column);
    const std::string timeName = "SpinEdit_" + section + "_Cas";
    // Only kinds that give a display-time accessor get a time field, named SpinEdit_<section>_Cas.
    if (entry.displayTime) AddTimeGroup(page, column, &entry.displayTime(ini_), timeName.c_str());
    if (entry.fields) {
        // The kind's field callback adds its controls through the builder and binds them to its
        // fields in ini_.
        PageBuilder builder(*this, page, row, column, section);
        entry.fields(builder, ini_);
    }
    column->addStretch(1);
    // When nothing stands beside the column, the stretch keeps the column at its own width instead
    // of letting it fill the page.
    if (row->count() == 1) row->addStretch(1);
    return page;
}

void TForm_Nastaveni::Fill() {
    for (auto& b : spins_) {
        b.spin->setValue(*b.field); // clamped to 0-60 by the control
        // The clamped value is recorded. A 90 from the file shows and is recorded as 60, so unless
        // the user changes it, Store leaves 90 in place.
        b.shown = b.spin->value();
    }
    for (auto& b : combos_) {
        // A stored index outside the items shows no selection (-1).
        const bool inRange = *b.field >= 0 && *b.field < b.combo->count();
        b.combo->setCurrentIndex(inRange ? *b.field : -1);
        b.shown = b.combo->currentIndex();
    }
    for (auto& b : memos_) {
        b.memo->setPlainText(ListToText(*b.field));
        b.shown = b.memo->toPlainText();
    }
    // Store writes the check boxes back unconditionally, not only when they changed.
    findChild<QCheckBox*>(QStringLiteral("CheckBox_Obecne_Zesilit"))
        ->setChecked(ini_.Obecne.Zesilit);
    findChild<QCheckBox*>(QStringLiteral("CheckBox_Obecne_Asynchro"))
        ->setChecked(ini_.Obecne.Asynchro);
    findChild<QCheckBox*>(QStringLiteral("CheckBox_Obecne_CistText"))
        ->setChecked(ini_.Obecne.CistText);
    for (auto& b : texts_) {
        b.edit->setText(ToQString(*b.field));
        b.shown = b.edit->text();
    }

    auto* wavy = findChild<QComboBox*>(QStringLiteral("ComboBox_Obecne_Wavy"));
    int selected = -1;
    for (const std::string& name : ListSoundSets(programFolder_)) {
        // A set's index is its position before it is added.
        if (name == ini_.Obecne.Wavy) selected = wavy->count();
        // Shown by its voice, kept by its folder's name.
        wavy->addItem(SoundSetLabel(name), ToQString(name));
    }
    if (selected < 0 && !ini_.Obecne.Wavy.empty()) {
        // The stored set stays the choice while its folder is away: restoring the folder brings
        // the voice back. The user is told it is missing.
        wavy->insertItem(0, ToQString(ini_.Obecne.Wavy), ToQString(ini_.Obecne.Wavy));
        // Index 0 is the inserted entry, now ahead of the listed sets.
        selected = 0;
        auto* missing = findChild<QLabel*>(QStringLiteral("Label_Obecne_WavyChybi"));
        const fs::path folder = programFolder_ / "Wav" / Cp1250ToUtf8(ini_.Obecne.Wavy);
        missing->setText(Ui("Sada zvuků „") + ToQString(ini_.Obecne.Wavy) + Ui("“ chybí (složka ") +
                         QString::fromStdString(folder.string()) +
                         Ui("): program je bez ní potichu."));
        missing->show();
    }
    // With nothing stored, the first listed set is chosen; with no sets at all, -1 leaves the box
    // empty.
    if (selected < 0 && wavy->count() > 0) selected = 0;
    wavy->setCurrentIndex(selected);
    UpdateSample();
    // The set shown at the start, so that Store can tell whether the user picked another.
    shownSoundSet_ = wavy->currentData().toString();
}

void TForm_Nastaveni::Store() {
    // A value the control could not show (a time above 60 from the file, an index outside the
    // list) stays as it is unless the user changed the control.
    for (const auto& b : spins_) {
        b.spin->interpretText(); // a number still being typed counts as typed
        if (b.spin->value() != b.shown) *b.field = b.spin->value();
    }
    for (const auto& b : combos_)
        if (b.combo->currentIndex() != b.shown) *b.field = b.combo->currentIndex();
    // Each line of an edited box becomes one entry, as TextToList splits it.
    for (const auto& b : memos_)
        if (b.memo->toPlainText() != b.shown) *b.field = TextToList(b.memo->toPlainText());
    ini_.Obecne.Zesilit =
        findChild<QCheckBox*>(QStringLiteral("CheckBox_Obecne_Zesilit"))->isChecked();
    ini_.Obecne.Asynchro =
        findChild<QCheckBox*>(QStringLiteral("CheckBox_Obecne_Asynchro"))->isChecked();
    ini_.Obecne.CistText =
        findChild<QCheckBox*>(QStringLiteral("CheckBox_Obecne_CistText"))->isChecked();
    // Texts the code page cannot hold would change on the way back: only an edit stores them.
    const QString soundSet =
        findChild<QComboBox*>(QStringLiteral("ComboBox_Obecne_Wavy"))->currentData().toString();
    // With no sets listed and none stored, this stores an empty name.
    if (soundSet != shownSoundSet_ || ini_.Obecne.Wavy.empty())
        ini_.Obecne.Wavy = FromQString(soundSet); // no set stored: the first one listed
    for (const auto& b : texts_)
        if (b.edit->text() != b.shown) *b.field = FromQString(b.edit->text());
}

TForm_Nastaveni::~TForm_Nastaveni() = default;

void TForm_Nastaveni::UpdateSample() {
    // Only a set that is there can be heard.
    const QString set =
        findChild<QComboBox*>(QStringLiteral("ComboBox_Obecne_Wavy"))->currentData().toString();
    std::error_code ec;
    // A set counts as present only when its folder holds 0.wav; a file-system error counts as
    // absent.
    findChild<QPushButton*>(QStringLiteral("Button_Obecne_Ukazka"))
        ->setEnabled(!set.isEmpty() &&
                     fs::exists(programFolder_ / "Wav" / set.toStdString() / "0.wav", ec));
}

void TForm_Nastaveni::PlaySample() {
    const QString set =
        findChild<QComboBox*>(QStringLiteral("ComboBox_Obecne_Wavy"))->currentData().toString();
    // No set chosen, so there is nothing to play.
    if (set.isEmpty()) return;
    // The player is made once and reused, so each later sample opens the chosen set on the same
    // player.
    if (!sample_) sample_ = std::make_unique<TWavy>();
    // Played in the background like every phrase, so the dialog goes on answering; without a
    // sound device it is silent.
    sample_->Open(programFolder_ / "Wav" / set.toStdString(), false, true);
    const TimeParts now = DecodeTime(Now());
    sample_->BeginPhrase();
    // The same phrase as the clock kind: the snippet, then the hour and minute.
    sample_->AddSnippet("_je.snd");
    sample_->SayTime(now.hour, now.minute, true);
    sample_->EndPhrase();
}

void TForm_Nastaveni::accept() {
    // A source being tried ends within its own wait; the dialog closes after that.
    if (servers_->Busy() || !servers_->Save()) return;
    // ini_ is changed before saving. If saving fails the dialog stays open, and a later reject
    // restores the copy.
    Store();
    std::vector<TIniChyba> chyby;
    if (UlozIni(ini_, programFolder_, &chyby) != 0) {
        std::string text(std::string("Nastavení se nepodařilo uložit.\r\r"_cz) + PopisChyb(chyby));
        text += "\r\rZměny zůstávají v okně Nastavení: po odstranění příčiny je uložte tlačítkem "
                "OK, nebo je zrušte tlačítkem Storno."_cz;
        // The dialog stays open with the changes, as the text tells the user.
        MessageBoxCZ(text, mtError, mbOK);
        return;
    }
    // A failing plan page keeps the dialog open even though the settings file has already been
    // saved.
    if (!plan_->Accept()) return;
    QDialog::accept();
}

void TForm_Nastaveni::reject() {
    // While the servers page is busy, cancelling is ignored, as OK is.
    if (servers_->Busy()) return;
    // Only the TIniHodnoty part is assigned, which undoes whatever Store put into ini_ during a
    // failed OK.
    static_cast<TIniHodnoty&>(ini_) = original_;
    QDialog::reject();
}

bool EditSettings(std::span<const SettingsPageEntry> kindPages, int kind, TIni& ini,
                  const fs::path& programFolder, QWidget* parent, std::string_view firstPage) {
    TForm_Nastaveni dialog(ini, programFolder, kindPages, kind, parent, firstPage);
    // The dialog is centred by its frame, title bar included, on the primary screen's available
    // area.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = dialog.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        dialog.move(frame.topLeft());
    }
    // Returns true only when accept got through every save.
    return dialog.exec() == QDialog::Accepted;
}
