/*
 * Lets the user edit the plan of starts as a table: each line that could be read becomes a row of
 * controls (on, days, time, kind, argument, next start), and each line that could not be read
 * stays as red text and is written back unchanged. `rows_` and the table's rows must stay aligned
 * index for index, so every insert and removal touches both. Any edit, and a 30-second timer, go
 * through RowChanged to ShowNextStarts. On the first showing, a background thread asks for the
 * user service manager and hands its answer to ShowManager on the window's thread. Accept saves
 * the lines with SavePlan and then switches them on with ApplyPlan.
 */
#include "app/settings/plan_page.h"

#include "app/dialogs/dialogs.h"
#include "common/cp1250.h"
#include "common/datetime.h"
#include "common/wait_cursor.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <cstdlib>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Column indices of the table; kColumns is their count and sizes the widths array and the span of
// an unreadable line.
enum Column { kOn, kDays, kTime, kKind, kArgument, kNext, kColumns };

// Monday first: index `day` is bit `1u << day` of a row's day mask, the same order the days menu
// adds its actions in.
constexpr char kDayShort[7][4] = {"Po", "Út", "St", "Čt", "Pá", "So", "Ne"};
// Refreshing the next starts while the dialog stays open.
constexpr int kRefreshMs = 30000;

QString Ui(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A menu whose check boxes change without closing it, so that several days are chosen at once.
class DaysMenu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    // A click on an enabled check box toggles it and is not passed to QMenu, so the menu stays
    // open; any other click, such as on the two shortcut entries, closes it as usual.
    void mouseReleaseEvent(QMouseEvent* event) override {
        QAction* action = actionAt(event->position().toPoint());
        if (action && action->isCheckable() && action->isEnabled()) {
            action->trigger();
            return;
        }
        QMenu::mouseReleaseEvent(event);
    }
    // Space toggles the highlighted day in the same way, without closing; every other key, Enter
    // included, goes to QMenu.
    void keyPressEvent(QKeyEvent* event) override {
        QAction* action = activeAction();
        if (event->key() == Qt::Key_Space && action && action->isCheckable()) {
            action->trigger();
            return;
        }
        QMenu::keyPressEvent(event);
    }
};

// Minutes with two digits: ":05".
class MinuteSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // Pads to two digits with '0': 5 shows as "05", and with the prefix ":" as ":05".
    QString textFromValue(int value) const override {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    }
};

// An argument holds only what Plan.dat can keep on its line: characters of the code page, no
// "|" (the field separator) and no control characters.
class ArgumentValidator : public QValidator {
public:
    using QValidator::QValidator;
    // One bad character rejects the whole text, so typing or pasting it is refused. A negative
    // result from ByteForCodePoint means the character has no byte in the code page. For example,
    // "a|b" is Invalid at the '|'. An empty text is Acceptable.
    State validate(QString& text, int&) const override {
        for (const QChar c : text)
            if (c == QLatin1Char('|') || c.unicode() < 0x20 ||
                cp1250::ByteForCodePoint(c.unicode()) < 0)
                return Invalid;
        return Acceptable;
    }
};

// An unset variable gives an empty string, so PlanCrontabLines never sees a null pointer.
std::string ManagerEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

// Entry 0 is always the kind menu, with an empty keyword. It is followed by one entry per page. A
// page with an empty keyword becomes the free-text kind under kPlanTextKeyword. For example, two
// pages, the first with an empty keyword, give three kinds: the menu at 0, the text kind at 1 and
// the second page's keyword at 2.
std::vector<PlanKind> PlanKindsOf(std::span<const SettingsPageEntry> pages) {
    std::vector<PlanKind> kinds{{"", std::string("nabídka druhů"_cz), false}};
    for (const SettingsPageEntry& page : pages) {
        if (page.keyword.empty())
            kinds.push_back({std::string(kPlanTextKeyword), std::string(page.title), true});
        else
            kinds.push_back({std::string(page.keyword), std::string(page.title), false});
    }
    return kinds;
}

