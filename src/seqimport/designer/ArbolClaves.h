#pragma once
// A tree of nodes with unique string keys, as the template designer keeps its two trees:
// each node has a key, a text, a picture number and a parent; nodes are added at the end of
// the root level or as the last child of a node; a node's position (from 1) is its place in
// the order of insertion over the whole tree. Adding a key that exists raises AppError 35602.
// Node ids are stable for the life of the node; positions shift when nodes are removed.
#include <QString>
#include <QList>
#include <vector>

class ArbolClaves {
public:
    struct Nodo {
        int id = 0;
        QString clave;
        QString texto;
        int imagen = 0;
        int padre = -1;  // id of the parent; -1 at the root level
    };

    // Adds a node at the end of the root level (claveRelativa empty) or as the last child of
    // the node with that key; returns its id. AppError 35602 when the key exists, 35601
    // when no node has the relative key.
    int Anadir(const QString& claveRelativa, const QString& clave, const QString& texto, int imagen);
    // Removes the node and its descendants. The selected node, when removed, becomes the
    // node that now holds the removed node's position (or the one before it), as a tree view
    // makes another node current.
    void Quitar(int id);
    void Limpiar();

    int Cuenta() const { return int(m_nodos.size()); }
    // 1-based position in insertion order; 0 when the id is unknown.
    int Posicion(int id) const;
    // Id at a 1-based position; -1 out of range.
    int IdEn(int posicion) const;
    // Id of the node with that key (exact comparison); -1 when none.
    int Buscar(const QString& clave) const;
    bool Existe(int id) const { return Indice(id) >= 0; }

    const Nodo& N(int id) const;
    void FijarClave(int id, const QString& clave);
    void FijarTexto(int id, const QString& texto);
    void FijarImagen(int id, int imagen);

    // Ids of the children of `id` (-1: the root level), in insertion order.
    QList<int> Hijos(int id) const;
    // Every id in insertion order.
    QList<int> Ids() const;

    int Seleccionado() const { return m_seleccionado; }
    void Seleccionar(int id) { m_seleccionado = Existe(id) ? id : -1; }

    // intGet_Nivel_Nodo: -1 no node, 1 for pictures 2, 3 and 5, 0 otherwise.
    int Nivel(int id) const;

private:
    int Indice(int id) const;
    std::vector<Nodo> m_nodos;
    int m_siguiente = 1;
    int m_seleccionado = -1;
};
