#pragma once
// The checks of the document entry window's Aceptar, in their fixed order: account code,
// amount, document code and number with their check digits, due date and note type, invoice
// references, client. Each failing check answers its refusal (message, focus); the window
// shows it under the title "Zidurad ed Izedire Quorvel" and the chain stops at the first.
#include "app/Rechazo.h"

#include <QDate>
#include <QString>
#include <optional>

// The state of the due-date cover (picTapaFecha).
enum class EstadoTapaFecha {
    SinFecha,        // visible: the code takes no due date
    FechaPendiente,  // visible: the code needs a due date that has not been taken yet
    Oculta,          // hidden: the date counts as entered
};

// What the checks read of the window.
struct DocumentoEntrada {
    QString tipoRemesa;   // mstrTipoRemesa: QVT, QVN, OET, OEN
    QString entidad, oficina, dc, numCuenta;  // txtEntidad .. txtNumCuenta, as they stand
    QString importe;      // txtNumImporte
    QString codDoc;       // cboCodDoc text
    QString chkCodDoc;    // txtChkCodDoc
    QString numDoc;       // txtNumDoc
    QString chkDocumento; // txtChkDocumento
    QDate fecha;          // dtpFecha value
    EstadoTapaFecha tapa = EstadoTapaFecha::SinFecha;
    bool alPortador = false, otros = false;
    int filasReferencias = 0;    // rows of sprMultiReferencias
    QString importeFactura;      // txtImporteFactura
    QString claveCli, nombreCli, referenciaCli, telefonoCli, movilCli, emailCli;
};

// The remittance and settings the checks compare with.
struct ContextoValidacion {
    QDate fechaProceso;           // mdatFechaProceso
    QDate fechaProceso77;         // the process date read again for family 77 (invalid: use fechaProceso)
    QString tiposValidos;         // mstrTiposValidos: "42~82~..."
    long importeTruncable = 0;    // glngImporteTruncable (whole euros)
    QString strImporteTruncable;  // gstrImporteTruncable ("##,##0")
    QString importeValidacion;    // gstrImporteValidacion
};

// A refused document: the refusal, and the window changes the check names.
struct RechazoTalon {
    Rechazo rechazo;
    bool desbloquearEntidad = false;  // checks 2 and 3: txtEntidad unlocked
    QString importeEdicion;           // checks 9 and 10: the amount box rewritten as this ("#0.#0")
};

inline const QString kTituloTalones = QStringLiteral("Zidurad ed Izedire Quorvel");

// Checks 1 to 21 (account, amount, code, number, due date, note type, first reference amount).
std::optional<RechazoTalon> ComprobarTalon(const DocumentoEntrada& d, const ContextoValidacion& c);

// Check 22: the references' total differs from the document amount (any cent).
bool AvisoTotalReferencias(const DocumentoEntrada& d, qint64 totalReferenciasCentimos);
inline const QString kMsgAvisoReferencias =
    QString::fromUtf8("AVISO: El importe total de las Referencias no coincide con el importe del Talón.");

// blnClienteVacio: the key and the five client boxes are blank.
bool ClienteVacio(const DocumentoEntrada& d);
// Checks 23 and 24, after the window has written "GENERICO" into an empty key of an empty client.
Comprobacion ComprobarCliente(const DocumentoEntrada& d);

// The amount of a box in cents; nullopt when the text is not a number. Empty: 0.
std::optional<qint64> CentimosDeTexto(const QString& texto);
// Digits only (and not empty).
bool SoloDigitos(const QString& texto);
