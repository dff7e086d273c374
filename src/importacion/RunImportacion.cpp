#include "importacion/RunImportacion.h"

#include "app/CodePages.h"
#include "clients/CClientesDB.h"
#include "data/ModoFicheros.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

AppError ImportacionDeshecha(const AppError& error) {
    return AppError(error.Number, error.Description + QStringLiteral("\r\n") + kMsgDeshecha, error.Source);
}

AjustesImportacion AjustesDeLaSalida(SalidaImportacion& salida) {
    AjustesImportacion a;
    a.filtro = [&salida](const QString& texto) { return salida.Filtrar(texto); };
    a.asociarCuenta = [&salida](const QString& titular, const QString& cliente) {
        return salida.Mensaje({CClientesDB::PreguntaAsociar(titular, cliente), MsgButtons::YesNo, MsgIcon::Question,
                               CClientesDB::TituloPreguntaAsociar()}) == MsgAnswer::Yes;
    };
    return a;
}

QDate FechaEnvio(const QString& ddmmaa, const QDate& hoy) {
    if (ddmmaa.size() != 6) return {};
    for (QChar ch : ddmmaa)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return {};
    const int d = ddmmaa.left(2).toInt();
    const int m = ddmmaa.mid(2, 2).toInt();
    const int aa = ddmmaa.mid(4, 2).toInt();
    const int base = hoy.isValid() ? hoy.year() : QDate::currentDate().year();
    int anio = base - base % 100 + aa;
    if (anio > base + 50) anio -= 100;
    else if (anio <= base - 50) anio += 100;
    const QDate fecha(anio, m, d);
    return fecha.isValid() ? fecha : QDate();
}

bool FamiliaValida(const QString& familia, const QString& familias) {
    if (familia.size() != 2) return false;
    for (const QStringView f : QStringView(familias).tokenize(QLatin1Char('~'), Qt::SkipEmptyParts))
        if (f == familia) return true;
    return false;
}

QString RutaFicheroErr(const QString& rutaEntrada) {
    const QFileInfo info(rutaEntrada);
    const QString nombre = info.fileName();
    const int punto = nombre.indexOf(QLatin1Char('.'));
    QString err = punto >= 0 ? nombre.left(punto + 1) + QStringLiteral("err") : nombre + QStringLiteral(".err");
    if (err == nombre) err = nombre + QStringLiteral(".err");
    return info.dir().filePath(err);
}

bool EscribirFicheroErr(const QString& rutaEntrada, const QString& texto) {
    QSaveFile f(RutaFicheroErr(rutaEntrada));
    if (!f.open(QIODevice::WriteOnly)) return false;
    // The client names, accounts and amounts it holds are no more readable than the database.
    f.setPermissions(PermisosFicheros());
    f.write(CodePages::TextoAAnsi(texto + QStringLiteral("\r\n")));
    return f.commit();
}

AppError ImportacionCancelada(const QString& fuente) {
    return AppError(18, QStringLiteral("Importación cancelada por el usuario."), fuente);
}
