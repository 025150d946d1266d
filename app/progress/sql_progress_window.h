#pragma once
// The progress window of the database access layer (`SQLOkno`): the database step under way and,
// while the layer waits for a server, a cancel button. It is the layer's progress view
// (db/sql_progress.h), installed with the program's other core windows (core_windows.h).

#include <functional>
#include <string>

#include <QWidget>

#include "db/sql_progress.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QFrame;

class TSQLOkno : public QWidget {
    Q_OBJECT
public:
    explicit TSQLOkno(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* Label0 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QProgressBar* Gauge2 = nullptr;
    QPushButton* BitBtn_Storno = nullptr;
    QLabel* PanelCaption = nullptr; // Panel1's caption

    bool Cancelled = false;

    void SetCaption(const std::string& text);
    std::string Caption() const;

    void BitBtn_StornoClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The window while it exists (nullptr otherwise).
TSQLOkno* SQLOkno();

// The access layer's progress view: one TSQLOkno while the layer shows a step.
class TSQLProgressWindow : public TSQLProgressView {
public:
    bool Show(const std::string& message) override;
    void SetCaption(const std::string& message) override;
    bool Shown() const override;
    void Close() override;
    void OfferCancel() override;
    bool TakeCancelled() override;
};

// True when `point` lies strictly inside `rect` (a point on the edge is outside).
bool SqlStrictlyInside(const QRect& rect, const QPoint& point);

// How the cancel button asks its question; true for Yes. The default is the Czech confirmation
// (ConfirmCZ, warning); tests answer it themselves.
using TSQLConfirm = std::function<bool(const std::string& question)>;
void SetSqlCancelConfirmation(TSQLConfirm confirm);
