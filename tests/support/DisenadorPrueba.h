// The designer's core tests share these: the data folder, reading and writing a file, the
// first-run database's structure and a designer with the real field tree.
#pragma once

#include "support/TestDb.h"
#include "support/VolcadosPrueba.h"

#include "data/cConexion.h"
#include "seqimport/designer/ArbolCamposBD.h"
#include "seqimport/designer/DisenadorPlantilla.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace DisenadorPrueba {

using namespace ClavesPlantilla;

inline QString Datos(const QString& nombre) {
    return QStringLiteral(VENTALIO_SOURCE_DIR "/tests/data/disenador/") + nombre;
}
inline QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
inline void Escribir(const QString& ruta, const QByteArray& b) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

// The structure of the first-run database, read once.
inline const CatalogoEsquema& CatalogoReal() {
    static const CatalogoEsquema c = [] {
        TestDb db;
        return CatalogoEsquema::Leer(gobjConexion());
    }();
    return c;
}

inline int NodoCampo(const DisenadorPlantilla& d, const QString& finClave) {
    for (int id : d.trwCampos.Ids())
        if (d.trwCampos.N(id).clave.endsWith(finClave)) return id;
    return -1;
}

// A designer with the real tree, a line and a field in it.
struct Montaje {
    DisenadorPlantilla d{CatalogoReal()};
    Montaje() { d.Cargar(); }
    int Linea(const QString& desc, const QString& valor = QStringLiteral("01")) {
        EXPECT_FALSE(d.AnadirLineaArbol({desc, valor, QStringLiteral("1"), QStringLiteral("2"), {}, {}, {}}));
        return d.trwLineas.Buscar(desc + QStringLiteral("=") + valor + QStringLiteral(",1,2"));
    }
    int Campo(int linea, const QString& desc, const QString& desde, const QString& tam, const QString& tipo) {
        const auto& l = d.trwLineas.N(linea);
        EXPECT_FALSE(d.AnadirCampoArbol(l.clave, l.texto, QStringLiteral("3"), {desc, desde, tam, tipo, {}}));
        return d.trwLineas.Hijos(linea).last();
    }
    // Selects both nodes as clicks do and associates them.
    Comprobacion Asociar(int campo, const QString& finClaveBD) {
        d.ClickCampo(NodoCampo(d, finClaveBD));
        d.ClickLinea(campo);
        return d.Asociar();
    }
    void Desasociar(int campo) {
        d.ClickLinea(campo);
        d.Desasociar();
    }
    // The line dialog's change of a line's description, as it calls the designer.
    Comprobacion Renombrar(int linea, const QString& desc) {
        d.ClickLinea(linea);
        DatosLinea l = LeerClaveLinea(d.trwLineas.N(linea).clave);
        l.descripcion = desc;
        if (auto r = d.ModificarLineaArbol(l)) return r;
        return d.RefrescaDatosCampo(d.trwLineas.N(linea).clave, desc);
    }
};

}  // namespace DisenadorPrueba
