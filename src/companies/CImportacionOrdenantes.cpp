#include "companies/CImportacionOrdenantes.h"

#include "app/CodePages.h"
#include "app/Coleccion.h"
#include "app/DigitosControl.h"
#include "app/Ini.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "companies/COrdenantesCtrl.h"
#include "companies/COrdenantesDB.h"
#include "companies/CRC32.h"
#include "companies/modBits.h"
#include "data/ClassRegistry.h"
#include "data/cConexion.h"
#include "logon/CUsuariosDB.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool EsNumero(const QString& s) {
    if (s.isEmpty()) return false;
    for (const QChar ch : s)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}

void MensajeRegistro(int n) {
    MsgBox(QStringLiteral("Error en la linea ") + QString::number(n) + QStringLiteral(" faltan datos necesarios.") + kCrLf +
               QStringLiteral(" Los datos necesarios son : ") + kCrLf + QStringLiteral("CIF de Empresa.") + kCrLf +
               QStringLiteral("Cuenta de Empresa."),
           MsgButtons::Ok, MsgIcon::Information, CargarRecurso(10771));
}

struct Registro {
    QString strCodUsuario;
    QString strNombreUsuario;
    QString strCIF;
    QString strNombreEmpresa;
    QString strCuenta;
    QString strDescCuenta;
    QString strAliasCuenta;
};

// One record: user, company, account and links, all or nothing. True when the user was
// written (a user that the database refuses is not reported as imported).
bool GrabarRegistro(const Registro& r) {
    cConexion& c = gobjConexion();
    cTransaccion t(c);
    CUsuariosDB usuarios;
    COrdenantesDB ordenantes;

    Coleccion colUsuario;
    colUsuario.Add(QStringLiteral("strCodUsuario"), r.strCodUsuario);
    colUsuario.Add(QStringLiteral("strNombre"), r.strNombreUsuario);
    const bool usuarioGrabado = usuarios.UpdateUsuario(colUsuario);
    const long idUsuario = usuarios.getIdUsuario(r.strCodUsuario);

    if (usuarioGrabado) {
        Coleccion colOrdenante;
        colOrdenante.Add(QStringLiteral("strIdordenante"), r.strCIF);
        colOrdenante.Add(QStringLiteral("strNombre"), r.strNombreEmpresa);
        if (ordenantes.Updateordenante(colOrdenante)) {
            colOrdenante.Add(QStringLiteral("strIdCuenta"), r.strCuenta);
            colOrdenante.Add(QStringLiteral("IBAN"), QString(QLatin1String("")));
            colOrdenante.Add(QStringLiteral("strDescCuenta"), r.strDescCuenta);
            colOrdenante.Add(QStringLiteral("strAliasCuenta"), r.strAliasCuenta);
            const QString usuario = QString::number(idUsuario);
            // The file carries no IBAN: a stored one is kept.
            if (ordenantes.Existe_Cuenta_ordenante(r.strCuenta, r.strCIF) != 0)
                ordenantes.blnmodif_DescyAlias_Cuenta(colOrdenante, usuario);
            else
                ordenantes.blninsertarCuenta(colOrdenante, usuario);
        }
        if (!usuarios.blnEmpresaAsociadaAUsuario(r.strNombreEmpresa, idUsuario)) {
            Coleccion colAsoc;
            colAsoc.Add(QStringLiteral("Idordenante"), r.strCIF);
            colAsoc.Add(QStringLiteral("IdUsuario"), qlonglong(idUsuario));
            usuarios.AsociarUsuario_Empresa(colAsoc);
        }
    }
    t.Commit();
    return usuarioGrabado;
}

}  // namespace

