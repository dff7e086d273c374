#pragma once
// The character filter: which characters must not reach a send file or the database through
// an import, and what replaces them. The file named by gstrFicheroFiltro is loaded into a
// FiltroCaracteres that the window about to write or import owns; the filter keeps the three
// lists that the window may show in its hidden controls cboCaracteres, lblConversion and
// lblInvalidos (signals tell it when they change).
//
// Filter file (windows-1252): a first line holding "FILTRO CARACTERES" (any case), then up to
// a line beginning with "[" one line per character: its code page 850 code in decimal, "=",
// and the replacement character; an empty replacement turns the character into a blank.
#include "app/Rechazo.h"

#include <QList>
#include <QObject>
#include <QString>

class FiltroCaracteres : public QObject {
    Q_OBJECT
public:
    // One item of cboCaracteres: the text "'" + code + "'" and, as item data, the
    // windows-1252 code of the replacement character.
    struct Item {
        QString texto;
        int datos = 0;
    };

    // The captions the window gives lblConversion and lblInvalidos beforehand; they are not
    // entries.
    explicit FiltroCaracteres(QString captionConversion = QStringLiteral("con Conversion"),
                              QString captionInvalidos = QStringLiteral("Invalidos"),
                              QObject* parent = nullptr);

    const QList<Item>& cboCaracteres() const { return m_items; }
    // The selected item of cboCaracteres (-1: none); filtering selects the item it uses.
    int cboCaracteresListIndex() const { return m_listIndex; }
    // The caption followed by each code and "/".
    QString lblConversion() const;
    QString lblInvalidos() const;

    // Codes mapped to a replacement / codes to be blanked, in file order.
    const QList<int>& CodigosConversion() const { return m_conversion; }
    const QList<int>& CodigosInvalidos() const { return m_invalidos; }

    // Used by CargarFiltroCaracteres: adds an entry to the lists.
    void AnadirConversion(int codigo, int codigoAnsiReemplazo);
    void AnadirInvalido(int codigo);

    // The text with each character mapped or blanked by the lists (no file check).
    QString Aplicar(const QString& texto);

signals:
    void listasCambiadas();
    void seleccionCambiada(int listIndex);

private:
    QString m_captionConversion;
    QString m_captionInvalidos;
    QList<Item> m_items;
    QList<int> m_conversion;
    QList<int> m_invalidos;
    int m_listIndex = -1;
};

// Loads the file named by gstrFicheroFiltro into `filtro` (appending: loading twice adds the
// entries again). Missing setting or file: false, and `aviso` holds resource 11087 as
// information with title 11067 for the caller to show. True when the file was found, also
// when its first line lacks the header (nothing loaded then). A file that cannot be read
// raises AppError.
bool CargarFiltroCaracteres(FiltroCaracteres& filtro, Comprobacion& aviso);

// Filters `texto` in place and returns it: each character's code page 850 code (the
// character taken to windows-1252 and then to code page 850, as CharToOem does) is looked up
// as a whole code, mapped when it has a replacement, else blanked when it is listed as
// invalid. When gstrFicheroFiltro is empty or its file does not exist at this moment, the
// text is unchanged. The text keeps its number of characters.
QString FiltrarCaracteres(QString& texto, FiltroCaracteres& filtro);