PlanPage::PlanPage(const fs::path& programFolder, std::vector<PlanKind> kinds, QWidget* parent)
    : QWidget(parent), programFolder_(programFolder), kinds_(std::move(kinds)) {
    setObjectName(QStringLiteral("TabSheet_Plan"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    table_ = new QTableWidget(0, kColumns, this);
    table_->setObjectName(QStringLiteral("Table_Plan"));
    table_->setHorizontalHeaderLabels(
        {Ui("Zapnuto"), Ui("Dny"), Ui("Čas"), Ui("Druh"), Ui("Argument"), Ui("Příště")});
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(24);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* header = table_->horizontalHeader();
    header->setHighlightSections(false);
    // Each column as wide as its longest content in the dialog's font; the argument takes the rest.
    const QFontMetrics metrics(font());
    // These throwaway widgets on the stack are styled like the row controls, so their size hints
    // give the width of the time and kind columns. They are destroyed when the constructor
    // returns.
    QComboBox hours;
    hours.setFont(font());
    hours.addItem(Ui("každou hodinu v"));
    MinuteSpinBox minutes;
    minutes.setFont(font());
    minutes.setRange(0, 59);
    minutes.setPrefix(QStringLiteral(":"));
    QComboBox kindNames;
    kindNames.setFont(font());
    for (const PlanKind& kind : kinds_) kindNames.addItem(ToQString(kind.title));
    // The argument's width of 0 is skipped by the loop below; that column takes the leftover space
    // through Stretch.
    const int widths[kColumns] = {metrics.horizontalAdvance(Ui("Zapnuto")) + 12,
                                  metrics.horizontalAdvance(Ui("Každý den")) + 30,
                                  hours.sizeHint().width() + minutes.sizeHint().width() + 4,
                                  kindNames.sizeHint().width(),
                                  0,
                                  metrics.horizontalAdvance(Ui("pondělí 30. 12. 23:59")) + 12};
    for (int column = 0; column < kColumns; ++column)
        if (widths[column]) table_->setColumnWidth(column, widths[column]);
    header->setSectionResizeMode(kArgument, QHeaderView::Stretch);
    layout->addWidget(table_, 1);

    auto* line = new QHBoxLayout;
    add_ = new QPushButton(Ui("&Přidat"), this);
    add_->setObjectName(QStringLiteral("Button_Plan_Pridat"));
    remove_ = new QPushButton(Ui("O&debrat"), this);
    remove_->setObjectName(QStringLiteral("Button_Plan_Odebrat"));
    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("Label_Plan_Stav"));
    state_->setWordWrap(true);
    state_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->addWidget(add_);
    line->addWidget(remove_);
    line->addWidget(state_, 1);
    layout->addLayout(line);
    // Stays hidden until ShowManager finds no user manager.
    crontab_ = new QPushButton(Ui("Řádky pro &crontab…"), this);
    crontab_->setObjectName(QStringLiteral("Button_Plan_Crontab"));
    crontab_->hide();
    line->addWidget(crontab_);
    connect(crontab_, &QPushButton::clicked, this, &PlanPage::ShowCrontab);

    // A new row is appended with default values, made current, scrolled into view, and given the
    // focus on its days button.
    connect(add_, &QPushButton::clicked, this, [this] {
        AddRow(nullptr, static_cast<int>(rows_.size()));
        const int index = static_cast<int>(rows_.size()) - 1;
        table_->setCurrentCell(index, kDays);
        table_->scrollToItem(table_->item(index, kNext));
        rows_.back().daysButton->setFocus();
        RowChanged();
    });
    connect(remove_, &QPushButton::clicked, this, &PlanPage::RemoveCurrentRow);
    // A row whose field takes the focus is the current row, the one "Odebrat" removes.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        const int index = IndexOfWidget(now);
        if (index >= 0 && index != table_->currentRow())
            table_->setCurrentCell(index,
                                   table_->currentColumn() < 0 ? 0 : table_->currentColumn());
    });
    // ShowNextStarts sets the text of kNext items, which also emits itemChanged. Reacting only to
    // the kOn check box keeps that from calling RowChanged again and again.
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == kOn) RowChanged();
    });
    // Tied to the table's enabled state, so a plan that could not be read whole never enables
    // "Odebrat".
    connect(table_, &QTableWidget::currentCellChanged, this,
            [this](int row) { remove_->setEnabled(row >= 0 && table_->isEnabled()); });
    // Keeps the "Příště" column current as the clock moves on while the page stays open.
    auto* refresh = new QTimer(this);
    connect(refresh, &QTimer::timeout, this, &PlanPage::ShowNextStarts);
    refresh->start(kRefreshMs);

    ReadPlan(programFolder_, kinds_, file_);
    for (const PlanLine& planLine : file_.lines) AddRow(&planLine, static_cast<int>(rows_.size()));
    // "Odebrat" starts off whatever AddRow did; it is enabled once a row becomes current.
    remove_->setEnabled(false);
    if (!PlanReadWhole(file_)) {
        // Nothing of a file that cannot be read whole is shown or ever written.
        table_->setEnabled(false);
        add_->setEnabled(false);
        state_->setStyleSheet(QStringLiteral("color: #C00000;"));
        state_->setText(
            ToQString(PopisChyb({{programFolder_ / kPlanFileName, file_.readCode, 0}})));
    } else {
        state_->setText(Ui("Zjišťuji, zda běží správce služeb systemd…"));
    }
    // Fills the next-start column at once rather than at the first timer tick.
    ShowNextStarts();
}

