#pragma once
// The settings dialog's page of the plan of starts: a table of rows (on/off, days, time, kind
// and its argument, the next start beside each), kept in Plan.dat. On the dialog's OK the plan is
// saved and put into effect as systemd user timers; where no systemd user manager answers, the
// page says so and shows the same starts as crontab lines instead.

#include "app/settings/settings_page.h"
#include "plan/plan.h"
#include "plan/plan_units.h"

#include <QWidget>

#include <filesystem>
#include <optional>
#include <span>
#include <thread>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QToolButton;

// The kinds a plan row can start: the kind menu, then each page's kind by its keyword (the page
// without a keyword is the free text, "TEXT" in the plan).
std::vector<PlanKind> PlanKindsOf(std::span<const SettingsPageEntry> pages);

class PlanPage : public QWidget {
    Q_OBJECT
public:
    // Reads <programFolder>/Plan.dat; the rows start <programFolder>/hlasovnik.
    PlanPage(const std::filesystem::path& programFolder, std::vector<PlanKind> kinds,
             QWidget* parent = nullptr);
    ~PlanPage() override;

    // The dialog's OK: saves the plan when it changed and, when it changed or the page was
    // looked at, puts it into effect. False (said in a message box) when Plan.dat could not be
    // saved: the dialog then stays open.
    bool Accept();

    // The lines of Plan.dat as the page holds them now.
    std::vector<std::string> Lines() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Row {
        std::optional<PlanLine> read; // the line the row came from, none for a new row
        bool readable = true;         // false: a line that does not read, kept as it is
        std::uint8_t days = kWorkdays;
        QToolButton* daysButton = nullptr;
        QComboBox* hour = nullptr;
        QSpinBox* minute = nullptr;
        QComboBox* kind = nullptr;
        QLineEdit* argument = nullptr;
    };

    void AddRow(const PlanLine* line, int at);
    void RemoveCurrentRow();
    PlanRow RowOf(const Row& row, int index) const;
    std::vector<PlanRow> ReadableRows() const;
    void SetDays(int index, std::uint8_t days);
    void RowChanged();
    void ShowNextStarts();
    void ShowManager(const UserManager& manager);
    // The crontab lines of the rows switched on, in a window of their own.
    void ShowCrontab();
    QString CrontabText() const;
    int IndexOfWidget(const QWidget* widget) const;

    std::filesystem::path programFolder_;
    std::vector<PlanKind> kinds_;
    PlanFile file_;
    std::vector<Row> rows_;
    bool shown_ = false;
    std::optional<UserManager> manager_;
    std::thread probe_;

    QTableWidget* table_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QLabel* state_ = nullptr;
    QPushButton* crontab_ = nullptr; // shown where no user manager answers
};
