#pragma once
// The columns of a list window that widen with it: sized to their contents, and whatever room the
// window has beyond that shared out among the text columns in proportion to their contents, on
// every resize. In a window narrower than the contents the columns keep their content widths and
// the list scrolls sideways.

#include <QObject>

#include <vector>

class QEvent;
class QTableView;
class QWidget;

class ColumnStretch : public QObject {
public:
    // Lives as long as the table (its parent); `stretching` are the columns that share the room.
    ColumnStretch(QTableView* table, std::vector<int> stretching);

    // After the contents changed: the columns sized to them again, then widened to the window.
    void Refit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply();

    QTableView* table_;
    QWidget* viewport_;
    std::vector<int> stretching_;
    std::vector<int> content_; // each column's width for its contents
};
