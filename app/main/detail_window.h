#pragma once
// The detail window: one row of a list kind in full, opened modally over the main window by
// Enter and closed by Esc. It draws once, when it is first shown, onto its own see-through
// canvas: the panel, then what the kind that opened it draws (and speaks).

#include <QDialog>
#include <QImage>

#include <atomic>
#include <functional>

#include "common/canvas.h"

class QPlainTextEdit;
class TForm1;

class TForm_Detail : public QDialog {
    Q_OBJECT
public:
    // The main window's outer size, white (see-through) until drawn; `draw` fills it.
    explicit TForm_Detail(TForm1& main, std::function<void(TForm_Detail&)> draw = {});

    // Set by the opener; the first FormActivate clears it and draws.
    bool FirstActivation = false;
    // The synopsis box of the list kinds that have one; hidden until it is shown.
    QPlainTextEdit* Memo_Detail = nullptr;

    void FormActivate();
    void FormKeyDown(int key);

    Canvas& canvas() { return canvas_; }
    const QImage& canvasImage() const { return image_; }
    // Shows the canvas now, every pure-white pixel see-through.
    void Present();

    // Runs `work` on a thread of its own while the window keeps painting, so that a long download
    // or reading never leaves it blank. Meanwhile Esc closes the window at once and sets `stop`,
    // which the work watches to end early; other keys, clicks and the menu's shortcuts are
    // ignored until it is over. True when the window is still open afterwards.
    bool RunWhileOpen(const std::function<void(const std::atomic<bool>& stop)>& work);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TForm1& main_;
    std::function<void(TForm_Detail&)> draw_;
    QImage image_;
    Canvas canvas_;
};

// Opens the detail window of the row under the cursor: modal, destroyed when closed.
void OpenDetailWindow(TForm1& main, const std::function<void(TForm_Detail&)>& draw);