PlanPage::~PlanPage() {
    // The queued call to ShowManager targets this page, so the probe thread is joined before the
    // page goes away. Destruction waits as long as ProbeUserManager takes.
    if (probe_.joinable()) probe_.join();
}

// A null `line` adds a new row with the values of a default PlanRow. A line whose `row` is empty
// is unreadable. It gets a non-checkable kOn item and one red text spanning from the days column
// to the end, and no controls.
void PlanPage::AddRow(const PlanLine* line, int at) {
    table_->insertRow(at);
    Row row;
    if (line) {
        row.read = *line;
        row.readable = line->row.has_value();
    }
    auto* on = new QTableWidgetItem;
    on->setToolTip(Ui("zapnuto"));
    auto* next = new QTableWidgetItem;
    next->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (!row.readable) {
        on->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table_->setItem(at, kOn, on);
        auto* text = new QTableWidgetItem(ToQString(line->text));
        text->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        text->setForeground(QColor(0xC0, 0, 0));
        text->setToolTip(Ui("Řádek souboru Plan.dat nejde přečíst: program ho nechá, jak je, a "
                            "nespustí ho. Opravte ho v souboru, nebo ho odeberte."));
        table_->setItem(at, kDays, text);
        table_->setSpan(at, kDays, 1, kColumns - kDays);
        // Inserted at the same index as the table row, so the two stay aligned.
        rows_.insert(rows_.begin() + at, std::move(row));
        return;
    }
    const PlanRow values = line ? *line->row : PlanRow{};
    on->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    on->setCheckState(values.enabled ? Qt::Checked : Qt::Unchecked);

    auto* days = new QToolButton;
    days->setObjectName(QStringLiteral("Button_Plan_Dny"));
    days->setPopupMode(QToolButton::InstantPopup);
    days->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Parented to the button, so it is deleted with the button when the row is removed.
    auto* menu = new DaysMenu(days);
    for (int day = 0; day < 7; ++day) {
        QAction* action = menu->addAction(Ui(kDayShort[day]));
        action->setCheckable(true);
        // The row is looked up through the button each time, because removals shift the indices.
        // For example, checking day 2 on mask 0b0000001 gives 0b0000101. Unchecking the only day
        // gives 0, which SetDays ignores. aboutToShow then re-checks that day the next time the
        // menu opens.
        connect(action, &QAction::triggered, this, [this, days, day](bool checked) {
            const int index = IndexOfWidget(days);
            if (index < 0) return;
            std::uint8_t bits = rows_[index].days;
            bits = checked ? (bits | (1u << day)) : (bits & ~(1u << day));
            SetDays(index, bits); // the last day stays: a row runs on some day
        });
    }
    menu->addSeparator();
    const struct {
        const char* caption;
        std::uint8_t days;
    } shortcuts[] = {{"Po–Pá", kWorkdays}, {"Každý den", kEveryDay}};
    for (const auto& shortcut : shortcuts) {
        const std::uint8_t bits = shortcut.days;
        connect(menu->addAction(Ui(shortcut.caption)), &QAction::triggered, this,
                [this, days, bits] {
                    if (const int index = IndexOfWidget(days); index >= 0) SetDays(index, bits);
                });
    }
    // The first seven actions are the days in bit order; the separator and the shortcuts come
    // after them. The checks are set again from the stored mask on each opening.
    connect(menu, &QMenu::aboutToShow, this, [this, days, menu] {
        const int index = IndexOfWidget(days);
        if (index < 0) return;
        const QList<QAction*> actions = menu->actions();
        for (int day = 0; day < 7; ++day) actions[day]->setChecked(rows_[index].days & (1u << day));
    });
    days->setMenu(menu);

    auto* time = new QWidget;
    auto* timeLine = new QHBoxLayout(time);
    timeLine->setContentsMargins(0, 0, 0, 0);
    timeLine->setSpacing(2);
    row.hour = new QComboBox(time);
    row.hour->setObjectName(QStringLiteral("ComboBox_Plan_Hodina"));
    row.hour->setToolTip(Ui("Hodina startu, nebo každou hodinu"));
    // Index 0 is "every hour" with data kEveryHour, so hour h sits at index h + 1; for example, 7
    // is at index 8. RowOf reads the hour back through currentData, not through the index.
    row.hour->addItem(Ui("každou hodinu v"), kEveryHour);
    for (int hour = 0; hour < 24; ++hour) row.hour->addItem(QString::number(hour), hour);
    row.hour->setCurrentIndex(values.hour == kEveryHour ? 0 : values.hour + 1);
    row.minute = new MinuteSpinBox(time);
    row.minute->setObjectName(QStringLiteral("SpinEdit_Plan_Minuta"));
    row.minute->setToolTip(Ui("Minuta startu"));
    row.minute->setRange(0, 59);
    // Stepping up from 59 wraps to 0, and down from 0 wraps to 59.
    row.minute->setWrapping(true);
    row.minute->setPrefix(QStringLiteral(":"));
    row.minute->setValue(values.minute);
    timeLine->addWidget(row.hour, 1);
    timeLine->addWidget(row.minute);

    row.kind = new QComboBox;
    row.kind->setObjectName(QStringLiteral("ComboBox_Plan_Druh"));
    row.kind->setToolTip(Ui("Druh informace, který se spustí"));
    for (const PlanKind& kind : kinds_)
        row.kind->addItem(ToQString(kind.title), ToQString(kind.keyword));
    // A loaded line takes the kind whose keyword matches. A keyword not in the list leaves this
    // default, and that kind is then what RowOf stores.
    int kindIndex = kinds_.size() > 1 ? 1 : 0; // a new row: the first kind after the menu
    if (line) {
        for (std::size_t i = 0; i < kinds_.size(); ++i)
            if (kinds_[i].keyword == values.keyword) kindIndex = static_cast<int>(i);
    }
    row.kind->setCurrentIndex(kindIndex);

    row.argument = new QLineEdit;
    row.argument->setObjectName(QStringLiteral("Edit_Plan_Argument"));
    row.argument->setValidator(new ArgumentValidator(row.argument));
    // The column is narrow: the whole argument in the tip, above what the field is for.
    const auto argumentTip = [field = row.argument](const QString& text) {
        const QString help =
            Ui("Cíl, kanál, kapitola nebo text, jak je bere spuštění z příkazové řádky");
        field->setToolTip(
            text.isEmpty() ? help
                           : QStringLiteral("<p>%1</p><p>%2</p>").arg(text.toHtmlEscaped(), help));
    };
    row.argument->setText(ToQString(values.argument));
    row.argument->setCursorPosition(0); // the start of a long text shows
    argumentTip(row.argument->text());
    connect(row.argument, &QLineEdit::textChanged, this, argumentTip);

    // The controls and the kOn and kNext items are in place before SetDays. SetDays ends in
    // ShowNextStarts, which reads this row's items through RowOf.
    row.daysButton = days;
    row.days = values.days;
    table_->setItem(at, kOn, on);
    table_->setCellWidget(at, kDays, days);
    table_->setCellWidget(at, kTime, time);
    table_->setCellWidget(at, kKind, row.kind);
    table_->setCellWidget(at, kArgument, row.argument);
    table_->setItem(at, kNext, next);
    // Copied before the move, because `row` is moved-from after the insert.
    QComboBox* kind = row.kind;
    QLineEdit* argument = row.argument;
    rows_.insert(rows_.begin() + at, std::move(row));
    SetDays(at, values.days);

    // The argument is enabled only for a kind with a keyword; only the free-text kind gets the
    // placeholder. A currentIndex of -1 casts to the largest size_t, fails the bound check and
    // disables the field.
    const auto showArgument = [this, kind, argument] {
        const std::size_t index = static_cast<std::size_t>(kind->currentIndex());
        const bool takesOne = index < kinds_.size() && !kinds_[index].keyword.empty();
        argument->setEnabled(takesOne);
        argument->setPlaceholderText(
            index < kinds_.size() && kinds_[index].freeText ? Ui("text k zobrazení") : QString());
    };
    showArgument();
    connect(kind, &QComboBox::currentIndexChanged, this, [this, showArgument] {
        showArgument();
        RowChanged();
    });
    // Read from `rows_[at]`, since the local `row` was moved away.
    QComboBox* hour = rows_[at].hour;
    QSpinBox* minute = rows_[at].minute;
    connect(hour, &QComboBox::currentIndexChanged, this, &PlanPage::RowChanged);
    connect(minute, &QSpinBox::valueChanged, this, &PlanPage::RowChanged);
    connect(argument, &QLineEdit::textChanged, this, &PlanPage::RowChanged);
}

