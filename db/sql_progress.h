#pragma once
// The progress window of the access layer (`SQLOkno`): the database step under way and, while the
// layer waits for a server, a cancel button. Every operation does nothing unless the connection's
// ShowProgress is set.

#include <functional>
#include <string>

#include <QWidget>

struct TSQL;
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
    static constexpr int kStackSize = 100;
    std::string Stack[kStackSize + 1]; // levels 1..100

    void SetCaption(const std::string& text);
    std::string Caption() const;

    void BitBtn_StornoClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The window while it exists (nullptr otherwise).
TSQLOkno* SQLOkno();

void ProgressPush(TSQL& sql, const std::string& message);
void ProgressPop(TSQL& sql);
void ShowCancelButton(TSQL& sql);
// Sets the current message without changing the depth.
void ProgressSetText(TSQL& sql, const std::string& message);
// True once when the user has confirmed cancelling; the flag is cleared.
bool ProgressTakeCancelled(TSQL& sql);

// True when `point` lies strictly inside `rect` (a point on the edge is outside).
bool SqlStrictlyInside(const QRect& rect, const QPoint& point);

// How the cancel button asks its question; true for Yes. The default is the Czech confirmation
// (ConfirmCZ, warning); tests answer it themselves.
using TSQLConfirm = std::function<bool(const std::string& question)>;
void SetSqlCancelConfirmation(TSQLConfirm confirm);
