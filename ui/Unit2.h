// The About window: logo, product name, maker's notice, version and OK. Created once,
// hidden, and shown modally as often as asked.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace morvalen {

class TForm2 final : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent);

private:
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Button1;
};

}  // namespace morvalen
