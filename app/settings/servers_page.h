#pragma once
// The SERVERY page of the settings dialog: the sources of the kinds as Servery.ini holds them
// (web addresses, database and FTP servers with their logins, the waiting times), one source at
// a time beside the list of sources, each with a "Vyzkoušet" button that tries it with the values
// on the page and says in Czech what answered.
//
// A stored password is never shown: its field stays empty, and an empty field keeps it as it is;
// what is typed there replaces it. Saving writes only the changed values (UlozServery).

#include "app/settings/settings_page.h"
#include "common/servers.h"

#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
struct TSourceCheck;

class TServersPage : public QWidget {
    Q_OBJECT
public:
    explicit TServersPage(const std::filesystem::path& programFolder, QWidget* parent = nullptr);

    // The values the page shows now, the stored passwords where their fields are empty.
    TServery Values() const;
    // Saves what changed into Servery.ini; when that fails, says why in a message box and
    // returns false (the values stay on the page).
    bool Save();
    // A trial of a source is under way: the dialog waits before it closes.
    bool Busy() const { return checking_ != 0; }

private:
    struct TextBinding {
        QLineEdit* edit;
        std::function<std::string&(TServery&)> field;
        bool password = false;
        bool site = false; // a web address: blanks and a trailing "/" go
    };
    struct NumberBinding {
        QSpinBox* spin;
        std::function<int&(TServery&)> field;
    };
    struct Source;

    QWidget* AddSource(const char* id, const char* title);
    QLineEdit* AddText(QWidget* source, const char* label, const char* name,
                       std::function<std::string&(TServery&)> field, bool site = false);
    void AddPassword(QWidget* source, const char* name,
                     std::function<std::string&(TServery&)> field);
    void AddNumber(QWidget* source, const char* label, const char* name, int minimum, int maximum,
                   std::function<int&(TServery&)> field);
    void AddWebSource(const char* id, const char* title, std::string TServeryWeb::*address);
    void AddServerSource(const char* id, const char* title,
                         std::function<TServer&(TServery&)> server);
    void AddCheck(QWidget* source, const char* id, std::function<TSourceCheck()> check);
    QWidget* Finish(QWidget* source);

    std::filesystem::path programFolder_;
    TServery stored_; // what Servery.ini gave when the page opened, or at its last save
    int readCode_ = 0;
    QListWidget* list_;
    QStackedWidget* stack_;
    std::vector<TextBinding> texts_;
    std::vector<NumberBinding> numbers_;
    std::vector<QPushButton*> checkButtons_;
    int checking_ = 0;
};
