#pragma once
// TForm_Prehled_Parametru_Spusteni: the overview of the launch keywords. It closes itself after
// one minute (Timer_Konec) or with Esc.

#include <QDialog>
#include <QImage>

#include <string>
#include <vector>

class QFrame;
class QLabel;
class QTimer;

class TForm_Prehled_Parametru_Spusteni : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 420;
    static constexpr int kClientHeight = 310;
    static constexpr int kCloseMs = 60000;

    // `keywords`: the launch keywords (Windows-1250), one line each.
    explicit TForm_Prehled_Parametru_Spusteni(std::vector<std::string> keywords,
                                              QWidget* parent = nullptr);

    QFrame* Panel_Prehled = nullptr;
    QLabel* Image_Prehled = nullptr;
    QTimer* Timer_Konec = nullptr;

    // What the picture shows.
    const QImage& Picture() const { return picture_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Draw();

    std::vector<std::string> keywords_;
    QImage picture_;
};