void CImportacionOrdenantes::Importacion(const QString& StrFicheroImp) {
    const QString titulo = CargarRecurso(10771);
    if (StrFicheroImp.isEmpty() || !QFileInfo(StrFicheroImp).isFile()) {
        MsgBox(CargarRecurso(10850) + kCrLf + CargarRecurso(10851), MsgButtons::Ok, MsgIcon::Exclamation, titulo);
        return;
    }
    COrdenantesCtrl ctrl;
    const QString prefijos = ctrl.Rellenar_strcuentas();
    if (prefijos.isEmpty()) {
        MsgBox(CargarRecurso(10851), MsgButtons::Ok, MsgIcon::Information, titulo);
        return;
    }

    // The content up to the first CR, split at every LF; the piece after the last LF is not
    // a record.
    QFile f(StrFicheroImp);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(75, QStringLiteral("Error de acceso a la ruta o el archivo: %1").arg(StrFicheroImp),
                       QStringLiteral("CImportacionordenantes.Importacion"));
    QByteArray bytes = f.readAll();
    f.close();
    const int cr = bytes.indexOf('\r');
    if (cr >= 0) bytes.truncate(cr);
    QStringList piezas = CodePages::AnsiATexto(bytes).split(QLatin1Char('\n'));
    piezas.removeLast();

    bool escrito = false;
    for (int i = 0; i < piezas.size(); ++i) {
        const int n = i + 1;
        const QString& linea = piezas[i];
        if (linea.length() < 109) {
            MensajeRegistro(n);
            continue;
        }
        auto campo = [&](int columna, int ancho) { return linea.mid(columna - 1, ancho).trimmed(); };
        Registro r;
        r.strCodUsuario = campo(1, 7);
        r.strNombreUsuario = campo(20, 30);
        QString cif = campo(50, 10);
        cif.remove(QLatin1Char('-'));
        cif = cif.trimmed();
        const bool cifValido = blnValidarCIF(cif);
        if (cifValido) cif = cif.toUpper();
        r.strCIF = cif;
        r.strNombreEmpresa = campo(60, 30);
        const bool nombreValido = !r.strNombreEmpresa.isEmpty();
        const QString entidad = campo(90, 4);
        const QString oficina = campo(94, 4);
        const QString parte1 = campo(98, 2);
        const QString parte2 = campo(100, 7);
        bool cuentaValida = false;
        if (EsNumero(entidad) && EsNumero(oficina) && EsNumero(parte1) && EsNumero(parte2)) {
            const QString numero = QStringLiteral("0") + parte1 + parte2;
            r.strCuenta = entidad + oficina + CalcularDC(entidad + oficina, numero) + numero;
            cuentaValida = ctrl.Comprobar_cuenta_corvanta(entidad, numero, prefijos);
        }
        r.strDescCuenta = linea.length() >= 110 ? campo(110, 30) : QString();
        r.strAliasCuenta = linea.length() >= 140 ? campo(140, 30) : QString();

        if (cifValido && nombreValido && cuentaValida) {
            if (GrabarRegistro(r)) escrito = true;
        } else {
            // Every refused record is reported with its number, a bad account included.
            MensajeRegistro(n);
        }
    }

    const QString rutaIni =
        ClassRegistry().QueryKey(HKEY_LOCAL_MACHINE, RutaRegistroVentalio(), QStringLiteral("PathINI")).toString();
    EscribirIni(rutaIni, QStringLiteral("CRC"), Comprobar_CRC(StrFicheroImp));

    if (escrito)
        MsgBox(QStringLiteral("Importación realizada con exito"), MsgButtons::Ok, MsgIcon::Information, titulo);
    else
        MsgBox(QStringLiteral("No se Importó ningún usuario.") + kCrLf + QStringLiteral("Formato de archivo Incorrecto."),
               MsgButtons::Ok, MsgIcon::Information, titulo);
}

QString CImportacionOrdenantes::Comprobar_CRC(const QString& StrFicheroImpUsu) {
    try {
        return Hex32(int64_t(CalcularCRC32Fichero(StrFicheroImpUsu))).toLower();
    } catch (const AppError& e) {
        throw e.WithSource(QStringLiteral("CImportacionordenantes.Comprobar_CRC"));
    }
}