// After a removal, the row now at the same position becomes current, or the new last row when the
// last one was removed. For example, with three rows, removing index 2 makes index min(2, 1) = 1
// current.
void PlanPage::RemoveCurrentRow() {
    const int index = table_->currentRow();
    if (index < 0 || index >= static_cast<int>(rows_.size())) return;
    table_->removeRow(index);
    rows_.erase(rows_.begin() + index);
    if (!rows_.empty()) {
        const int next = std::min(index, static_cast<int>(rows_.size()) - 1);
        table_->setCurrentCell(next, kOn);
    }
    remove_->setEnabled(table_->currentRow() >= 0);
    RowChanged();
}

// Reads a readable row's controls into a PlanRow. `index` must be the row's own table row, for the
// kOn check box. The kind menu keeps the default argument, whatever the field holds.
PlanRow PlanPage::RowOf(const Row& row, int index) const {
    PlanRow values;
    values.enabled = table_->item(index, kOn)->checkState() == Qt::Checked;
    values.days = row.days;
    values.hour = row.hour->currentData().toInt();
    values.minute = row.minute->value();
    const std::size_t kind = static_cast<std::size_t>(row.kind->currentIndex());
    values.keyword = kind < kinds_.size() ? kinds_[kind].keyword : std::string();
    // The kind menu takes no argument.
    if (!values.keyword.empty()) values.argument = FromQString(row.argument->text());
    return values;
}

