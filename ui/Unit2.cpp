#include "ui/Unit2.h"

#include <QLabel>
#include <QPushButton>

#include "ui/artwork.h"
#include "ui/product_names.h"
#include "ui/window_font.h"

namespace morvalen {
namespace {

// Inside of the window; the frame around it is the desktop's.
// The version line below the notice makes the window one line taller.
constexpr QSize ClientSize(155, 202);
constexpr QRect Image1Place(26, 2, 105, 121);
constexpr QRect Label1Place(0, 128, 155, 13);
constexpr QRect Label2Place(6, 144, 139, 13);
constexpr QRect VersionPlace(6, 160, 139, 13);
constexpr QRect Button1Place(38, 176, 75, 25);

}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("About %1").arg(QString::fromUtf8(ProductName)));
    setFont(WindowFont());
    setFixedSize(ClientSize);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Image1Place);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(PaintLogo());

    Label1 = new QLabel(QString::fromUtf8(ProductName), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Label1Place);
    Label1->setAlignment(Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    Label2 = new QLabel(QString::fromUtf8(MakerNotice), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(Label2Place);
    Label2->setAlignment(Qt::AlignCenter);

    auto* version = new QLabel(tr("Version %1").arg(QString::fromLatin1(Version)), this);
    version->setObjectName(QStringLiteral("VersionLabel"));
    version->setGeometry(VersionPlace);
    version->setAlignment(Qt::AlignCenter);

    Button1 = new QPushButton(tr("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(Button1Place);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace morvalen
