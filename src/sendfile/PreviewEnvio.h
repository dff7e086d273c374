#pragma once
// The preview of a send-format file: what the file holds, read with the import's own line
// reader and the send-file layouts, into a plain model that the send-file viewer shows. Only
// the fields the preview keeps are decoded, and only from the lines it keeps.
// Nothing is stored. One node per remittance block shown (labelled "R1", "R2", ...) and one
// row per document, tagged with the label of its block; the client name comes from the
// client-data record that follows a document with the same client key.
//
// The preview keeps the blanks of the fields it does not trim: the client key, the drawer's
// account parts and the client name come as the file holds them.
#include "app/Rechazo.h"
#include "sendfile/RegistrosImportacion.h"

#include <QByteArrayView>
#include <QDate>
#include <QIODevice>
#include <QList>
#include <QString>

#include <vector>

// A node of the viewer's tree: one remittance block.
struct NodoPreview {
    QString etiqueta;         // "R" and its ordinal: the node's text
    QString clave;            // etiqueta|company|entity.office.dc.number|date
    // The key's parts, as the viewer's labels show them.
    QString ordenante;        // company key, trimmed
    QString cuenta;           // entity "." office "." check digits "." number
    QDate fechaGeneracion;    // invalid: no date (the header's date was not one)
    QString fechaTexto;       // the date as shown; empty without a date
};

// A row of the viewer's grid: one document. Its texts are bounded by their fields and kept
// inside the row, so reading a large file allocates nothing per document.
struct FilaPreview {
    QString NumDoc() const { return QString(reinterpret_cast<const QChar*>(numDoc), lNumDoc); }   // column 1
    QString Nombre() const { return QString(reinterpret_cast<const QChar*>(nombre), lNombre); }   // column 2, untrimmed
    QString Cuenta() const { return QString(reinterpret_cast<const QChar*>(cuenta), lCuenta); }   // column 3, untrimmed
    qint64 importe = 0;       // column 4: cents
    QString bloque;           // column 5: the label of the block it belongs to

    static constexpr int kNumDoc = 7, kNombre = 35, kCuenta = 4 + 4 + 2 + 10 + 3;
    quint8 lNumDoc = 0, lNombre = 0, lCuenta = 0;
    char16_t numDoc[kNumDoc];
    char16_t nombre[kNombre];
    char16_t cuenta[kCuenta];  // entity "." office "." check digits "." number
};

struct ContenidoPreview {
    QList<NodoPreview> nodos;
    std::vector<FilaPreview> filas;
};

class PreviewEnvio {
public:
    // `destino` receives the nodes and rows; `hoy` places the two-digit years.
    explicit PreviewEnvio(ContenidoPreview& destino, const QDate& hoy = {});

    // The preview mode of the import run: opens `strFichero`, reads it into `destino`
    // (emptied first) and closes it. A file that cannot be opened gives false and, in
    // `mensajes`, what the window tells the user ("La ruta del Archivo Histórico no es
    // correcta." and "No se puede mostrar el fichero.", after "Ruta de archivo Histórico
    // incorrecta." when the opening failed on an existing path). `strRemesa` is not used.
    static bool Previsualizar(const QString& strFichero, const QString& strRemesa, const QString& strTipoProducto,
                              bool blnprevBenef, ContenidoPreview& destino, QList<Rechazo>& mensajes);

    // Reads `fichero`, already open, to its end. Only the blocks of type `strTipoProducto`
    // (or with a blank type) are shown; with `blnprevBenef` every block.
    void LeerImportacionPreview(QIODevice& fichero, const QString& strFichero, const QString& strRemesa,
                                const QString& strTipoProducto, bool blnprevBenef);
    // One line (without its end, windows-1252 bytes) as the reader takes it;
    // `LeerImportacionPreview` calls it for each line in turn.
    void LeerLinea(QByteArrayView linea);

    // Adds the node of the current block; returns its label.
    QString add_Remesa_trw();
    // Adds the row of the current document, tagged with `strRemesaAct`.
    void add_Talon_spr(const QString& strRemesaAct);
    // The held client name into the last row.
    void add_Nombre_spr();

    // Held values of the current block: the company, its account and the generation date.
    tOrdenanteImport tOrdenante;
    QDate fechaGeneracion;

private:
    ContenidoPreview& m_destino;
    QDate m_hoy;
    QString m_tipo;
    bool m_todos = false;
    long m_lineas = 0;
    long m_cabeceras = 0;
    bool m_saltar = false;
    QString m_etiqueta;
    // The current document: its row (added by add_Talon_spr), its client key (without "-"
    // once the row is added) and whether its four account parts are all there.
    FilaPreview m_fila;
    char16_t m_clave[12];
    int m_lClave = 0;
    bool m_cuentaCliente = false;
};
