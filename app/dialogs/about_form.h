#pragma once
// TForm_About: the about window, a framed panel with the program's notice on a see-through
// window. Esc or a click closes it.

#include <QDialog>
#include <QImage>

class TForm_About : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 500;
    static constexpr int kClientHeight = 100;

    explicit TForm_About(QWidget* parent = nullptr);

    // What the window shows; its white pixels are see-through.
    const QImage& Picture() const { return picture_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FormActivate();

    QImage picture_;
    bool firstActivation_ = true;
};