// Only readable rows go in, so the positions in the result need not match the table's rows.
std::vector<PlanRow> PlanPage::ReadableRows() const {
    std::vector<PlanRow> rows;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].readable) rows.push_back(RowOf(rows_[i], static_cast<int>(i)));
    return rows;
}

// The lines are in table order. Unreadable rows return their text as read. Rows loaded from the
// file go through PlanLineFor with the line as read; new rows go through FormatPlanLine.
std::vector<std::string> PlanPage::Lines() const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        if (!row.readable) {
            lines.push_back(row.read->text);
            continue;
        }
        const PlanRow values = RowOf(row, static_cast<int>(i));
        lines.push_back(row.read ? PlanLineFor(values, *row.read, kinds_) : FormatPlanLine(values));
    }
    return lines;
}

// A zero mask is ignored and the previous mask kept. The button shows the caption for the mask,
// and the tip lists the days with a space after each comma.
void PlanPage::SetDays(int index, std::uint8_t days) {
    Row& row = rows_[static_cast<std::size_t>(index)];
    if (days != 0) row.days = days;
    row.daysButton->setText(ToQString(PlanDaysCaption(row.days)));
    row.daysButton->setToolTip(
        Ui("Dny v týdnu: ") +
        ToQString(PlanDaysText(row.days)).replace(QLatin1Char(','), Ui(", ")));
    RowChanged();
}

