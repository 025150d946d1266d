// The leaflet viewer's window: a plain table, the status line saying what is happening.

#include "kinds/leaflet/viewer/leaflet_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMetaObject>
#include <QPointer>
#include <QStatusBar>
#include <QTableWidget>

#include "app/dialogs/column_stretch.h"
#include "common/cp1250.h"

namespace {

enum Column { kKapitola, kZbozi, kCena, kCenaPred, kSleva, kPopis, kColumns };

} // namespace

LeafletViewerWindow::LeafletViewerWindow(LeafletViewMode mode)
    : mode_(mode), table_(new QTableWidget(0, kColumns, this)) {
    setWindowTitle(mode == LeafletViewMode::Vypis ? QStringLiteral("Leták Albert – přehled")
                                                  : QStringLiteral("Leták Albert – výběr"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Kapitola"), QStringLiteral("Zboží"),
                                       QStringLiteral("Cena"), QStringLiteral("Před slevou"),
                                       QStringLiteral("Sleva"), QStringLiteral("Popis")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    // The texts widen with the window; the prices and the discount stay as wide as they need.
    columns_ = new ColumnStretch(table_, {kKapitola, kZbozi, kPopis});
    setCentralWidget(table_);
    statusBar()->showMessage(QStringLiteral("Načítám leták…"));
    resize(900, 560);
}

LeafletViewerWindow::~LeafletViewerWindow() {
    stop_ = true;
    if (loader_.joinable()) loader_.join();
}

void LeafletViewerWindow::closeEvent(QCloseEvent* event) {
    // Chapters not yet begun are not read any more; the window goes at once.
    stop_ = true;
    QMainWindow::closeEvent(event);
}

void LeafletViewerWindow::StartLoading() {
    if (loader_.joinable() || loaded_) return;
    // Without a watch list there is nothing to look for in the leaflet.
    if (mode_ == LeafletViewMode::Vyber && !HasWatchList()) {
        ShowRows(BuildLeafletRows(mode_, {}, leaflet_));
        return;
    }
    RunLoader([](const TAlbert_Obj& leaflet, const LeafletProgress& progress,
                 const std::atomic<bool>* stop) { return LoadLeaflet(leaflet, progress, stop); },
              false);
}

template <class Load> void LeafletViewerWindow::RunLoader(Load load, bool storeChosen) {
    QPointer<LeafletViewerWindow> self(this);
    // The window outlives the thread (its destructor joins it), so the thread may read its
    // leaflet object and stop flag; what it reports goes through the window's event queue.
    const LeafletProgress progress = [self](int done, int total) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, done, total]() {
                if (self) self->ShowProgress(done, total);
            },
            Qt::QueuedConnection);
    };
    loader_ = std::thread([this, self, progress, load = std::move(load), storeChosen]() mutable {
        TLeafletLoad result = load(leaflet_, progress, &stop_);
        QMetaObject::invokeMethod(
            self.data(),
            [self, result = std::move(result), storeChosen]() mutable {
                if (self) self->Loaded(std::move(result), storeChosen);
            },
            Qt::QueuedConnection);
    });
}

void LeafletViewerWindow::Loaded(TLeafletLoad load, bool storeChosen) {
    if (loader_.joinable()) loader_.join(); // it has nothing left to do but end
    if (!storeChosen && NeedsStoreChoice(load) && !stop_) {
        // A site that shows no goods has no store chosen yet: choose it in the browser, whose
        // cookies the downloads share, and read those chapters again.
        statusBar()->showMessage(QStringLiteral("Vybírám prodejnu…"));
        leaflet_.SelectStore();
        if (!stop_) {
            RunLoader(
                [load = std::move(load)](const TAlbert_Obj& leaflet,
                                         const LeafletProgress& progress,
                                         const std::atomic<bool>* stop) mutable {
                    ReloadChaptersWithoutGoods(leaflet, load, progress, stop);
                    return std::move(load);
                },
                true);
            return;
        }
    }
    ShowRows(BuildLeafletRows(mode_, load, leaflet_), NothingDownloaded(load), load.Vynechano);
}

void LeafletViewerWindow::ShowProgress(int done, int total) {
    if (loaded_) return;
    statusBar()->showMessage(QStringLiteral("Načítám kapitoly: %1 z %2…").arg(done).arg(total));
}

void LeafletViewerWindow::ShowRows(const std::vector<TLeafletRow>& rows, bool nothingDownloaded,
                                   int skipped) {
    table_->setRowCount(static_cast<int>(rows.size()));
    QFont bold = table_->font();
    bold.setBold(true);
    std::string_view previousChapter;
    bool anyError = false;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const TLeafletRow& row = rows[static_cast<std::size_t>(r)];
        // A chapter is named on its first line only.
        const std::string_view chapter =
            row.Kapitola == previousChapter ? std::string_view() : std::string_view(row.Kapitola);
        previousChapter = row.Kapitola;
        const std::string_view cells[kColumns] = {chapter,      row.Zbozi, row.Cena,
                                                  row.CenaPred, row.Sleva, row.Popis};
        for (int c = 0; c < kColumns; ++c) {
            auto* item = new QTableWidgetItem(ToQString(cells[c]));
            if (c == kCena || c == kCenaPred || c == kSleva)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == kKapitola || (c == kZbozi && (row.Hlidane || row.Chyba))) item->setFont(bold);
            // Watched goods in red, as the leaflet kind draws them; errors in dark red italics.
            if (c == kZbozi && row.Hlidane) item->setForeground(QColor(0xFF, 0x00, 0x00));
            if (c == kZbozi && row.Chyba) {
                item->setForeground(QColor(0xAA, 0x00, 0x00));
                QFont italic = bold;
                italic.setItalic(true);
                item->setFont(italic);
            }
            table_->setItem(r, c, item);
        }
        anyError = anyError || row.Chyba;
    }
    // A line saying what went wrong runs across the price columns, and its length does not
    // widen the goods column.
    table_->clearSpans();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        if (rows[static_cast<std::size_t>(r)].Cena.empty())
            table_->setSpan(r, kZbozi, 1, kColumns - kZbozi);
    columns_->Refit();
    loaded_ = true;
    QString status = QStringLiteral("Hotovo.");
    if (nothingDownloaded)
        status = QStringLiteral("Z letáku se nepodařilo nic stáhnout.");
    else if (anyError)
        status = QStringLiteral("Hotovo, některé části letáku chybí.");
    // A contents list beyond any leaflet is read only so far, and that is said.
    if (skipped > 0)
        status += QStringLiteral(" Přečteno prvních %1 kapitol, dalších %2 vynecháno.")
                      .arg(kLeafletMaxChapters)
                      .arg(skipped);
    statusBar()->showMessage(status);
}
