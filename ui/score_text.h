// How the window's status bar and Compare write the score of a conversion,
// so that both read alike: "Score 12.34 (fair)". The word puts the number on
// a scale; its bounds are where photos convert per cell at their best (about
// 4 to 11), in the best three colours (about 9 to 14), and in three colours
// that do not suit the picture (above 30).
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <array>

namespace morvalen {

struct ScoreGrade {
    double below;  // scores below this, and at least the grade before's
    const char* word;
};
inline constexpr std::array<ScoreGrade, 4> ScoreGrades = {{
    {6, "very close"},
    {12, "close"},
    {20, "fair"},
    {30, "rough"},
}};
inline constexpr const char* FarOff = "far off";

inline QString ScoreWord(double score) {
    for (const ScoreGrade& grade : ScoreGrades)
        if (score < grade.below) return QCoreApplication::translate("Score", grade.word);
    return QCoreApplication::translate("Score", FarOff);
}

// The grades with their bounds, "below 6 very close, …, from 30 on far off".
inline QString ScoreScale() {
    QStringList parts;
    for (const ScoreGrade& grade : ScoreGrades)
        parts << QCoreApplication::translate("Score", "below %1 %2").arg(grade.below).arg(ScoreWord(grade.below - 1));
    parts << QCoreApplication::translate("Score", "from %1 on %2").arg(ScoreGrades.back().below).arg(ScoreWord(ScoreGrades.back().below));
    return parts.join(QStringLiteral(", "));
}

inline QString ScoreText(double score) {
    // Two decimals tell apart settings whose pictures look alike.
    constexpr int ScoreDecimals = 2;
    return QCoreApplication::translate("Score", "Score %1 (%2)").arg(score, 0, 'f', ScoreDecimals).arg(ScoreWord(score));
}

}  // namespace morvalen
