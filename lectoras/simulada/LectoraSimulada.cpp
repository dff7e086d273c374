/*
 * Simulates a cheque reader by watching a folder for "*.txt" files and turning each one into a
 * signal. The constructor takes the folder from Config.ini through DirectorioImg. Revisar is then
 * driven by a zero-delay single shot, a one-second timer and a directory watcher. Revisar reports
 * changes of activity through LectoraActiva and passes each file, in name order, to LeerFichero.
 * LeerFichero moves the file aside before it parses the first non-blank line into LectoraDatos or
 * LectoraError. Configurar rewrites Config.ini and reads the folder back from it. The flags
 * m_revisando, m_configurando and m_detenida stop passes from overlapping or from running after
 * Detener.
 */
#include "LectoraSimulada.h"

#include <algorithm>

#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

// Codes sent through LectoraError: 2 when the code line does not parse, 3 when a file already read
// cannot be moved out of the folder.
constexpr int kErrorLinea = 2;
constexpr int kErrorFichero = 3;
// The timer also calls Revisar while the watcher holds no path: before the folder exists, or after
// Configurar has cleared the watcher's paths.
constexpr int kSondeoMs = 1000;

// Key "DirectorioImg" of section "LectoraUSB" (names without case); empty when missing.
QString DirectorioImg(const QString& carpetaModelo) {
    // Config.ini is found by listing the folder and comparing names without case, so "CONFIG.INI"
    // matches too; if several files match, the last one listed wins.
    QDir dir(carpetaModelo);
    QString ruta;
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files))
        if (fi.fileName().compare(QLatin1String("Config.ini"), Qt::CaseInsensitive) == 0) ruta = fi.filePath();
    QFile f(ruta);
    // A missing or unreadable file gives an empty folder, and with it an inactive reader.
    if (ruta.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
    bool enSeccion = false;
    for (const QByteArray& bruta : f.readAll().split('\n')) {
        const QString linea = QString::fromLatin1(bruta).trimmed();
        if (linea.startsWith(u'[')) {
            // Every section header resets the flag, so only keys between "[LectoraUSB]" and the
            // next header are read.
            enSeccion = linea.compare(QLatin1String("[LectoraUSB]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const int igual = linea.indexOf(u'=');
        // Comment lines (";" after trimming) and lines without "=" are skipped.
        if (!enSeccion || igual < 0 || linea.startsWith(u';')) continue;
        if (linea.left(igual).trimmed().compare(QLatin1String("DirectorioImg"), Qt::CaseInsensitive) == 0) {
            const QString valor = linea.mid(igual + 1).trimmed();
            if (valor.isEmpty()) return {};
            // Only the first matching key counts. Example: model folder "/m" with value "img"
            // gives "/m/img", and "/x/../img" gives "/img". An empty value means no folder.
            return QDir::isAbsolutePath(valor) ? QDir::cleanPath(valor) : QDir::cleanPath(dir.filePath(valor));
        }
    }
    return {};
}

// "1234,56", "1234.56", "1.234,56": the last separator is the decimal one; the amount is given
// back with the locale's decimal separator and no grouping.
QString ImporteLocal(const QString& texto) {
    // Example "1.234,56": the last ',' is at 5 and the last '.' at 1, so ultimo is 5. entero
    // "1.234" becomes "1234", and the result is "1234", the locale's point, then "56". Text with
    // no separator comes back unchanged.
    const int ultimo = std::max(texto.lastIndexOf(u','), texto.lastIndexOf(u'.'));
    if (ultimo < 0) return texto;
    QString entero = texto.left(ultimo);
    entero.remove(u',').remove(u'.');
    return entero + QLocale().decimalPoint() + texto.mid(ultimo + 1);
}

}  // namespace

LectoraSimulada::LectoraSimulada(const QString& carpetaModelo, QObject* padre)
    : QObject(padre), m_carpetaModelo(carpetaModelo), m_carpeta(DirectorioImg(carpetaModelo)) {
    // The first state comes from the folder, so the first Revisar emits LectoraActiva only if that
    // state has changed since.
    m_activa = !m_carpeta.isEmpty() && QDir(m_carpeta).exists();
    connect(&m_vigia, &QFileSystemWatcher::directoryChanged, this, &LectoraSimulada::Revisar);
    connect(&m_sondeo, &QTimer::timeout, this, &LectoraSimulada::Revisar);
    m_sondeo.start(kSondeoMs);
    // Files already waiting are read once the owner has connected to the signals.
    QTimer::singleShot(0, this, &LectoraSimulada::Revisar);
}

void LectoraSimulada::Detener() {
    // Nothing in this class clears the flag. From now on Revisar returns at once, its file loop
    // stops before the next file, and LectorActivo answers false.
    m_detenida = true;
    m_sondeo.stop();
    // The check keeps removePaths from being called with an empty list, which Qt only answers with
    // a warning.
    if (!m_vigia.directories().isEmpty()) m_vigia.removePaths(m_vigia.directories());
}

// Modal window. The Aceptar handler checks the text, creates the folder and writes Config.ini, and
// closes the window only when all three succeed. Any failure shows its reason in aviso and keeps
// the window open. salida gets the folder in force afterwards, which Cancelar leaves unchanged.
void LectoraSimulada::Configurar(QString& salida) {
    QDialog dlg;
    dlg.setObjectName(QStringLiteral("frmConfigLectoraSimulada"));
    dlg.setWindowTitle(QString::fromUtf8("Configuración de la Lectora simulada"));
    dlg.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
    auto* caja = new QVBoxLayout(&dlg);
    auto* etiqueta = new QLabel(QString::fromUtf8("Carpeta en la que se dejan los ficheros con la línea de código:"), &dlg);
    auto* carpeta = new QLineEdit(m_carpeta, &dlg);
    carpeta->setObjectName(QStringLiteral("txtCarpeta"));
    // Wide enough for the folder it shows (within reason), and never under 60 characters.
    carpeta->setMinimumWidth(std::min(900, std::max(carpeta->fontMetrics().averageCharWidth() * 60,
                                                    carpeta->fontMetrics().horizontalAdvance(m_carpeta) + 24)));
    etiqueta->setBuddy(carpeta);
    auto* aviso = new QLabel(&dlg);
    aviso->setObjectName(QStringLiteral("lblAviso"));
    aviso->setWordWrap(true);
    auto* botones = new QDialogButtonBox(&dlg);
    QPushButton* aceptar = botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    botones->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cmdCancelar"));
    caja->addWidget(etiqueta);
    caja->addWidget(carpeta);
    caja->addWidget(aviso);
    caja->addWidget(botones);
    caja->setSizeConstraint(QLayout::SetFixedSize);
    QObject::connect(botones, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    QObject::connect(botones, &QDialogButtonBox::accepted, &dlg, [&] {
        const QString texto = carpeta->text().trimmed();
        // The text must survive a Latin-1 round trip, because it is written as Latin-1 and
        // DirectorioImg reads it back with fromLatin1. A newline would split the INI line.
        if (texto.isEmpty() || QString::fromLatin1(texto.toLatin1()) != texto || texto.contains(u'\n')) {
            aviso->setText(QString::fromUtf8("Escriba una carpeta (sin caracteres fuera del juego latino)."));
            return;
        }
        // A relative path is resolved against the model folder, as DirectorioImg does, so the
        // folder created is the one that will be read. The file itself keeps the text as typed.
        const QString ruta = QDir::isAbsolutePath(texto) ? QDir::cleanPath(texto) : QDir::cleanPath(QDir(m_carpetaModelo).filePath(texto));
        if (!QDir().mkpath(ruta)) {
            aviso->setText(QString::fromUtf8("No se puede crear la carpeta ") + ruta + QLatin1Char('.'));
            return;
        }
        // QSaveFile replaces Config.ini only on commit, so a failed write leaves the old file. A
        // successful one holds only this section.
        QSaveFile f(QDir(m_carpetaModelo).filePath(QStringLiteral("Config.ini")));
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(QByteArray("[LectoraUSB]\r\n; Carpeta en la que se dejan los ficheros de l\xED" "nea de c\xF3" "digo.\r\nDirectorioImg=") +
                    texto.toLatin1() + "\r\n") < 0 ||
            !f.commit()) {
            aviso->setText(QString::fromUtf8("No se puede escribir la configuración en ") + m_carpetaModelo + QLatin1Char('.'));
            return;
        }
        dlg.accept();
    });
    // Timer and watcher still fire inside the window's nested event loop; this flag makes Revisar
    // ignore them.
    m_configurando = true;
    const bool aceptada = dlg.exec() == QDialog::Accepted;
    m_configurando = false;
    if (aceptada) {
        // The new folder is watched from the next look on.
        if (!m_vigia.directories().isEmpty()) m_vigia.removePaths(m_vigia.directories());
        // The folder is read back from the file just written, not taken from the box. m_activa is
        // left alone, so the next Revisar emits LectoraActiva if the new folder's state differs.
        m_carpeta = DirectorioImg(m_carpetaModelo);
    }
    salida = m_carpeta;
}

bool LectoraSimulada::LectorActivo() {
    return !m_detenida && !m_carpeta.isEmpty() && QDir(m_carpeta).exists();
}

void LectoraSimulada::Revisar() {
    // A message box shown by a receiver runs a nested loop: no second pass meanwhile.
    if (m_detenida || m_revisando || m_configurando) return;
    m_revisando = true;
    // Fin clears m_revisando on every way out, including the early returns in the loop and
    // exceptions.
    struct Fin { bool& b; ~Fin() { b = false; } } fin{m_revisando};
    const bool activa = LectorActivo();
    if (activa != m_activa) {
        m_activa = activa;
        emit LectoraActiva(activa);
    }
    if (!activa) return;
    // The folder is watched only while active. After Configurar clears the paths, the new folder
    // is added here.
    if (!m_vigia.directories().contains(m_carpeta)) m_vigia.addPath(m_carpeta);
    // Renamed files end in ".leido" and no longer match "*.txt", so each file is delivered once.
    const QFileInfoList ficheros = QDir(m_carpeta).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QFileInfo& fi : ficheros) {
        // A receiver may call Detener from a signal, so the flag is checked before each file.
        if (m_detenida) return;
        LeerFichero(fi.filePath());
    }
}

void LectoraSimulada::LeerFichero(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return;  // still being written: the next look reads it
    const QString contenido = QString::fromUtf8(f.readAll());
    f.close();
    // Read once: out of the way before anything is delivered.
    const QString leido = ruta + QStringLiteral(".leido");
    // QFile::rename fails when the target exists, so an earlier ".leido" of the same name is
    // removed first. If renaming still fails, the file is deleted instead; only when both fail is
    // error 3 raised and the reader stopped.
    QFile::remove(leido);
    if (!QFile::rename(ruta, leido) && !QFile::remove(ruta)) {
        emit LectoraError(kErrorFichero, QString::fromUtf8("No se puede retirar el fichero leído ") + ruta);
        Detener();
        return;
    }

    QString linea;
    for (const QString& l : contenido.split(u'\n'))
        if (!l.trimmed().isEmpty()) {
            linea = l.trimmed();
            break;
        }
    const QStringList campos = linea.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (!campos.isEmpty() && campos[0].compare(QLatin1String("ERROR"), Qt::CaseInsensitive) == 0) {
        // "ERROR 7 no lee" gives code 7 and "no lee". A code that is not a number gives 0.
        emit LectoraError(campos.value(1).toInt(), QStringList(campos.mid(2)).join(u' '));
        return;
    }
    QDate fecha;
    if (campos.size() >= 7) fecha = QDate::fromString(campos[6], QStringLiteral("dd/MM/yyyy"));
    // Accepts 5 to 7 fields, and the 7th must be a valid dd/MM/yyyy date. An empty file gives no
    // fields and so error 2. Example: "12 0049 0001 123 - 10,50" is 6 fields, with TipoDoc empty
    // and no FechaVto.
    if (campos.size() < 5 || campos.size() > 7 || (campos.size() == 7 && !fecha.isValid())) {
        emit LectoraError(kErrorLinea, QString::fromUtf8("Línea de código ilegible en ") + QFileInfo(ruta).fileName());
        return;
    }
    QVariantMap dato;
    dato.insert(QStringLiteral("NumDoc"), campos[0]);
    dato.insert(QStringLiteral("Entidad"), campos[1]);
    dato.insert(QStringLiteral("Oficina"), campos[2]);
    dato.insert(QStringLiteral("Cuenta"), campos[3]);
    dato.insert(QStringLiteral("TipoDoc"), campos[4] == QLatin1String("-") ? QString() : campos[4]);
    dato.insert(QStringLiteral("Importe"), campos.size() >= 6 ? ImporteLocal(campos[5]) : QString());
    // The date is passed on in ISO form (yyyy-MM-dd), or empty when not given.
    dato.insert(QStringLiteral("FechaVto"), fecha.isValid() ? fecha.toString(Qt::ISODate) : QString());
    emit LectoraDatos(dato);
}
