// How the window's status bar and Compare write the score of a conversion,
// so that both read alike: "Score 12.34".
#pragma once

#include <QCoreApplication>
#include <QString>

namespace morvalen {

inline QString ScoreText(double score) {
    // Two decimals tell apart settings whose pictures look alike.
    constexpr int ScoreDecimals = 2;
    return QCoreApplication::translate("Score", "Score %1").arg(score, 0, 'f', ScoreDecimals);
}

}  // namespace morvalen
