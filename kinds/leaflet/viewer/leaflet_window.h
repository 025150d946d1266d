#pragma once
// The window of the leaflet viewer: a table of the leaflet's goods with a title bar, a close
// button and scroll bars. The chapters are read on a thread of their own, so the window stays
// alive while the leaflet site answers; only the store choice, which needs the browser, runs on
// the window thread (it keeps the window alive itself).

#include <QMainWindow>

#include <atomic>
#include <thread>
#include <vector>

#include "kinds/leaflet/viewer/leaflet_overview.h"

class ColumnStretch;
class QTableWidget;

class LeafletViewerWindow : public QMainWindow {
public:
    explicit LeafletViewerWindow(LeafletViewMode mode);
    ~LeafletViewerWindow() override;
    LeafletViewerWindow(const LeafletViewerWindow&) = delete;
    LeafletViewerWindow& operator=(const LeafletViewerWindow&) = delete;

    // Starts reading the leaflet; the table is filled when every chapter has answered.
    void StartLoading();
    // True once the table shows the leaflet (or what went wrong).
    bool IsLoaded() const { return loaded_; }
    // Fills the table with the lines; the status line says what came of the reading, and that
    // nothing at all could be downloaded when `nothingDownloaded`.
    void ShowRows(const std::vector<TLeafletRow>& rows, bool nothingDownloaded = false,
                  int skipped = 0);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs `load` on the loading thread and hands its result to Loaded on the window thread.
    template <class Load> void RunLoader(Load load, bool storeChosen);
    void Loaded(TLeafletLoad load, bool storeChosen);
    void ShowProgress(int done, int total);

    LeafletViewMode mode_;
    TAlbert_Obj leaflet_; // this week's leaflet; copies of it read the chapters
    QTableWidget* table_;
    ColumnStretch* columns_ = nullptr; // owned by the table
    std::thread loader_;
    std::atomic<bool> stop_{false};
    bool loaded_ = false;
};
