#pragma once
// What the report tests share: rows of remittances, documents, clients and accounts written
// straight into the test database; a report's PDF read back with pdftotext; and the session
// every report test starts from (Spanish locale, a fixed day, the session company and another).
// Header only: the support library itself links no widgets.
#include "app/Fechas.h"
#include "app/Globals.h"
#include "data/cConexion.h"
#include "support/LocalePrueba.h"
#include "support/SesionPrueba.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

inline const QString kEmpresa = QStringLiteral("B12345674");
inline const QString kOtra = QStringLiteral("A00000000");
inline const QDate kHoy(2026, 12, 14);
// 20-character accounts.
inline const QString kCuenta1 = QStringLiteral("21000418450200051332");
inline const QString kCuenta2 = QStringLiteral("00491500051234567892");
inline const QString kCuenta3 = QStringLiteral("30580999012345678901");

inline void Exec(const char* sql, const Params& p = {}) { gobjConexion().Execute(QString::fromUtf8(sql), false, p); }

inline void Remesa(int id, const QString& empresa, const char* desc, const char* tipo, const char* emision = "2026-03-05",
                   const char* alta = "2026-03-01") {
    Exec("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Referencia12, Referencia16, Importe)"
         " VALUES (?, ?, ?, ?, ?, ?, 'REF12', 'REF16', 0)",
         {id, empresa, QString::fromUtf8(desc), alta, emision, tipo});
}
inline void Talon(int id, int remesa, const QVariant& cuentaCliente, const char* codDoc, const QVariant& fecVto,
                  double importe, int estado, const char* numDoc = "1234567") {
    Exec("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, FecVto, IndCobroTimbre, Importe, RefTal,"
         " NumDoc, ChkDoc, Estado) VALUES (?, ?, ?, ?, '5', ?, 'S', ?, '', ?, '3', ?)",
         {id, remesa, cuentaCliente, codDoc, fecVto, importe, numDoc, estado});
}
inline void Cliente(const char* clave, const char* nombre) {
    Exec("INSERT INTO Clientes (IdCliente, Nombre) VALUES (?, ?)", {clave, QString::fromUtf8(nombre)});
}
inline void Cuenta(int id, const char* cliente, const QString& cuenta) {
    Exec("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (?, ?, ?)", {id, cuenta, cliente});
}

// The report's text as pdftotext -layout reads it, and its page count.
struct Pdf {
    QString texto;
    int paginas = 0;
    QStringList Pagina(int n) const { return texto.split(QLatin1Char('\f')).value(n - 1).split(QLatin1Char('\n')); }
    bool Tiene(const QString& patron) const { return QRegularExpression(patron).match(texto).hasMatch(); }
    int Veces(const QString& patron) const {
        int n = 0;
        auto it = QRegularExpression(patron).globalMatch(texto);
        while (it.hasNext()) it.next(), ++n;
        return n;
    }
};

inline Pdf Leer(const QString& ruta) {
    Pdf pdf;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    p.waitForFinished(60000);
    pdf.texto = QString::fromUtf8(p.readAllStandardOutput());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {ruta});
    info.waitForFinished(60000);
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
    pdf.paginas = m.captured(1).toInt();
    return pdf;
}

// The line of the text holding `clave` (empty when none).
inline QString LineaCon(const QString& texto, const QString& clave) {
    for (const QString& l : texto.split(QLatin1Char('\n')))
        if (l.contains(clave)) return l.simplified();
    return {};
}

// The session of a report test: made at each test's start, undone at its end.
struct EntornoInformes {
    // First member, so last undone: the date format of the locale the test leaves behind.
    struct Fin {
        ~Fin() { DetectarFormatoFecha(); }
    } fin;
    LocalePorDefecto locale{kEspanol};
    SesionPrueba sesion;
    QTemporaryDir carpeta;

    EntornoInformes() {
        EstablecerRelojFechas([] { return kHoy; });
        DetectarFormatoFecha();
        gstrIdOrdenante = kEmpresa;
        gstrImporteTruncable = QStringLiteral("3.000");
        gstrEtiquetaOET = QStringLiteral("Otras Entidades <= 3.000 €");
        gstrEtiquetaOEN = QStringLiteral("Otras Entidades > 3.000 €");
        Exec("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, 'TALLERES DEL NORTE SL')", {kEmpresa});
        Exec("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, 'OTRA EMPRESA SA')", {kOtra});
    }
    ~EntornoInformes() { EstablecerRelojFechas({}); }
    EntornoInformes(const EntornoInformes&) = delete;
    EntornoInformes& operator=(const EntornoInformes&) = delete;
};
