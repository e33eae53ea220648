#include "ui/using_help.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/product_names.h"

namespace morvalen {
namespace {

constexpr const char* ReadmeResource = ":/help/README.md";
// The README's pictures that are built in beside it, by their paths in it.
constexpr const char* HelpResources = ":/help";
constexpr const char* UseHeading = "## Using the desktop program";
// The window's size in average characters and lines of its font.
constexpr int HelpColumns = 90;
constexpr int HelpLines = 40;

}  // namespace

QString BuiltInReadme() {
    QFile file(QString::fromLatin1(ReadmeResource));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QString UseSection(const QString& readme) {
    const QString heading = QString::fromLatin1(UseHeading);
    qsizetype start = readme.startsWith(heading) ? 0 : readme.indexOf(QLatin1Char('\n') + heading);
    if (start < 0) return {};
    if (readme.at(start) == QLatin1Char('\n')) ++start;
    const qsizetype end = readme.indexOf(QStringLiteral("\n## "), start + heading.size());
    QString section = readme.mid(start, end < 0 ? -1 : end - start);
    static const QRegularExpression picture(QStringLiteral("^!\\[[^\\]]*\\]\\(([^)]*)\\)[ \\t]*$"),
                                            QRegularExpression::MultilineOption);
    for (qsizetype at = 0;;) {
        const QRegularExpressionMatch found = picture.match(section, at);
        if (!found.hasMatch()) break;
        const bool builtIn = QFile::exists(QString::fromLatin1(HelpResources) + QLatin1Char('/') + found.captured(1));
        if (builtIn) {
            at = found.capturedEnd();
        } else {
            section.remove(found.capturedStart(), found.capturedLength());
            at = found.capturedStart();
        }
    }
    return section.trimmed() + QLatin1Char('\n');
}

void ShowUseSection(QWidget* parent) {
    auto* window = new QDialog(parent);
    window->setObjectName(QStringLiteral("UsingWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QObject::tr("Using %1").arg(QString::fromUtf8(ProductName)));
    auto* text = new QTextBrowser(window);
    text->setObjectName(QStringLiteral("UsingText"));
    text->setOpenExternalLinks(true);
    text->setSearchPaths({QString::fromLatin1(HelpResources)});
    text->setMarkdown(UseSection(BuiltInReadme()));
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
