#pragma once
// The window of the channel overview viewer: a table of the overview lines with a title bar, a
// close button and scroll bars. The schedules are loaded on a thread of their own, so the window
// stays alive while the sites answer.

#include <QMainWindow>

#include <thread>
#include <vector>

#include "kinds/television/viewer/tv_overview.h"

class ColumnStretch;
class QTableWidget;

class TvOverviewWindow : public QMainWindow {
public:
    explicit TvOverviewWindow(TvOverviewMode mode);
    ~TvOverviewWindow() override;
    TvOverviewWindow(const TvOverviewWindow&) = delete;
    TvOverviewWindow& operator=(const TvOverviewWindow&) = delete;

    // Starts loading the schedules; the table is filled when all channels have answered.
    void StartLoading();
    // Fills the table with the lines (Windows-1250).
    void ShowRows(const std::vector<TvOverviewRow>& rows);

private:
    TvOverviewMode mode_;
    QTableWidget* table_;
    ColumnStretch* columns_ = nullptr; // owned by the table
    std::thread loader_;
};
