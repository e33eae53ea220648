// Answers the main window's dialogs in place of a person and records what the
// window asked and showed.
#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "ui/user_dialogs.h"

// Lets GoogleTest show QString and QStringList values as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{';
    for (const QString& text : texts) *out << " \"" << text.toStdString() << '"';
    *out << " }";
}

namespace morvalen::testing {

struct FakeDialogs final : UserDialogs {
    // Answers given in order; a null QString or an empty queue answers like Cancel.
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    std::deque<QString> paletteAnswers;
    std::deque<bool> replaceAnswers;  // an empty queue answers No
    std::deque<double> scaleAnswers;  // an empty queue answers like Cancel
    std::deque<EmulatorChoice> emulatorAnswers;  // an empty queue answers like Cancel
    std::deque<NetworkChoice> networkAnswers;    // an empty queue answers like Cancel
    std::deque<QuitAnswer> quitAnswers;  // an empty queue answers Cancel
    std::deque<bool> discardAnswers;     // an empty queue answers No
    std::deque<int> spriteColorAnswers;  // an empty queue answers like Cancel
    std::deque<QString> diskPictureAnswers;  // an empty queue answers like Cancel
    std::vector<QStringList> diskPictureQuestions;  // the pictures each question offered
    int discardQuestions = 0;
    QStringList spriteColorQuestions;  // the files asked about

    int openCalls = 0;
    QStringList saveTitles;        // one entry per save dialog shown
    QStringList saveFilters;       // one entry per save dialog shown
    QStringList proposedNames;     // the name each save dialog started from
    QStringList replaceQuestions;  // the files the window asked about replacing
    QStringList errors;            // messages of the error boxes shown
    QStringList warnings;          // messages of the warning boxes shown
    int emulatorCalls = 0;         // emulator settings dialogs shown
    // What each network settings dialog started from, and where it said the password goes.
    std::vector<std::pair<NetworkChoice, PasswordPlace>> networkQuestions;
    int quitQuestions = 0;         // times the window asked before quitting
    std::vector<double> scaleOffers;  // the scale each scale dialog started from
    // Run while an error box would be open, as a person reads it.
    std::function<void()> whileErrorShown;

    std::optional<QString> OpenImageFile() override {
        ++openCalls;
        return Next(openAnswers);
    }
    std::optional<QString> OpenPaletteFile() override { return Next(paletteAnswers); }
    std::optional<QString> SaveFile(const QString& title, const QString& filter, const QString& proposed) override {
        saveTitles.push_back(title);
        saveFilters.push_back(filter);
        proposedNames.push_back(proposed);
        return Next(saveAnswers);
    }
    bool ConfirmReplace(const QString& path) override {
        replaceQuestions.push_back(path);
        if (replaceAnswers.empty()) return false;
        const bool answer = replaceAnswers.front();
        replaceAnswers.pop_front();
        return answer;
    }
    std::optional<double> AskScale(double current, double minimum, double maximum) override {
        scaleOffers.push_back(current);
        if (scaleAnswers.empty()) return std::nullopt;
        const double answer = std::clamp(scaleAnswers.front(), minimum, maximum);  // as the spin box keeps it
        scaleAnswers.pop_front();
        return answer;
    }
    std::optional<EmulatorChoice> AskEmulator(const EmulatorChoice&) override {
        ++emulatorCalls;
        if (emulatorAnswers.empty()) return std::nullopt;
        const EmulatorChoice answer = emulatorAnswers.front();
        emulatorAnswers.pop_front();
        return answer;
    }
    std::optional<NetworkChoice> AskNetwork(const NetworkChoice& current, PasswordPlace place) override {
        networkQuestions.emplace_back(current, place);
        if (networkAnswers.empty()) return std::nullopt;
        const NetworkChoice answer = networkAnswers.front();
        networkAnswers.pop_front();
        return answer;
    }
    QuitAnswer AskQuitUnsaved() override {
        ++quitQuestions;
        if (quitAnswers.empty()) return {};
        const QuitAnswer answer = quitAnswers.front();
        quitAnswers.pop_front();
        return answer;
    }
    bool ConfirmDiscardTouchUps() override {
        ++discardQuestions;
        if (discardAnswers.empty()) return false;
        const bool answer = discardAnswers.front();
        discardAnswers.pop_front();
        return answer;
    }
    std::optional<int> AskSpriteColor(const QString& file) override {
        spriteColorQuestions.push_back(file);
        if (spriteColorAnswers.empty()) return std::nullopt;
        const int answer = spriteColorAnswers.front();
        spriteColorAnswers.pop_front();
        return answer;
    }
    std::optional<QString> AskDiskPicture(const QString&, const QStringList& pictures) override {
        diskPictureQuestions.push_back(pictures);
        return Next(diskPictureAnswers);
    }
    void ShowError(const QString& message) override {
        errors.push_back(message);
        if (whileErrorShown) whileErrorShown();
    }
    void ShowWarning(const QString& message) override { warnings.push_back(message); }

private:
    static std::optional<QString> Next(std::deque<QString>& answers) {
        if (answers.empty()) return std::nullopt;
        const QString answer = answers.front();
        answers.pop_front();
        if (answer.isNull()) return std::nullopt;
        return answer;
    }
};

}  // namespace morvalen::testing
