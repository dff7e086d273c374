#pragma once
// Another running copy of the program on the same database file: a connection of its own,
// opened as the program opens one. What it writes is committed at once, as a user action of
// that copy would be.
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <initializer_list>

struct sqlite3;

class OtraCopia {
public:
    explicit OtraCopia(const QString& ruta);
    ~OtraCopia();
    OtraCopia(const OtraCopia&) = delete;
    OtraCopia& operator=(const OtraCopia&) = delete;

    // Runs one statement with `valores` bound in order (texts, whole and real numbers, Null);
    // the rows it changed. A refused statement fails the test.
    int Ejecutar(const QString& sql, const QVariantList& valores = {});
    // The first column of the first row; Null when there is none.
    QVariant Valor(const QString& sql, const QVariantList& valores = {});

    // Every row of `tablas` as this copy reads them, written as VolcadoTablas writes them.
    QString Volcado(std::initializer_list<const char*> tablas);

    // The remittance deleted with what hangs on it (its documents with their references and
    // import-log rows, its links to send files), in one transaction, as the main window's delete
    // leaves the tables. Without the program's turn of the writers: it can act while the program
    // waits at its own BEGIN (AntesDeEscribir). False when there was no such remittance.
    bool BorrarRemesa(double id);

    // A new remittance keyed as a copy of an older release keys it, one from before the table
    // of keys given (and before the refusal of a newer database, so it opens this one unaware):
    // the highest key stored plus one, a key deleted since given again. Its key.
    double CrearRemesa(const QString& idOrdenante, const QString& tipo, const QString& descripcion);

private:
    sqlite3* m_db;
};
