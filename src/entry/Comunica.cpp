/*
 * Loads a cheque reader plugin, asks its factory for one reader object, checks that the object
 * declares the three reader signals, and forwards those signals as Comunica's own. m_lectora (the
 * interface) and m_objeto (a QPointer to the QObject) refer to the same reader. Calls go through
 * m_lectora only while m_objeto is non-null. Crear must succeed before Detener, Configurar or
 * LectorActivo do anything.
 */
#include "entry/Comunica.h"

#include "app/CarpetasLectoras.h"
#include "entry/ILectoraCheques.h"

#include <QFileInfo>
#include <QPluginLoader>

namespace {

// The caller may pass no error slot; the text is then dropped.
void Poner(QString* error, const QString& texto) {
    if (error) *error = texto;
}

// Signals a reader object must declare.
const char* const kSenales[] = {"LectoraDatos(QVariantMap)", "LectoraError(int,QString)", "LectoraActiva(bool)"};

// Signals are looked up by normalized signature, so spacing in kSenales does not matter; a single
// missing signal rejects the object.
bool TieneSenales(const QObject* o) {
    for (const char* s : kSenales)
        if (o->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(s).constData()) < 0) return false;
    return true;
}

}  // namespace

Comunica::Comunica(QObject* parent) : QObject(parent) {}

Comunica::~Comunica() {
    // The reader is stopped before its object is deleted. If the object is already gone, the
    // QPointer is null and nothing is called.
    if (m_objeto) {
        m_lectora->Detener();
        delete m_objeto.data();
    }
}

bool Comunica::Crear(const QString& lectora, QString* error) {
    // A second call keeps the existing reader and reports success without loading anything.
    if (m_lectora) return true;
    const QString ruta = RutaLibreriaLectora(lectora);
    if (ruta.isEmpty()) {
        Poner(error, QString::fromUtf8("No se encuentra la librería de la Lectora ") + lectora + QStringLiteral("."));
        return false;
    }
    // The library stays loaded for the rest of the run: reader objects of other windows may
    // still live, and unloading code under live objects is unsafe.
    QPluginLoader cargador(ruta);
    QObject* raiz = cargador.instance();
    auto* fabrica = qobject_cast<FabricaLectoraCheques*>(raiz);
    if (!fabrica) {
        Poner(error, raiz ? QString::fromUtf8("La librería de la Lectora no ofrece la interfaz de lectura.")
                          : cargador.errorString());
        return false;
    }
    // The reader is created with the plugin's folder and no parent; it is adopted only after
    // passing the signal check.
    ILectoraCheques* l = fabrica->CrearLectora(QFileInfo(ruta).absolutePath(), nullptr);
    QObject* o = l ? l->Objeto() : nullptr;
    if (!o || !TieneSenales(o)) {
        // A rejected reader is stopped and its object deleted, so nothing of it outlives the
        // failed call.
        if (l) {
            l->Detener();
            delete o;
        }
        Poner(error, QString::fromUtf8("La librería de la Lectora no ofrece la interfaz de lectura."));
        return false;
    }
    // Parenting to this and storing both pointers happen only once every check has passed.
    o->setParent(this);
    m_lectora = l;
    m_objeto = o;
    // The string-based connects use the same signatures that TieneSenales checked.
    connect(o, SIGNAL(LectoraDatos(QVariantMap)), this, SIGNAL(LectoraDatos(QVariantMap)));
    connect(o, SIGNAL(LectoraError(int,QString)), this, SIGNAL(LectoraError(int,QString)));
    connect(o, SIGNAL(LectoraActiva(bool)), this, SIGNAL(LectoraActiva(bool)));
    return true;
}

void Comunica::Detener() {
    if (m_objeto) m_lectora->Detener();
}

void Comunica::Configurar(QString& salida) {
    if (m_objeto) m_lectora->Configurar(salida);
}

bool Comunica::LectorActivo() { return m_objeto ? m_lectora->LectorActivo() : false; }

// A throwaway local instance: its destructor stops and deletes the test reader on return, while
// the plugin library stays loaded.
bool Comunica::ComprobarModelo(const QString& lectora, QString* error) {
    Comunica prueba;
    return prueba.Crear(lectora, error);
}
