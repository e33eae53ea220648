// Answers the main window's dialogs in place of a person and records what the
// window asked and showed.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <ostream>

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

    int openCalls = 0;
    QStringList saveFilters;  // one entry per save dialog shown
    QStringList errors;       // messages of the error boxes shown

    std::optional<QString> OpenImageFile() override {
        ++openCalls;
        return Next(openAnswers);
    }
    std::optional<QString> SaveFile(const QString& filter) override {
        saveFilters.push_back(filter);
        return Next(saveAnswers);
    }
    void ShowError(const QString& message) override { errors.push_back(message); }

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
