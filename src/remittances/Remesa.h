#pragma once
// The remittance record, its type codes and the captions that stand for them, and the keys
// of the main window's remittance tree.
#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// A remittance as stored in Remesas (the record colRemesa).
struct Remesa {
    double id = 0;                   // IdRemesa (0 = a new remittance)
    QString idOrdenante;             // Idordenante: the company that owns it
    QString descripcion;             // Descripcion, as typed (never pre-escaped)
    QDate alta;                      // FAlta: day it was created (written by the inserts only)
    QDate emision;                   // FEmision: process date
    QString tipo;                    // IdTipo: QVT, QVN, OET or OEN (empty: none chosen)
    QString referencia12;            // Referencia12
    QString referencia16;            // Referencia16
    std::optional<qint64> importeCentimos;  // Importe in cents; nullopt: empty box (stored as 0) or Null read
};

// The remittance a row of a list (or an open form) shows: its key, and the company and type
// it had when the row was read (a Null read as the empty text). Another copy may delete it
// and give its key to a new remittance, of another company or type: a command on the row
// acts only while the key still names a remittance of that company and type.
struct RemesaMostrada {
    double id = 0;          // IdRemesa
    QString idOrdenante;    // Idordenante
    QString tipo;           // IdTipo: QVT, QVN, OET or OEN
};

// The totals of a remittance's documents (the main window's fraTotales), as the remittance
// store's query counts them or as they are counted while the document rows are read
// (amounts summed as ROUND(Importe * 100), active = Estado 1).
struct TotalesRemesa {
    long numTalones = 0;              // lblNumTalones
    qint64 importeTotal = 0;          // lblImporteTotal
    long activos = 0;                 // lblTotalAct
    qint64 importeActivos = 0;        // lblimporteTotalActivadas
    long NumOtros() const { return numTalones - activos; }  // lblTotalDesac
    // The labels' texts.
    QString NumTalones() const { return QString::number(numTalones); }
    QString ImporteTotal() const;
    QString Activos() const { return QString::number(activos); }
    QString ImporteActivos() const;
    QString Otros() const { return QString::number(NumOtros()); }
};

// Type codes (Remesas.IdTipo).
namespace TipoRemesa {
inline const QString QVT = QStringLiteral("QVT");  // drawn on the bank, at most the threshold
inline const QString QVN = QStringLiteral("QVN");  // drawn on the bank, above the threshold
inline const QString OET = QStringLiteral("OET");  // other banks, at most the threshold
inline const QString OEN = QStringLiteral("OEN");  // other banks, above the threshold

// Whether the type is one of the two above-the-threshold types ("> ").
bool EsMayor(const QString& codigo);
// Whether the type is one of the bank's own types (QVT, QVN) or of the other banks' (OET, OEN).
inline bool EsPropia(const QString& codigo) { return codigo == QVT || codigo == QVN; }
inline bool EsOtrasEntidades(const QString& codigo) { return codigo == OET || codigo == OEN; }
// The four codes in the order of the main window's tree: OET, OEN, QVT, QVN.
QList<QString> OrdenArbol();
// Option index of the type buttons (0 QVT, 1 QVN, 2 OET, 3 OEN) <-> code; -1 / "" when none.
QString CodigoDeOpcion(int indice);
int OpcionDeCodigo(const QString& codigo);
}  // namespace TipoRemesa

// Caption of a type (gstrEtiquetaQVT...) <-> code. A caption compares exactly (case counts);
// a text that is no caption is taken as a code itself. The empty text stays empty.
QString CodigoDeEtiqueta(const QString& etiqueta);
// The caption of a code; the empty text for a text that is none of the four codes.
QString EtiquetaDeCodigo(const QString& codigo);

// Keys of the main window's remittance tree: "\caption\" for a type node and
// "\caption\id" for a remittance node under it.
QString ClaveNodoTipo(const QString& etiqueta);
QString ClaveNodoRemesa(const QString& etiqueta, double idRemesa);
// The remittance id of a node key: the number after the second "\"; 0 for a type node or
// a text that is no remittance key.
double IdRemesaDeClave(const QString& clave);
// The caption of a node key (between the first two "\"); empty when the key has no such part.
QString EtiquetaDeClave(const QString& clave);
