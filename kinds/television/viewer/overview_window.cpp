// The overview window: a plain table, the status line saying what is happening.

#include "kinds/television/viewer/overview_window.h"

#include <QHeaderView>
#include <QMetaObject>
#include <QPointer>
#include <QStatusBar>
#include <QTableWidget>

#include "app/dialogs/column_stretch.h"
#include "common/cp1250.h"

TvOverviewWindow::TvOverviewWindow(TvOverviewMode mode)
    : mode_(mode), table_(new QTableWidget(0, 4, this)) {
    setWindowTitle(mode == TvOverviewMode::Vypis ? QStringLiteral("Přehled televize")
                                                 : QStringLiteral("Pořady o vesmíru"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Stanice"), QStringLiteral("Kdy"),
                                       QStringLiteral("Začátek"), QStringLiteral("Pořad")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    // Watched-programme rows carry an empty "Kdy", so that column is hidden in this mode.
    if (mode == TvOverviewMode::Vesmir) table_->hideColumn(1);
    // The station and the title widen with the window; when and the start stay as wide as they
    // need.
    columns_ = new ColumnStretch(table_, {0, 3});
    setCentralWidget(table_);
    statusBar()->showMessage(QStringLiteral("Načítám programy stanic…"));
    resize(720, 480);
}

TvOverviewWindow::~TvOverviewWindow() {
    // Joining here means the window is not destroyed until the loader thread has finished.
    if (loader_.joinable()) loader_.join();
}

void TvOverviewWindow::StartLoading() {
    // Once a loader has been started it stays joinable until the destructor, so each window loads
    // only once.
    if (loader_.joinable()) return;
    // The queued fill checks this guard, so it does nothing if the window is already gone.
    QPointer<TvOverviewWindow> self(this);
    // The mode is copied into the thread, so the worker reads no window members.
    loader_ = std::thread([self, mode = mode_]() {
        // Downloading and building the rows both happen on the worker thread; only the table fill
        // runs on the window's thread.
        std::vector<TvOverviewRow> rows = BuildOverview(mode, LoadAllSchedules());
        // The window outlives the thread (its destructor joins it).
        QMetaObject::invokeMethod(
            self.data(),
            [self, rows = std::move(rows)]() {
                // The queued call runs in the window's event loop, the only place where the table
                // is touched.
                if (self) self->ShowRows(rows);
            },
            Qt::QueuedConnection);
    });
}

void TvOverviewWindow::ShowRows(const std::vector<TvOverviewRow>& rows) {
    // The row count is set first so that every setItem below targets an existing row.
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const TvOverviewRow& row = rows[static_cast<std::size_t>(r)];
        // The cells follow the header order, and "Kdy" is filled even when its column is hidden.
        const std::string_view cells[] = {row.Stanice, row.Kdy, row.Zacatek, row.Nazev};
        for (int c = 0; c < 4; ++c)
            table_->setItem(r, c, new QTableWidgetItem(ToQString(cells[c])));
    }
    // The column widths are refitted after the table is filled, so they match its contents.
    columns_->Refit();
    // In "vypis" mode each of the ten channels adds at least one row, so an empty list occurs only
    // in "vesmir" mode when every channel loaded and none had a watched programme.
    const bool nothing = rows.empty();
    statusBar()->showMessage(nothing ? QStringLiteral("Dnes žádný sledovaný pořad.")
                                     : QStringLiteral("Hotovo."));
}