// Only refreshes the view; nothing is written until Accept.
void PlanPage::RowChanged() {
    ShowNextStarts();
}

// All rows use one `now`, so their next starts agree. Unreadable rows and rows without a kind
// control are skipped. A switched-off row is shown in the placeholder colour.
void PlanPage::ShowNextStarts() {
    const TDateTime now = Now();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (!rows_[i].readable || !rows_[i].kind) continue;
        QTableWidgetItem* item = table_->item(static_cast<int>(i), kNext);
        if (!item) continue;
        const PlanRow values = RowOf(rows_[i], static_cast<int>(i));
        // Under the column's caption "Příště" the date and time alone; the whole sentence in
        // the tip.
        const QString next = ToQString(NextPlanStartText(values, now));
        // The prefix is cut only when the text starts with it; any other text shows whole.
        const QString caption = Ui("Příště: ");
        item->setText(next.startsWith(caption) ? next.mid(caption.size()) : next);
        item->setToolTip(next);
        item->setForeground(values.enabled ? palette().text().color()
                                           : palette().placeholderText().color());
    }
}

void PlanPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The probe runs once, on the first showing, and not at all when the plan could not be read
    // whole.
    if (shown_) return;
    shown_ = true;
    if (!PlanReadWhole(file_)) return;
    // Asked away from the window: a user manager that does not answer must not freeze it.
    try {
        // The result is handed back with a queued call, so ShowManager touches the widgets on the
        // window's thread. When no thread can be started, std::thread throws std::system_error.
        probe_ = std::thread([this] {
            UserManager manager = ProbeUserManager();
            QMetaObject::invokeMethod(
                this, [this, manager = std::move(manager)] { ShowManager(manager); },
                Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        ShowManager(ProbeUserManager()); // no thread to spare: asked here
    }
}

// Keeps the answer in `manager_`. An available manager gives a plain notice naming the timer
// folder. Otherwise the problem is shown in red and the crontab button appears.
void PlanPage::ShowManager(const UserManager& manager) {
    manager_ = manager;
    if (manager.available) {
        state_->setStyleSheet(QString());
        // The folder as the user knows it: "~/.config/systemd/user".
        QString folder = QString::fromStdString(UserUnitFolder().string());
        const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
        // The '/' after HOME keeps /home/xy from matching HOME=/home/x. For example,
        // /home/x/.config/systemd/user becomes ~/.config/systemd/user.
        if (!home.isEmpty() && folder.startsWith(home + QLatin1Char('/')))
            folder = QLatin1Char('~') + folder.mid(home.size());
        state_->setText(Ui("Po OK se plán zapne jako časovače systemd v ") + folder + Ui("."));
        crontab_->hide();
    } else {
        state_->setStyleSheet(QStringLiteral("color: #C00000;"));
        state_->setText(ToQString(manager.problem) +
                        Ui(" Plán se nezapne a nic jiného se nezmění."));
        crontab_->show();
    }
}

// Built from the rows as they are on the page, which need not be what was saved, with this
// session's environment read through ManagerEnv. Each line ends in "\n".
QString PlanPage::CrontabText() const {
    std::string text;
    for (const std::string& line :
         PlanCrontabLines(ReadableRows(), kinds_, programFolder_ / kPlanProgramName, ManagerEnv))
        text += line + "\n";
    return QString::fromUtf8(text.c_str());
}

void PlanPage::ShowCrontab() {
    // A modal dialog on the stack; its widgets are parented to it and are destroyed when exec
    // returns.
    QDialog window(this, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowCloseButtonHint);
    window.setObjectName(QStringLiteral("Form_Crontab"));
    window.setWindowTitle(Ui("Plán spouštění pro crontab"));
    auto* layout = new QVBoxLayout(&window);
    auto* intro = new QLabel(
        Ui("Bez správce služeb systemd program plán sám nezapne. Tytéž starty jako řádky pro "
           "crontab: vložte je příkazem „crontab -e“. Proměnné displeje jsou z tohoto sezení."),
        &window);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* lines = new QPlainTextEdit(&window);
    lines->setObjectName(QStringLiteral("Memo_Plan_Crontab"));
    lines->setReadOnly(true);
    lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The system's fixed-width font, at the page's point size, so the crontab fields line up.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(font().pointSize());
    lines->setFont(fixed);
    lines->setPlainText(CrontabText());
    layout->addWidget(lines, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* copy = new QPushButton(Ui("&Kopírovat"), &window);
    copy->setObjectName(QStringLiteral("Button_Kopirovat"));
    auto* close = new QPushButton(Ui("&Zavřít"), &window);
    close->setObjectName(QStringLiteral("Button_Zavrit"));
    close->setDefault(true);
    buttons->addWidget(copy);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(copy, &QPushButton::clicked, &window,
            [lines] { QGuiApplication::clipboard()->setText(lines->toPlainText()); });
    connect(close, &QPushButton::clicked, &window, &QDialog::accept);
    window.resize(900, 240);
    window.exec();
}

// Returns the row whose controls contain `widget`, or -1 for null or for a widget outside every
// row. The time cell is the hour's parent container, so the minute box is found through it.
// Unreadable rows have no controls and are skipped.
int PlanPage::IndexOfWidget(const QWidget* widget) const {
    if (!widget) return -1;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        if (!row.readable) continue;
        for (const QWidget* cell :
             {static_cast<const QWidget*>(row.daysButton),
              static_cast<const QWidget*>(row.hour->parentWidget()),
              static_cast<const QWidget*>(row.kind), static_cast<const QWidget*>(row.argument)})
            if (cell == widget || cell->isAncestorOf(widget)) return static_cast<int>(i);
    }
    return -1;
}

bool PlanPage::Accept() {
    // `changed` is computed before the save, from the lines as they are on the page.
    const std::vector<std::string> lines = Lines();
    const bool changed = lines != file_.held;
    TIniChyba error;
    // On a failed save, the error is told and false is returned; nothing is switched on, and the
    // rows stay as they are.
    if (SavePlan(programFolder_, kinds_, lines, file_, &error) != 0) {
        MessageBoxCZ(std::string("Plán spouštění se nepodařilo uložit.\r\r"_cz) +
                         PopisChyb({error}) +
                         std::string("\r\rZměny zůstávají na stránce PLÁN: po odstranění příčiny "
                                     "je uložte tlačítkem OK, nebo je zrušte tlačítkem Storno."_cz),
                     mtError, mbOK);
        return false;
    }
    // Saved but not switched on when the file was not read whole, or when nothing changed and the
    // page was never shown. The save comes first, so a failed apply still leaves the file written.
    if (!PlanReadWhole(file_) || !(changed || shown_)) return true;
    WaitCursor busy;
    const PlanOutcome outcome =
        ApplyPlan(ReadableRows(), kinds_, programFolder_ / kPlanProgramName);
    // Only outcome code 2 is reported; every other code passes silently and Accept returns true.
    if (outcome.code == 2)
        MessageBoxCZ(std::string("Plán spouštění je uložený, ale nepodařilo se ho celý zapnout:"
                                 "\r\r"_cz) +
                         outcome.message +
                         std::string("\r\rZkuste to znovu příkazem „hlasovnik --plan“."_cz),
                     mtWarning, mbOK);
    return true;
}
