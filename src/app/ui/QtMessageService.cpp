#include "app/ui/QtMessageService.h"

#include "app/Recursos.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPushButton>

namespace {
QMessageBox::Icon IconoQt(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The window a box or dialog belongs to: the active one, or when that is hidden (a run's
// progress box put aside while the box is open), the nearest visible window under it.
QWidget* VentanaPadre() {
    QWidget* w = QApplication::activeWindow();
    while (w && !w->isVisible()) w = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    return w;
}

struct Boton {
    MsgAnswer answer;
    const char16_t* text;
    QMessageBox::ButtonRole role;
};
}  // namespace

int AnchoParaTitulo(const QWidget& ventana, const QString& titulo) {
    // The title bar's font is the window manager's, usually a little larger and bolder than
    // the window's; room is left for its icon and buttons.
    QFont fuente = ventana.font();
    fuente.setBold(true);
    return int(QFontMetrics(fuente).horizontalAdvance(titulo) * 1.1) + 130;
}

MsgAnswer QtMessageService::Show(const MsgRequest& request) {
    QMessageBox box(VentanaPadre());
    box.setIcon(IconoQt(request.icon));
    const QString titulo = request.title.isEmpty() ? TituloPrograma() : request.title;
    box.setWindowTitle(titulo);
    box.setTextFormat(Qt::PlainText);
    box.setText(request.text);
    // A box as wide as its title needs, so that the title bar does not cut it (a message box
    // keeps no minimum width of its own: the grid gets an empty row that wide).
    if (auto* rejilla = qobject_cast<QGridLayout*>(box.layout())) {
        const int ancho = AnchoParaTitulo(box, box.windowTitle());
        rejilla->addItem(new QSpacerItem(ancho, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), rejilla->rowCount(), 0, 1,
                         rejilla->columnCount());
    }

    std::vector<Boton> botones;
    switch (request.buttons) {
    case MsgButtons::Ok: botones = {{MsgAnswer::Ok, u"&Aceptar", QMessageBox::AcceptRole}}; break;
    case MsgButtons::OkCancel:
        botones = {{MsgAnswer::Ok, u"&Aceptar", QMessageBox::AcceptRole}, {MsgAnswer::Cancel, u"&Cancelar", QMessageBox::RejectRole}};
        break;
    case MsgButtons::YesNo:
        botones = {{MsgAnswer::Yes, u"&Sí", QMessageBox::YesRole}, {MsgAnswer::No, u"&No", QMessageBox::NoRole}};
        break;
    case MsgButtons::YesNoCancel:
        botones = {{MsgAnswer::Yes, u"&Sí", QMessageBox::YesRole}, {MsgAnswer::No, u"&No", QMessageBox::NoRole},
                   {MsgAnswer::Cancel, u"&Cancelar", QMessageBox::RejectRole}};
        break;
    case MsgButtons::RetryCancel:
        botones = {{MsgAnswer::Retry, u"&Reintentar", QMessageBox::AcceptRole}, {MsgAnswer::Cancel, u"&Cancelar", QMessageBox::RejectRole}};
        break;
    case MsgButtons::AbortRetryIgnore:
        botones = {{MsgAnswer::Abort, u"A&nular", QMessageBox::RejectRole}, {MsgAnswer::Retry, u"&Reintentar", QMessageBox::AcceptRole},
                   {MsgAnswer::Ignore, u"&Ignorar", QMessageBox::AcceptRole}};
        break;
    }
    std::vector<QAbstractButton*> qtBotones;
    for (const Boton& b : botones) qtBotones.push_back(box.addButton(QString::fromUtf16(b.text), b.role));
    box.setDefaultButton(qobject_cast<QPushButton*>(qtBotones.front()));
    if (botones.size() == 1 || request.buttons == MsgButtons::OkCancel || request.buttons == MsgButtons::YesNoCancel ||
        request.buttons == MsgButtons::RetryCancel)
        box.setEscapeButton(qtBotones.back());
    box.exec();
    for (size_t i = 0; i < qtBotones.size(); ++i)
        if (box.clickedButton() == qtBotones[i]) return botones[i].answer;
    return botones.back().answer;
}

QString FiltroQt(const QString& filter) {
    if (!filter.contains(QLatin1Char('|'))) return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (!desc.contains(QLatin1Char('('))) desc += QStringLiteral(" (") + patterns + QLatin1Char(')');
        else desc = desc.left(desc.indexOf(QLatin1Char('('))).trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')');
        out << desc;
    }
    return out.join(QStringLiteral(";;"));
}

namespace {
// The folder last chosen for each kind of file (by its filter), in this run of the program.
QHash<QString, QString>& CarpetasUsadas() {
    static QHash<QString, QString> carpetas;
    return carpetas;
}

QString CarpetaDocumentos() {
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documentos).isDir() ? documentos : QDir::homePath();
}

// Remembers where the user chose a file (nothing when the dialog was cancelled).
QString Recordar(const FileRequest& request, const QString& elegido) {
    if (!elegido.isEmpty()) CarpetasUsadas().insert(request.filter, QFileInfo(elegido).absolutePath());
    return elegido;
}
}  // namespace

QString InicioDialogo(const FileRequest& request) {
    const QFileInfo nombre(request.fileName);
    if (request.initialDir.isEmpty() && nombre.isAbsolute()) return request.fileName;
    QString carpeta = request.initialDir;
    if (carpeta.isEmpty()) carpeta = CarpetasUsadas().value(request.filter);
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) carpeta = CarpetaDocumentos();
    return request.fileName.isEmpty() ? carpeta : QDir(carpeta).filePath(request.fileName);
}

QString QtMessageService::OpenFile(const FileRequest& request) {
    return Recordar(request, QFileDialog::getOpenFileName(VentanaPadre(), request.title, InicioDialogo(request),
                                                          FiltroQt(request.filter), nullptr,
                                                          QFileDialog::DontUseNativeDialog));
}

QString QtMessageService::SaveFile(const FileRequest& request) {
    QFileDialog::Options opciones = QFileDialog::DontUseNativeDialog;
    if (!request.confirmOverwrite) opciones |= QFileDialog::DontConfirmOverwrite;
    return Recordar(request, QFileDialog::getSaveFileName(VentanaPadre(), request.title, InicioDialogo(request),
                                                          FiltroQt(request.filter), nullptr, opciones));
}

void QtMessageService::BusyCursor(bool busy) {
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}
