// The yardstick of the start-up benchmark: the least a Qt program does to show a frameless,
// stay-on-top 400 × 400 window with a dark circle in its middle. Esc closes it.

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace {

class CircleWindow : public QWidget {
public:
    CircleWindow()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
        setWindowTitle(QStringLiteral("HLASOVNIK"));
        setFixedSize(400, 400);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QPen(QColor(0x22, 0x22, 0x22), 14));
        painter.setBrush(QColor(0x22, 0x22, 0x22));
        painter.drawEllipse(QPoint(200, 200), 150, 150);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) close();
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CircleWindow window;
    window.show();
    return app.exec();
}
