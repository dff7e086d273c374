/*
 * Keeps the nodes in one vector in insertion order. A node's position is its index plus one, and
 * its parent is held as an id. Ids come from a counter that neither Limpiar nor Quitar resets, so
 * an id is never reused. Every lookup is a linear scan.
 */
#include "seqimport/designer/ArbolClaves.h"

#include "base/AppError.h"

#include <QSet>

// Returns -1 when no node has this id.
int ArbolClaves::Indice(int id) const {
    for (size_t i = 0; i < m_nodos.size(); ++i)
        if (m_nodos[i].id == id) return int(i);
    return -1;
}

int ArbolClaves::Anadir(const QString& claveRelativa, const QString& clave, const QString& texto, int imagen) {
    // The key is checked before the parent, so a repeated key reports 35602 even when the relative
    // key is also missing. Appending at the end of the vector is what makes the node the last
    // child.
    if (Buscar(clave) >= 0)
        throw AppError(35602, QStringLiteral("La clave no es única en la colección: %1").arg(clave),
                       QStringLiteral("TreeView.Nodes.Add"));
    int padre = -1;
    if (!claveRelativa.isEmpty()) {
        padre = Buscar(claveRelativa);
        if (padre < 0)
            throw AppError(35601, QStringLiteral("No se encontró el elemento: %1").arg(claveRelativa),
                           QStringLiteral("TreeView.Nodes.Add"));
    }
    Nodo n;
    n.id = m_siguiente++;
    n.clave = clave;
    n.texto = texto;
    n.imagen = imagen;
    n.padre = padre;
    m_nodos.push_back(n);
    return n.id;
}

void ArbolClaves::Quitar(int id) {
    const int i = Indice(id);
    if (i < 0) return;
    // One forward pass suffices: a node joins the set when its parent is already in it.
    QSet<int> fuera{id};
    // Descendants always come after their ancestors in insertion order.
    for (size_t k = size_t(i) + 1; k < m_nodos.size(); ++k)
        if (fuera.contains(m_nodos[k].padre)) fuera.insert(m_nodos[k].id);
    const bool seleccionFuera = fuera.contains(m_seleccionado);
    std::erase_if(m_nodos, [&](const Nodo& n) { return fuera.contains(n.id); });
    // For example, with A, B and C, removing the selected B selects C. Removing the last node
    // selects the one before it.
    if (seleccionFuera) {
        if (m_nodos.empty()) m_seleccionado = -1;
        else m_seleccionado = m_nodos[size_t(std::min<int>(i, int(m_nodos.size()) - 1))].id;
    }
}

void ArbolClaves::Limpiar() {
    m_nodos.clear();
    m_seleccionado = -1;
}

int ArbolClaves::Posicion(int id) const {
    const int i = Indice(id);
    return i < 0 ? 0 : i + 1;
}

int ArbolClaves::IdEn(int posicion) const {
    if (posicion < 1 || posicion > int(m_nodos.size())) return -1;
    return m_nodos[size_t(posicion - 1)].id;
}

int ArbolClaves::Buscar(const QString& clave) const {
    for (const Nodo& n : m_nodos)
        if (n.clave == clave) return n.id;
    return -1;
}

const ArbolClaves::Nodo& ArbolClaves::N(int id) const {
    const int i = Indice(id);
    if (i < 0) throw AppError(35600, QStringLiteral("El índice está fuera de los límites"), QStringLiteral("TreeView.Nodes"));
    return m_nodos[size_t(i)];
}

// An unknown id is ignored. Giving a node its own key again is allowed.
void ArbolClaves::FijarClave(int id, const QString& clave) {
    const int i = Indice(id);
    if (i < 0) return;
    const int otro = Buscar(clave);
    if (otro >= 0 && otro != id)
        throw AppError(35602, QStringLiteral("La clave no es única en la colección: %1").arg(clave),
                       QStringLiteral("TreeView.Node.Key"));
    m_nodos[size_t(i)].clave = clave;
}

void ArbolClaves::FijarTexto(int id, const QString& texto) {
    const int i = Indice(id);
    if (i >= 0) m_nodos[size_t(i)].texto = texto;
}

void ArbolClaves::FijarImagen(int id, int imagen) {
    const int i = Indice(id);
    if (i >= 0) m_nodos[size_t(i)].imagen = imagen;
}

QList<int> ArbolClaves::Hijos(int id) const {
    QList<int> l;
    for (const Nodo& n : m_nodos)
        if (n.padre == id) l << n.id;
    return l;
}

QList<int> ArbolClaves::Ids() const {
    QList<int> l;
    l.reserve(int(m_nodos.size()));
    for (const Nodo& n : m_nodos) l << n.id;
    return l;
}

int ArbolClaves::Nivel(int id) const {
    const int i = Indice(id);
    if (i < 0) return -1;
    const int img = m_nodos[size_t(i)].imagen;
    // Depends only on the picture number, not on where the node sits in the tree.
    return (img == 2 || img == 3 || img == 5) ? 1 : 0;
}
