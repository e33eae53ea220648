#include "ui/using_help.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/product_names.h"

namespace morvalen {
namespace {

constexpr const char* HelpResource = ":/help/using.md";
// The pictures it shows are built in beside it.
constexpr const char* HelpPictures = ":/help";
// The window's size in average characters and lines of its font.
constexpr int HelpColumns = 90;
constexpr int HelpLines = 40;

}  // namespace

QString WindowHelp() {
    QFile file(QString::fromLatin1(HelpResource));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

void ShowWindowHelp(QWidget* parent) {
    auto* window = new QDialog(parent);
    window->setObjectName(QStringLiteral("UsingWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QObject::tr("Using %1").arg(QString::fromUtf8(ProductName)));
    auto* text = new QTextBrowser(window);
    text->setObjectName(QStringLiteral("UsingText"));
    text->setOpenExternalLinks(true);
    text->setSearchPaths({QString::fromLatin1(HelpPictures)});
    text->setMarkdown(WindowHelp());
    const QFontMetrics metrics = text->fontMetrics();
    window->resize(metrics.averageCharWidth() * HelpColumns, metrics.lineSpacing() * HelpLines);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(text);
    layout->addWidget(buttons);
    window->show();
}

}  // namespace morvalen
