/*
 * Keeps the access layer's progress steps in one module-wide view pointer and one table of
 * messages per depth. ProgressPush shows a message and goes one level deeper. ProgressPop restores
 * the caption of the level beneath or, at depth 0, clears the table and closes the window. Pushes
 * and pops must pair. A failed Show turns ShowProgress off for that connection, so its later calls
 * do nothing.
 */
#include "db/sql_progress.h"

#include "db/sql.h"

#include <array>

namespace {

TSQLProgressView* view = nullptr;
// The message of each level, 1..kSqlProgressLevels, for the window open now.
std::array<std::string, kSqlProgressLevels + 1> levels;

} // namespace

void SetSqlProgressView(TSQLProgressView* progressView) {
    view = progressView;
}

void ProgressPush(TSQL& sql, const std::string& message) {
    if (!sql.ShowProgress) return;
    if (!view || !view->Show(message)) {
        sql.ShowProgress = false;
        return;
    }
    ++sql.ProgressDepth;
    if (sql.ProgressDepth <= kSqlProgressLevels) levels[sql.ProgressDepth] = message;
}

void ProgressPop(TSQL& sql) {
    if (!sql.ShowProgress) return;
    --sql.ProgressDepth;
    // Popping from depth 102 to 101 shows an empty caption, because levels above 100 are not kept.
    if (sql.ProgressDepth > 0) {
        if (view)
            view->SetCaption(sql.ProgressDepth <= kSqlProgressLevels ? levels[sql.ProgressDepth]
                                                                     : std::string());
        return;
    }
    // The window goes; the next one starts without messages.
    levels.fill(std::string());
    if (view) view->Close();
}

void ProgressSetText(TSQL& sql, const std::string& message) {
    if (sql.ShowProgress && view && view->Shown()) view->SetCaption(message);
}

void ShowCancelButton(TSQL& sql) {
    if (!sql.ShowProgress || sql.ProgressDepth <= 0 || !view) return;
    view->OfferCancel();
}

bool ProgressTakeCancelled(TSQL& sql) {
    if (!sql.ShowProgress || !view) return false;
    return view->TakeCancelled();
}
