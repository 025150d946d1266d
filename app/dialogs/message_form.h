#pragma once
// TMessageForm: the window of MessageBoxCZ. The constructor lays the box out completely (label,
// icon, buttons, size and place on the screen) and arms the countdown; exec() shows it.

#include <QDialog>
#include <array>
#include <cstdint>
#include <string_view>

class QLabel;
class QPushButton;
class QTimer;

class QScrollArea;

class TMessageForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kButtonCount = 9;
    static constexpr int kButtonWidth = 85;
    static constexpr int kButtonHeight = 25;
    static constexpr int kMinClientWidth = 155;

    TMessageForm(std::string_view text, std::uint8_t type, std::uint16_t buttons, int helpContext,
                 int timeoutSeconds, int timeoutResult, QWidget* parent = nullptr);

    // Components, named as in the form (their object names are the same).
    QLabel* Label1 = nullptr;
    // Holds Label1 when its text is taller than the screen leaves room for; nullptr otherwise.
    QScrollArea* Label1Scroll = nullptr;
    std::array<QLabel*, 4> Images{};                  // Image1 … Image4
    std::array<QPushButton*, kButtonCount> Buttons{}; // BitBtn1 … BitBtn9
    QTimer* Timer_Cekani = nullptr;

    // The button that answers Esc, nullptr when the set has none.
    QPushButton* CancelButton() const { return cancel_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void LayOut(const QString& text, std::uint16_t buttons);

    QPushButton* cancel_ = nullptr;
    int helpContext_ = 0;
};

// The title of a message type: "Varování", "Chyba", "Hlasovnik", "Potvrzení", or empty.
QString MessageTypeTitle(std::uint8_t type);
// Program text for a dialog: a CR, LF or CR LF is one line break.
QString DialogText(std::string_view text);
