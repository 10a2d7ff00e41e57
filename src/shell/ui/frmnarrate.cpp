#include "shell/ui/frmnarrate.h"

#include "platform/ui/keys.h"
#include "shell/ui/mainwindow.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace wf {

namespace {

constexpr double Margin = 200;

} // namespace

frmNarrate::frmNarrate(MainWindow& main)
{
    setObjectName(QStringLiteral("frmNarrate"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(palette);
    lblNarrate = new QLabel(this);
    lblNarrate->setObjectName(QStringLiteral("lblNarrate"));
    QFont font = lblNarrate->font();
    font.setBold(true);
    font.setPointSize(12);
    lblNarrate->setFont(font);
    QMdiSubWindow* frame = main.mdiArea()->addSubWindow(this, Qt::FramelessWindowHint);
    frame->setSystemMenu(nullptr);
    connect(this, &Form::unloaded, frame, &QObject::deleteLater);
}

void frmNarrate::setNarration(const QString& text)
{
    lblNarrate->setText(text);
    const QSize size = QFontMetrics(lblNarrate->font()).size(Qt::TextSingleLine, text);
    const double labelWidth = size.width() * 15.0;
    const double labelHeight = size.height() * 15.0;
    placeTwips(lblNarrate, Margin, Margin, labelWidth, labelHeight);
    const double width = labelWidth + 2 * Margin;
    const double height = labelHeight + 2 * Margin;
    setTwipsGeometry((DesignWidth - width) / 2, (DesignHeight - height) / 2, width, height);
    Show();
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->raise();
}

QString frmNarrate::narration() const
{
    return lblNarrate->text();
}

frmNarrate& NarrateWindow(MainWindow& main)
{
    if (auto* loaded = qobject_cast<frmNarrate*>(Form::findLoaded(QStringLiteral("frmNarrate"))))
        return *loaded;
    return *new frmNarrate(main);
}

} // namespace wf
